#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace IO
{
// AES with a 128-bit key in CBC mode with PKCS7 padding (OpenSSL EVP).
class Aes128Cbc
{
public:
    static constexpr size_t KeySize = 16;
    static constexpr size_t BlockSize = 16;
    using Key = std::array<uint8_t, KeySize>;
    using Iv = std::array<uint8_t, BlockSize>;

    static std::vector<uint8_t> Encrypt(const Key& key, const Iv& iv, std::span<const uint8_t> plain);
    // Nothing when the cipher text is not a whole number of blocks or the padding is wrong
    // (a wrong key or vector shows as wrong padding nearly always).
    static std::optional<std::vector<uint8_t>> Decrypt(const Key& key, const Iv& iv,
                                                       std::span<const uint8_t> cipher);
};
}  // namespace IO
