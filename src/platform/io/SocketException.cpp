#include "platform/io/SocketException.h"

#include <netdb.h>

#include <cerrno>
#include <cstring>

namespace IO
{
namespace
{
struct ErrnoName
{
    int errnoValue;
    const char* name;
    int32_t code;
};

constexpr ErrnoName ErrnoNames[] = {
    {EINTR, "Interrupted", 10004},
    {EACCES, "AccessDenied", 10013},
    {EPERM, "AccessDenied", 10013},
    {EFAULT, "Fault", 10014},
    {EINVAL, "InvalidArgument", 10022},
    {EMFILE, "TooManyOpenSockets", 10024},
    {ENFILE, "TooManyOpenSockets", 10024},
    {EAGAIN, "WouldBlock", 10035},
    {EINPROGRESS, "InProgress", 10036},
    {EALREADY, "AlreadyInProgress", 10037},
    {ENOTSOCK, "NotSocket", 10038},
    {EBADF, "OperationAborted", 995},
    {EDESTADDRREQ, "DestinationAddressRequired", 10039},
    {EMSGSIZE, "MessageSize", 10040},
    {EPROTOTYPE, "ProtocolType", 10041},
    {ENOPROTOOPT, "ProtocolOption", 10042},
    {EPROTONOSUPPORT, "ProtocolNotSupported", 10043},
    {ESOCKTNOSUPPORT, "SocketNotSupported", 10044},
    {EOPNOTSUPP, "OperationNotSupported", 10045},
    {EPFNOSUPPORT, "ProtocolFamilyNotSupported", 10046},
    {EAFNOSUPPORT, "AddressFamilyNotSupported", 10047},
    {EADDRINUSE, "AddressAlreadyInUse", 10048},
    {EADDRNOTAVAIL, "AddressNotAvailable", 10049},
    {ENETDOWN, "NetworkDown", 10050},
    {ENETUNREACH, "NetworkUnreachable", 10051},
    {ENETRESET, "NetworkReset", 10052},
    {ECONNABORTED, "ConnectionAborted", 10053},
    {ECONNRESET, "ConnectionReset", 10054},
    {ENOBUFS, "NoBufferSpaceAvailable", 10055},
    {ENOMEM, "NoBufferSpaceAvailable", 10055},
    {EISCONN, "IsConnected", 10056},
    {ENOTCONN, "NotConnected", 10057},
    {EPIPE, "Shutdown", 10058},
    {ESHUTDOWN, "Shutdown", 10058},
    {ETIMEDOUT, "TimedOut", 10060},
    {ECONNREFUSED, "ConnectionRefused", 10061},
    {EHOSTDOWN, "HostDown", 10064},
    {EHOSTUNREACH, "HostUnreachable", 10065},
};

std::string ErrnoMessage(int errnoValue)
{
    char buffer[256];
    // The GNU form returns the message, which may or may not be the buffer.
    return std::string(strerror_r(errnoValue, buffer, sizeof buffer));
}
}  // namespace

SocketException::SocketException(std::string errorName, int32_t errorCode, const std::string& message)
    : std::runtime_error(message), _errorName(std::move(errorName)), _errorCode(errorCode)
{
}

SocketException SocketException::FromErrno(int errnoValue)
{
    for (const ErrnoName& entry : ErrnoNames)
    {
        if (entry.errnoValue == errnoValue)
            return SocketException(entry.name, entry.code, ErrnoMessage(errnoValue));
    }
    return SocketException("SocketError", -1, ErrnoMessage(errnoValue));
}

SocketException SocketException::FromResolver(int resolverError, int errnoValue)
{
    const std::string message = gai_strerror(resolverError);
    switch (resolverError)
    {
        case EAI_NONAME:
            return SocketException("HostNotFound", 11001, message);
        case EAI_AGAIN:
            return SocketException("TryAgain", 11002, message);
        case EAI_FAIL:
            return SocketException("NoRecovery", 11003, message);
#ifdef EAI_NODATA
        case EAI_NODATA:
            return SocketException("NoData", 11004, message);
#endif
#ifdef EAI_ADDRFAMILY
        case EAI_ADDRFAMILY:
#endif
        case EAI_FAMILY:
            return SocketException("AddressFamilyNotSupported", 10047, message);
        case EAI_SYSTEM:
            return FromErrno(errnoValue);
        default:
            return SocketException("SocketError", -1, message);
    }
}
}  // namespace IO
