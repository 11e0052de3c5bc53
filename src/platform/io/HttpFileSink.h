#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/io/HttpTransfer.h"

namespace IO
{
// Where a download to a file writes: opened (created or truncated) when the transfer starts,
// written as bytes arrive, closed at the end. A failure keeps its kind, so a full disk reads as
// DiskSpace and not as a broken connection.
class HttpFileSink
{
public:
    HttpFileSink() = default;
    ~HttpFileSink();
    HttpFileSink(const HttpFileSink&) = delete;
    HttpFileSink& operator=(const HttpFileSink&) = delete;

    bool Open(const std::filesystem::path& path);
    bool Write(const uint8_t* data, std::size_t size);
    // Closing can report a late write failure (a full disk on some file systems).
    bool Close();
    bool IsOpen() const { return _fd >= 0; }

    HttpFailure Failure() const { return _failure; }
    const std::string& Error() const { return _error; }

    // DiskSpace for ENOSPC and EDQUOT, File for any other error number.
    static HttpFailure FailureOfErrno(int error);

private:
    bool Fail(const char* step, int error);

    int _fd = -1;
    std::filesystem::path _path;
    HttpFailure _failure = HttpFailure::None;
    std::string _error;
};
}  // namespace IO
