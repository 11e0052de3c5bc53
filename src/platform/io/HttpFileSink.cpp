/*
 * Writes a byte stream to a file through a POSIX descriptor and remembers why it failed. Open,
 * Write and Close return false on an error, and Fail stores its kind and text for the caller to
 * read afterwards.
 */
#include "platform/io/HttpFileSink.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace IO
{
// Closes a file left open by an abandoned transfer; an error here goes unreported.
HttpFileSink::~HttpFileSink()
{
    if (_fd >= 0)
        ::close(_fd);
}

HttpFailure HttpFileSink::FailureOfErrno(int error)
{
    return error == ENOSPC || error == EDQUOT ? HttpFailure::DiskSpace : HttpFailure::File;
}

// Returns false so callers can record and return in one statement.
bool HttpFileSink::Fail(const char* step, int error)
{
    _failure = FailureOfErrno(error);
    _error = std::string(step) + " " + _path.string() + ": " + std::strerror(error);
    return false;
}

bool HttpFileSink::Open(const std::filesystem::path& path)
{
    _path = path;
    int fd;
    do
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return Fail("Cannot open", errno);
    _fd = fd;
    return true;
}

bool HttpFileSink::Write(const uint8_t* data, std::size_t size)
{
    if (_fd < 0)
        return false;
    // A write may take only part: if 600 of 1000 bytes go, the loop continues with the other 400.
    while (size > 0)
    {
        const ssize_t written = ::write(_fd, data, size);
        if (written < 0)
        {
            if (errno == EINTR)
                continue;
            return Fail("Cannot write", errno);
        }
        // Without this, a write that makes no progress would loop forever.
        if (written == 0)
            return Fail("Cannot write", EIO);
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool HttpFileSink::Close()
{
    // Closing again repeats the earlier outcome.
    if (_fd < 0)
        return _failure == HttpFailure::None;
    const int fd = _fd;
    // Cleared first, so the destructor can't close a reused descriptor number.
    _fd = -1;
    // Not retried on EINTR: the descriptor is gone either way on Linux.
    if (::close(fd) != 0 && errno != EINTR)
        return Fail("Cannot close", errno);
    return _failure == HttpFailure::None;
}
}  // namespace IO
