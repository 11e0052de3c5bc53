#include "platform/io/Base64.h"

#include <openssl/evp.h>

#include <limits>
#include <stdexcept>

namespace IO
{
std::string Base64::Encode(std::span<const uint8_t> bytes)
{
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max() / 4 * 3))
        throw std::length_error("Base64 input too large");
    std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                                        static_cast<int>(bytes.size()));
    text.resize(static_cast<size_t>(written));
    return text;
}

std::optional<std::vector<uint8_t>> Base64::Decode(std::string_view text)
{
    std::string compact;
    compact.reserve(text.size());
    for (const char c : text)
    {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            compact.push_back(c);
    }
    if (compact.size() % 4 != 0 || compact.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
        return std::nullopt;
    if (compact.empty())
        return std::vector<uint8_t>();
    // Padding only at the end: EVP_DecodeBlock takes "=" for zero bits anywhere.
    const size_t firstPad = compact.find('=');
    size_t padding = 0;
    if (firstPad != std::string::npos)
    {
        padding = compact.size() - firstPad;
        if (padding > 2 || compact.find_first_not_of('=', firstPad) != std::string::npos)
            return std::nullopt;
    }
    std::vector<uint8_t> bytes(compact.size() / 4 * 3);
    const int written = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(compact.data()),
                                        static_cast<int>(compact.size()));
    if (written < 0)
        return std::nullopt;
    bytes.resize(static_cast<size_t>(written) - padding);
    return bytes;
}
}  // namespace IO
