#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace IO
{
// A corrupt or truncated zlib stream, or one that inflates past the allowed size.
class ZlibException : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// zlib streams (RFC 1950: header, deflate data, Adler-32).
class Zlib
{
public:
    // Inflates one stream; bytes after its end are ignored. Throws ZlibException when the stream is
    // corrupt, ends early, or would inflate to more than maxOutput bytes.
    static std::vector<uint8_t> Inflate(const uint8_t* data, std::size_t size, std::size_t maxOutput);

    // level: 0 (store) to 9 (smallest), -1 for zlib's default.
    static std::vector<uint8_t> Deflate(const uint8_t* data, std::size_t size, int level = -1);
};
}  // namespace IO
