#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A version number of two to four parts, "major.minor[.build[.revision]]"; a part that is not
// given reads -1.
struct Version
{
    int32_t Major = 0;
    int32_t Minor = 0;
    int32_t Build = -1;
    int32_t Revision = -1;

    // Nothing unless the text is two to four dot-separated non-negative 32-bit numbers.
    static std::optional<Version> Parse(std::string_view text);
    std::string ToString() const;

    friend auto operator<=>(const Version&, const Version&) = default;
};
