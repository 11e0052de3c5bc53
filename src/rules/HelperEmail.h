#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Helper
{
// The address with its domain (everything after the first "@") in its ASCII form by the
// international domain name mapping, so a domain with non-ASCII letters is checked as punycode:
// "user@пример.рф" gives "user@xn--e1afmkfd.xn--p1ai". An address without a domain is returned
// as it is; a domain that cannot be converted gives nothing.
std::optional<std::string> NormalizeEmailDomain(std::string_view email);
}  // namespace Helper
