#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace TestBytes
{
// "05 00 00" -> {5, 0, 0}
inline std::vector<uint8_t> Hex(std::string_view text)
{
    std::vector<uint8_t> bytes;
    int nibbles = 0;
    uint8_t current = 0;
    for (char c : text)
    {
        int value;
        if (c >= '0' && c <= '9')
            value = c - '0';
        else if (c >= 'A' && c <= 'F')
            value = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            value = c - 'a' + 10;
        else
            continue;
        current = static_cast<uint8_t>((current << 4) | value);
        if (++nibbles == 2)
        {
            bytes.push_back(current);
            nibbles = 0;
            current = 0;
        }
    }
    return bytes;
}

inline std::string ToHex(const std::vector<uint8_t>& bytes)
{
    static const char* digits = "0123456789ABCDEF";
    std::string text;
    for (size_t i = 0; i < bytes.size(); ++i)
    {
        if (i > 0)
            text += ' ';
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text;
}

inline std::vector<uint8_t> Concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
}  // namespace TestBytes
