#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Norveks::Framework::Security
{
// Digests the balancer login carries so that the login server can tell a login id comes from
// this client. The salt, prefix and suffix are shared secrets with the login server: they are
// settings (defaults built in), and are never sent, logged or shown.
class SecurityServices
{
public:
    // Paul Hsieh's SuperFastHash with every byte taken as unsigned.
    static uint32_t FastHash(std::span<const uint8_t> bytes);
    static uint32_t FastHash(std::string_view bytes);

    // FastHash of the UTF-8 text: login id + network number in decimal + registration salt.
    static uint32_t HashRegistration(std::string_view loginId, int32_t network);

    // MD5, as 32 lower-case hexadecimal digits, of prefix + login id + suffix.
    static std::string LoginDigest(std::string_view loginId);

    static void SetRegistrationSalt(std::string salt);
    static std::string RegistrationSalt();
    static void SetLoginDigestPrefix(std::string prefix);
    static std::string LoginDigestPrefix();
    static void SetLoginDigestSuffix(std::string suffix);
    static std::string LoginDigestSuffix();

    static const char* const DefaultRegistrationSalt;
    static const char* const DefaultLoginDigestPrefix;
    static const char* const DefaultLoginDigestSuffix;

    // Back to the built-in defaults.
    static void ResetSettings();
};
}  // namespace Norveks::Framework::Security
