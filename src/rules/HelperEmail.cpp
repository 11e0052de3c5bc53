#include "rules/HelperEmail.h"

#include <unicode/uidna.h>

#include <memory>

namespace Helper
{
namespace
{
struct IdnaDeleter
{
    void operator()(UIDNA* idna) const { uidna_close(idna); }
};

// Hyphen rules belong to the stricter host-name checks, which the mapping of RFC 3490 leaves off.
constexpr uint32_t IgnoredErrors =
    UIDNA_ERROR_LEADING_HYPHEN | UIDNA_ERROR_TRAILING_HYPHEN | UIDNA_ERROR_HYPHEN_3_4;

std::optional<std::string> ToAscii(std::string_view domain)
{
    UErrorCode status = U_ZERO_ERROR;
    // Transitional processing, no STD3 rules: the mapping of RFC 3490.
    std::unique_ptr<UIDNA, IdnaDeleter> idna(uidna_openUTS46(UIDNA_DEFAULT, &status));
    if (U_FAILURE(status))
        return std::nullopt;
    std::string result(domain.size() * 4 + 64, '\0');
    UIDNAInfo info = UIDNA_INFO_INITIALIZER;
    int32_t length =
        uidna_nameToASCII_UTF8(idna.get(), domain.data(), static_cast<int32_t>(domain.size()), result.data(),
                               static_cast<int32_t>(result.size()), &info, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR)
    {
        status = U_ZERO_ERROR;
        result.assign(static_cast<size_t>(length), '\0');
        info = UIDNA_INFO_INITIALIZER;
        length = uidna_nameToASCII_UTF8(idna.get(), domain.data(), static_cast<int32_t>(domain.size()),
                                        result.data(), static_cast<int32_t>(result.size()), &info, &status);
    }
    if (U_FAILURE(status) || (info.errors & ~IgnoredErrors) != 0 || length <= 0)
        return std::nullopt;
    result.resize(static_cast<size_t>(length));
    return result;
}
}  // namespace

std::optional<std::string> NormalizeEmailDomain(std::string_view email)
{
    // "(@)(.+)$": the first "@" followed by at least one character up to the end (or up to a
    // final line break), with no line break in between.
    for (size_t at = email.find('@'); at != std::string_view::npos; at = email.find('@', at + 1))
    {
        std::string_view domain = email.substr(at + 1);
        const bool finalBreak = !domain.empty() && domain.back() == '\n';
        if (finalBreak)
            domain.remove_suffix(1);
        if (domain.empty() || domain.find('\n') != std::string_view::npos)
            continue;
        const auto ascii = ToAscii(domain);
        if (!ascii)
            return std::nullopt;
        std::string result(email.substr(0, at + 1));
        result += *ascii;
        if (finalBreak)
            result += '\n';
        return result;
    }
    return std::string(email);
}
}  // namespace Helper
