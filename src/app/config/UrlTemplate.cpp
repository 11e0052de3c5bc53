/*
 * Builds web addresses from configured patterns and reads integers from text. Fill puts values
 * into numbered places exactly as given, so a caller who needs a value confined to one part of the
 * address passes it through Encode first. ReplaceAll does the same job for a named place. The
 * functions share no state, and Fill and ParseInt answer malformed input with an empty optional,
 * not a partial result.
 */
#include "app/config/UrlTemplate.h"

#include <charconv>
#include <cstdint>

namespace Configs
{
std::string UrlTemplate::Encode(std::string_view value)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (const char c : value)
    {
        // Without the cast a byte above 0x7F could be negative where char is signed, and the shift
        // below would index outside Hex. The two bytes C3 A9 become "%C3%A9", and "a b" becomes
        // "a%20b".
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                                byte == '~';
        if (unreserved)
        {
            out.push_back(c);
            continue;
        }
        out.push_back('%');
        out.push_back(Hex[byte >> 4]);
        out.push_back(Hex[byte & 0x0F]);
    }
    return out;
}

std::optional<std::string> UrlTemplate::Fill(std::string_view pattern, std::span<const std::string> values)
{
    std::string out;
    out.reserve(pattern.size());
    for (size_t i = 0; i < pattern.size(); ++i)
    {
        const char c = pattern[i];
        // A closing brace met here belongs to no place, because a place is consumed whole further
        // down. It must therefore be the first half of "}}".
        if (c == '}')
        {
            if (i + 1 < pattern.size() && pattern[i + 1] == '}')
            {
                out.push_back('}');
                ++i;
                continue;
            }
            return std::nullopt;
        }
        if (c != '{')
        {
            out.push_back(c);
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == '{')
        {
            out.push_back('{');
            ++i;
            continue;
        }
        const size_t close = pattern.find('}', i + 1);
        if (close == std::string_view::npos)
            return std::nullopt;
        // The text between the braces, for example "12" for "{12}". The parse must consume all of
        // it, so "{}", "{1x}", "{ 1}" and "{-1}" are refused, while "{01}" means index 1.
        const std::string_view digits = pattern.substr(i + 1, close - i - 1);
        size_t index = 0;
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
        if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
            index >= values.size())
            return std::nullopt;
        out.append(values[index]);
        // Continues after the closing brace. The inserted value is not scanned again, so a value
        // that contains "{0}" stays as it is.
        i = close;
    }
    return out;
}

std::string UrlTemplate::ReplaceAll(std::string text, std::string_view place, std::string_view value)
{
    // An empty place would be found at every position and the loop would never end.
    if (place.empty())
        return text;
    size_t at = 0;
    while ((at = text.find(place, at)) != std::string::npos)
    {
        text.replace(at, place.size(), value);
        // Steps over the inserted value, so replacing "a" by "aa" ends. Matches do not overlap:
        // "aaa" with "aa" replaced by "b" gives "ba".
        at += value.size();
    }
    return text;
}

std::optional<int32_t> UrlTemplate::ParseInt(std::string_view text)
{
    auto blank = [](char c)
    {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
    };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-'))
    {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // A digit must follow the sign directly, so "+ 5" and "+-5" are refused, as is text that held
    // nothing but blanks.
    if (text.empty() || text.front() < '0' || text.front() > '9')
        return std::nullopt;
    uint64_t magnitude = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    // The negative range reaches one further: "-2147483648" passes with magnitude 2^31,
    // "2147483648" does not. The sign is applied in 64 bits because that magnitude does not fit a
    // positive int32_t.
    if (magnitude > (negative ? uint64_t{1} << 31 : uint64_t{INT32_MAX}))
        return std::nullopt;
    const int64_t value = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
    return static_cast<int32_t>(value);
}
}  // namespace Configs
