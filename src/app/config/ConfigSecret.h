#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Configs
{
// Deciphers the configuration's protected values (the web checkout's keys) and caches them for
// the run. A protected value is Base64 of a 16-byte IV followed by AES-128-CBC-PKCS7 cipher
// text of the plain text's UTF-8 bytes.
//
// The key is shared with the producer of the configuration. It is a setting of the deployment
// and has no built-in value: until it is set, protected values come back as they are stored,
// as any value that does not decipher does. The key is never logged.
//
// Any thread may call it.
class ConfigSecret
{
public:
    static constexpr size_t IvLength = 16;
    using KeyBytes = std::array<uint8_t, 16>;

    // The plain text of a protected value; the value itself when it does not decipher; the
    // empty text for an empty value. Results are cached by value.
    static std::string Decrypt(std::string_view value);
    // The deciphering step: nothing on any failure (no key, not Base64, wrong length, wrong
    // padding, not UTF-8).
    static std::optional<std::string> DecryptInternal(std::string_view value);
    // The protected form of a plain text with a fresh random IV; the empty text for an empty
    // input or when no key is set.
    static std::string Encrypt(std::string_view plain);

    // The key setting. Setting or clearing it empties the cache.
    static void SetKey(const KeyBytes& key);
    // From 32 hexadecimal digits; false (and nothing changed) for anything else.
    static bool SetKeyHex(std::string_view hex);
    static void ClearKey();
    static bool HasKey();

    // Number of cached values, for tests.
    static size_t CacheSize();
};
}  // namespace Configs
