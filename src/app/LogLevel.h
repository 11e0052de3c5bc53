#pragma once

#include <cstdint>

// How much the client logs; the logger admits an operation when the level is at least its own.
enum class LogLevel : int32_t
{
    None = 0,
    Exception = 1,
    Error = 2,
    Warning = 3,
    Info = 4,
    Debug = 5,
    Verbose = 6,
};
