#include "net/PayloadCensus.h"

#include <array>
#include <cstring>

namespace Server
{
namespace
{
// The characters the census acts on outside quotes; every other one is part of a bare token.
constexpr std::array<bool, 256> Special = []
{
    std::array<bool, 256> table{};
    for (unsigned char c : {'"', '\'', '{', '[', '}', ']', ':', ',', ' ', '\t', '\n', '\r', '\\'})
        table[c] = true;
    return table;
}();

// Past the quoted section that starts after `from` (the opening quote is at from - 1); the
// other quote kind and escaped characters stay inside it. The end of the text when unclosed.
const char* SkipQuoted(const char* from, const char* end, char quote)
{
    const char* p = from;
    for (;;)
    {
        const auto* close =
            static_cast<const char*>(std::memchr(p, quote, static_cast<std::size_t>(end - p)));
        const char* stop = close ? close : end;
        const auto* escape =
            static_cast<const char*>(std::memchr(p, '\\', static_cast<std::size_t>(stop - p)));
        if (escape == nullptr)
            return close ? close + 1 : end;
        // The escaped character is taken as it is, whatever it is.
        p = escape + 2;
        if (p >= end)
            return end;
    }
}
}  // namespace

PayloadCensus PayloadCensus::Of(std::string_view text, std::size_t messageLimit, std::size_t valueLimit)
{
    PayloadCensus census;
    std::size_t depth = 0;
    // The root was an array: objects directly inside it are messages.
    bool rootArray = false;
    // Something of a scalar has been seen since the last separator.
    bool pending = false;
    bool started = false;
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end)
    {
        const char c = *p;
        if (!Special[static_cast<unsigned char>(c)])
        {
            pending = true;
            while (p < end && !Special[static_cast<unsigned char>(*p)])
                ++p;
            continue;
        }
        switch (c)
        {
            case '"':
            case '\'':
                pending = true;
                p = SkipQuoted(p + 1, end, c);
                continue;
            case '{':
            case '[':
                if (depth == 0)
                {
                    // Only the first complete value is parsed.
                    if (started)
                        return census;
                    started = true;
                    rootArray = c == '[';
                    if (c == '{')
                        ++census.Messages;
                }
                else if (depth == 1 && rootArray && c == '{')
                {
                    ++census.Messages;
                }
                ++census.Values;
                ++depth;
                pending = false;
                break;
            case ':':
                // What came before was a key.
                pending = false;
                break;
            case ',':
                if (pending)
                    ++census.Values;
                pending = false;
                break;
            case '}':
            case ']':
                if (pending)
                    ++census.Values;
                pending = false;
                if (depth > 0)
                    --depth;
                if (depth == 0 && started)
                    return census;
                break;
            case '\\':
                pending = true;
                p += 2;
                continue;
            default:
                // Blanks.
                break;
        }
        ++p;
        if (census.Messages > messageLimit || census.Values > valueLimit)
            return census;
    }
    if (pending)
        ++census.Values;
    return census;
}
}  // namespace Server
