#pragma once

#include <cstdint>
#include <span>

namespace IO
{
// Bytes from the system's cryptographic random source (OpenSSL RAND_bytes).
class SecureRandom
{
public:
    // Throws std::runtime_error when the source fails, which a caller must not paper over
    // with weaker bytes.
    static void Fill(std::span<uint8_t> bytes);
};
}  // namespace IO
