/*
 * Hashes text with MD5 through OpenSSL and returns the digest as hexadecimal text, or an empty
 * string, after logging, when the digest call fails.
 */
#include "rules/HelperHash.h"

#include <openssl/evp.h>

#include "platform/engine/Log.h"

namespace Helper
{
std::string MD5(std::string_view text)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr) != 1)
    {
        Engine::Log::Error("Helper: MD5 digest failed");
        return {};
    }
    static constexpr char Hex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i)
    {
        // The high four bits come first, so the byte 0x3A becomes "3a".
        hex.push_back(Hex[digest[i] >> 4]);
        hex.push_back(Hex[digest[i] & 0x0F]);
    }
    return hex;
}

std::string MD5X2(std::string_view text)
{
    return MD5(text);
}
}  // namespace Helper
