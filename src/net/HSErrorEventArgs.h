#pragma once

#include <string>

namespace HSServer
{
// What a connection's error event carries.
struct HSErrorEventArgs
{
    std::string Message;
};
}  // namespace HSServer
