#include "app/UtilsHelper.h"

#include <string>

#include "platform/core/Utf16.h"

namespace Utils
{
int32_t Helper::GetDeterministicHashCode(std::string_view text)
{
    return GetDeterministicHashCode(std::u16string_view(Utf16::FromUtf8(text)));
}

int32_t Helper::GetDeterministicHashCode(std::u16string_view units)
{
    // Unsigned arithmetic: the hash wraps at 32 bits by definition.
    uint32_t first = 352654597u;
    uint32_t second = first;
    for (size_t i = 0; i < units.size(); i += 2)
    {
        first = (first * 33u) ^ static_cast<uint16_t>(units[i]);
        if (i == units.size() - 1)
            break;
        second = (second * 33u) ^ static_cast<uint16_t>(units[i + 1]);
    }
    return static_cast<int32_t>(first + second * 1566083941u);
}
}  // namespace Utils
