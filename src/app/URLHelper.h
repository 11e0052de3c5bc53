#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Small operations on web addresses, used by the web loaders and the backend requests.
class URLHelper
{
public:
    // The URL, "&" when it already holds a "?" (else "?"), the key escaped, "=", the value
    // escaped (EscapeDataString).
    static std::string AppendParameter(const std::string& url, std::string_view key, std::string_view value);
    static std::string AppendParameters(const std::string& url,
                                        const std::vector<std::pair<std::string, std::string>>& parameters);
    // The URL percent-decoded, cut at every "?" and "&"; the first piece whose part before its
    // first "=" is `name` (case-sensitive) gives its part between the first and second "=".
    // Empty when no piece matches or the matching piece has no "=".
    static std::string GetParameter(const std::string& url, std::string_view name);
    // The base and the path joined by exactly one "/" where one of them has it or neither does;
    // an empty path gives the base.
    static std::string ConcatenateUrl(const std::string& baseUrl, const std::string& path);
    // Every "[url=address]" replaced by `before` (in which "$1" stands for the address, "$0" and
    // "$&" for the whole tag, "$$" for "$"), then every "[/url]" by `after`.
    static std::string FormatUrlString(const std::string& text, const std::string& before,
                                       const std::string& after);

    // Percent-encoding of URI data: every UTF-8 byte but ASCII letters, digits and "-._~" becomes
    // "%" and two upper-case hexadecimal digits.
    static std::string EscapeDataString(std::string_view text);
    // "%" and two hexadecimal digits become that byte; anything else stays.
    static std::string UnescapeDataString(std::string_view text);
};
