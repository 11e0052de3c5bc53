#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace IO
{
// A failed socket or name-resolution call. The error is named and numbered as the socket error
// codes that servers and logs of this client have always shown (ConnectionRefused 10061, ...);
// what() is the system's message.
class SocketException : public std::runtime_error
{
public:
    SocketException(std::string errorName, int32_t errorCode, const std::string& message);

    // From an errno value of a socket call.
    static SocketException FromErrno(int errnoValue);
    // From a getaddrinfo result (EAI_...); EAI_SYSTEM reads errnoValue.
    static SocketException FromResolver(int resolverError, int errnoValue);

    const std::string& ErrorName() const { return _errorName; }
    int32_t ErrorCode() const { return _errorCode; }

private:
    std::string _errorName;
    int32_t _errorCode;
};
}  // namespace IO
