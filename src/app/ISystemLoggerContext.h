#pragma once

#include <string>

#include "app/LogLevel.h"

// What the system logger asks of its owner: the level, the data folder and what to do with an
// exception that reached the log on the main thread.
class ISystemLoggerContext
{
public:
    virtual ~ISystemLoggerContext() = default;

    virtual ::LogLevel LogLevel() const = 0;
    virtual std::string PersistentDataPath() const = 0;
    virtual void HandleException() = 0;
};
