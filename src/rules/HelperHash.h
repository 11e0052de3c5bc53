#pragma once

#include <string>
#include <string_view>

namespace Helper
{
// The MD5 digest of the text's UTF-8 bytes as 32 lower-case hexadecimal digits.
std::string MD5(std::string_view text);
// The same digest (one hash, not two), kept under its own name for its callers.
std::string MD5X2(std::string_view text);
}  // namespace Helper
