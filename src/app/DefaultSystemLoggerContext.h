#pragma once

#include "app/ISystemLoggerContext.h"

// Everything logged, the engine's data folder, exceptions left alone.
class DefaultSystemLoggerContext : public ISystemLoggerContext
{
public:
    ::LogLevel LogLevel() const override { return ::LogLevel::Verbose; }
    std::string PersistentDataPath() const override;
    void HandleException() override {}
};
