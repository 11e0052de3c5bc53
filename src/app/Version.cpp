/*
 * Converts between dotted text and a version of up to four numbers. Parse walks the text part by
 * part and gives up at the first bad one, so no half-read version gets out.
 */
#include "app/Version.h"

#include <charconv>

std::optional<Version> Version::Parse(std::string_view text)
{
    int32_t parts[4] = {-1, -1, -1, -1};
    size_t count = 0;
    size_t start = 0;
    for (;;)
    {
        const size_t dot = text.find('.', start);
        const std::string_view part =
            text.substr(start, dot == std::string_view::npos ? text.npos : dot - start);
        // Catches a fifth part and empty ones alike: "", "1..2" and "1.2." all fail here.
        if (count == 4 || part.empty())
            return std::nullopt;
        int32_t value = 0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        if (error != std::errc() || end != part.data() + part.size() || value < 0)
            return std::nullopt;
        parts[count++] = value;
        if (dot == std::string_view::npos)
            break;
        start = dot + 1;
    }
    if (count < 2)
        return std::nullopt;
    // "1.2" gives {1, 2, -1, -1}, which orders below "1.2.0" because -1 is less than 0.
    return Version{parts[0], parts[1], parts[2], parts[3]};
}

std::string Version::ToString() const
{
    std::string text = std::to_string(Major) + "." + std::to_string(Minor);
    if (Build >= 0)
    {
        text += "." + std::to_string(Build);
        if (Revision >= 0)
            text += "." + std::to_string(Revision);
    }
    return text;
}
