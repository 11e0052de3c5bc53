#include "platform/core/Utf16.h"

#include <utf8.h>

#include <cstdint>
#include <iterator>

namespace
{
// Calls onCodePoint(codePoint, byteOffset, byteLength) over the valid form of the text, which is the
// text itself unless it holds invalid sequences. Returns that valid form's bytes through `valid`.
template <typename F>
void Decode(std::string_view text, std::string& storage, std::string_view& valid, F&& onCodePoint)
{
    valid = text;
    if (!utf8::is_valid(text.begin(), text.end()))
    {
        storage.reserve(text.size() + 8);
        utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(storage));
        valid = storage;
    }
    auto it = valid.begin();
    while (it != valid.end())
    {
        auto start = it;
        auto codePoint = static_cast<char32_t>(utf8::unchecked::next(it));
        auto offset = static_cast<std::size_t>(start - valid.begin());
        auto length = static_cast<std::size_t>(it - start);
        if (!onCodePoint(codePoint, offset, length))
            return;
    }
}

std::size_t UnitsOf(char32_t codePoint)
{
    return codePoint >= 0x10000 ? 2 : 1;
}

template <typename Out>
void AppendUnits(char32_t codePoint, Out&& out)
{
    if (codePoint >= 0x10000)
    {
        char32_t value = codePoint - 0x10000;
        out(static_cast<char16_t>(0xD800 + (value >> 10)));
        out(static_cast<char16_t>(0xDC00 + (value & 0x3FF)));
    }
    else
    {
        out(static_cast<char16_t>(codePoint));
    }
}
}  // namespace

namespace Utf16
{
std::u16string FromUtf8(std::string_view text)
{
    std::u16string result;
    result.reserve(text.size());
    ForEachUnit(text, [&](char16_t unit) { result.push_back(unit); });
    return result;
}

std::string ToUtf8(std::u16string_view units)
{
    std::string result;
    result.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i)
    {
        char32_t codePoint = units[i];
        if (IsHighSurrogate(codePoint) && i + 1 < units.size() && IsLowSurrogate(units[i + 1]))
            codePoint = CombineSurrogates(codePoint, units[++i]);
        // A lone surrogate writes as U+FFFD.
        AppendUtf8(result, codePoint);
    }
    return result;
}

std::string Sanitize(std::string_view text)
{
    if (utf8::is_valid(text.begin(), text.end()))
        return std::string(text);
    std::string result;
    utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(result));
    return result;
}

std::size_t Length(std::string_view text)
{
    std::size_t length = 0;
    std::string storage;
    std::string_view valid;
    Decode(text, storage, valid,
           [&](char32_t codePoint, std::size_t, std::size_t)
           {
               length += UnitsOf(codePoint);
               return true;
           });
    return length;
}

std::string Cut(std::string_view text, std::size_t maxUnits)
{
    return Substring(text, 0, maxUnits);
}

std::string Substring(std::string_view text, std::size_t start, std::size_t count)
{
    std::size_t end = count > npos - start ? npos : start + count;
    std::size_t units = 0;
    std::size_t firstByte = npos;
    std::size_t lastByte = npos;
    std::string storage;
    std::string_view valid;
    Decode(text, storage, valid,
           [&](char32_t codePoint, std::size_t offset, std::size_t length)
           {
               std::size_t next = units + UnitsOf(codePoint);
               // A code point belongs to the range only when all of its units do.
               if (units >= start && next <= end)
               {
                   if (firstByte == npos)
                       firstByte = offset;
                   lastByte = offset + length;
               }
               units = next;
               return units < end;
           });
    if (firstByte == npos)
        return {};
    return std::string(valid.substr(firstByte, lastByte - firstByte));
}

std::vector<char16_t> Units(std::string_view text)
{
    std::vector<char16_t> result;
    result.reserve(text.size());
    ForEachUnit(text, [&](char16_t unit) { result.push_back(unit); });
    return result;
}

void ForEachUnit(std::string_view text, void (*visit)(void* context, char16_t unit), void* context)
{
    std::string storage;
    std::string_view valid;
    Decode(text, storage, valid,
           [&](char32_t codePoint, std::size_t, std::size_t)
           {
               AppendUnits(codePoint, [&](char16_t unit) { visit(context, unit); });
               return true;
           });
}
}  // namespace Utf16
