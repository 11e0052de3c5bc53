/*
 * Builds a version 4 UUID text from sixteen random bytes.
 */
#include "app/Guid.h"

#include <array>
#include <cstdint>

#include "platform/io/SecureRandom.h"

std::string Guid::NewText()
{
    std::array<uint8_t, 16> bytes{};
    IO::SecureRandom::Fill(bytes);
    // The high digit becomes the version, so A7 turns into 47; below, the top two bits become the
    // variant, binary 10.
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);
    static constexpr char Hex[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (size_t i = 0; i < bytes.size(); ++i)
    {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text.push_back('-');
        text.push_back(Hex[bytes[i] >> 4]);
        text.push_back(Hex[bytes[i] & 0x0F]);
    }
    return text;
}
