#include "app/URLHelper.h"

#include <cctype>

namespace
{
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool IsUnreserved(unsigned char c)
{
    return std::isalnum(c) != 0 || c == '-' || c == '.' || c == '_' || c == '~';
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to)
{
    if (from.empty())
        return;
    std::string result;
    std::size_t at = 0;
    for (std::size_t found = text.find(from); found != std::string::npos; found = text.find(from, at))
    {
        result.append(text, at, found - at);
        result.append(to);
        at = found + from.size();
    }
    result.append(text, at, std::string::npos);
    text = std::move(result);
}

// The replacement text of one link tag, with the substitutions of a regular-expression replace.
void AppendReplacement(std::string& out, const std::string& pattern, std::string_view match,
                       std::string_view address)
{
    for (std::size_t i = 0; i < pattern.size(); ++i)
    {
        if (pattern[i] != '$' || i + 1 == pattern.size())
        {
            out += pattern[i];
            continue;
        }
        const char next = pattern[i + 1];
        if (next == '$')
        {
            out += '$';
            ++i;
        }
        else if (next == '&' || next == '0')
        {
            out += match;
            ++i;
        }
        else if (next == '1')
        {
            out += address;
            ++i;
        }
        else if (pattern.compare(i + 1, 3, "{0}") == 0)
        {
            out += match;
            i += 3;
        }
        else if (pattern.compare(i + 1, 3, "{1}") == 0)
        {
            out += address;
            i += 3;
        }
        else
        {
            out += '$';
        }
    }
}
}  // namespace

std::string URLHelper::EscapeDataString(std::string_view text)
{
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string result;
    result.reserve(text.size());
    for (const char c : text)
    {
        const auto byte = static_cast<unsigned char>(c);
        if (IsUnreserved(byte))
        {
            result += c;
        }
        else
        {
            result += '%';
            result += Digits[byte >> 4];
            result += Digits[byte & 0x0F];
        }
    }
    return result;
}

std::string URLHelper::UnescapeDataString(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '%' && i + 2 < text.size())
        {
            const int high = HexValue(text[i + 1]);
            const int low = HexValue(text[i + 2]);
            if (high >= 0 && low >= 0)
            {
                result += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        result += text[i];
    }
    return result;
}

std::string URLHelper::AppendParameter(const std::string& url, std::string_view key, std::string_view value)
{
    std::string result = url;
    result += url.find('?') != std::string::npos ? '&' : '?';
    result += EscapeDataString(key);
    result += '=';
    result += EscapeDataString(value);
    return result;
}

std::string URLHelper::AppendParameters(const std::string& url,
                                        const std::vector<std::pair<std::string, std::string>>& parameters)
{
    std::string result = url;
    for (const auto& [key, value] : parameters)
        result = AppendParameter(result, key, value);
    return result;
}

std::string URLHelper::GetParameter(const std::string& url, std::string_view name)
{
    const std::string decoded = UnescapeDataString(url);
    std::size_t start = 0;
    for (;;)
    {
        const std::size_t end = decoded.find_first_of("?&", start);
        const std::string_view piece = std::string_view(decoded).substr(
            start, end == std::string::npos ? std::string::npos : end - start);
        const std::size_t firstEquals = piece.find('=');
        if (piece.substr(0, firstEquals) == name)
        {
            if (firstEquals == std::string_view::npos)
                return {};
            const std::size_t secondEquals = piece.find('=', firstEquals + 1);
            return std::string(piece.substr(firstEquals + 1, secondEquals == std::string_view::npos
                                                                 ? std::string_view::npos
                                                                 : secondEquals - firstEquals - 1));
        }
        if (end == std::string::npos)
            return {};
        start = end + 1;
    }
}

std::string URLHelper::ConcatenateUrl(const std::string& baseUrl, const std::string& path)
{
    if (path.empty())
        return baseUrl;
    const bool pathHasSlash = path.front() == '/';
    const bool baseHasSlash = !baseUrl.empty() && baseUrl.back() == '/';
    if (pathHasSlash == baseHasSlash)
        return pathHasSlash ? baseUrl + path.substr(1) : baseUrl + "/" + path;
    return baseUrl + path;
}

std::string URLHelper::FormatUrlString(const std::string& text, const std::string& before,
                                       const std::string& after)
{
    static constexpr std::string_view Open = "[url=";
    std::string result;
    std::size_t at = 0;
    for (;;)
    {
        const std::size_t open = text.find(Open, at);
        const std::size_t close =
            open == std::string::npos ? std::string::npos : text.find(']', open + Open.size());
        if (close == std::string::npos)
            break;
        result.append(text, at, open - at);
        const std::string_view match = std::string_view(text).substr(open, close + 1 - open);
        const std::string_view address =
            std::string_view(text).substr(open + Open.size(), close - open - Open.size());
        AppendReplacement(result, before, match, address);
        at = close + 1;
    }
    result.append(text, at, std::string::npos);
    ReplaceAll(result, "[/url]", after);
    return result;
}
