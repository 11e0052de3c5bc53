#pragma once

#include <memory>

class ILogger;

// The logger the client's code uses. Null until a logger is installed.
class Logger
{
public:
    static std::shared_ptr<ILogger> Instance();
    static void SetInstance(std::shared_ptr<ILogger> logger);
};
