#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Configs
{
// Web addresses built from configured templates.
class UrlTemplate
{
public:
    // Percent-encodes every byte but the unreserved characters of RFC 3986 (letters, digits,
    // "-", ".", "_", "~"), so a value cannot add a path, a query or a fragment.
    static std::string Encode(std::string_view value);

    // The pattern with each place "{N}" replaced by values[N] as given, "{{" and "}}" by single
    // braces. Nothing for a place that is not a plain index in range, or a stray brace.
    static std::optional<std::string> Fill(std::string_view pattern, std::span<const std::string> values);

    // Every occurrence of `place` replaced by `value`, as the text's own Replace does.
    static std::string ReplaceAll(std::string text, std::string_view place, std::string_view value);

    // Parses a whole 32-bit integer as the original's integer parse does: blanks around it and
    // one leading sign allowed; nothing else.
    static std::optional<int32_t> ParseInt(std::string_view text);
};
}  // namespace Configs
