#include "net/SecurityServices.h"

#include <openssl/evp.h>

#include <mutex>
#include <utility>

#include "platform/core/StaticState.h"
#include "platform/engine/Log.h"

namespace Norveks::Framework::Security
{
// Placeholders of the agreed form (22 printable ASCII characters; two characters each); a
// deployment sets the values it agreed with its login server.
const char* const SecurityServices::DefaultRegistrationSalt = "NorveksRegistrationKey";
const char* const SecurityServices::DefaultLoginDigestPrefix = "Nv";
const char* const SecurityServices::DefaultLoginDigestSuffix = "Ks";

namespace
{
struct Settings
{
    std::string salt = SecurityServices::DefaultRegistrationSalt;
    std::string prefix = SecurityServices::DefaultLoginDigestPrefix;
    std::string suffix = SecurityServices::DefaultLoginDigestSuffix;
};

std::mutex& SettingsMutex()
{
    static std::mutex mutex;
    return mutex;
}

Settings& CurrentSettings()
{
    static Settings settings;
    return settings;
}

uint32_t Read16(const uint8_t* data)
{
    return static_cast<uint32_t>(data[0]) | (static_cast<uint32_t>(data[1]) << 8);
}

STATIC_STATE_RESET(SecurityServices, [] { SecurityServices::ResetSettings(); });
}  // namespace

uint32_t SecurityServices::FastHash(std::span<const uint8_t> bytes)
{
    if (bytes.empty())
        return 0;
    const uint8_t* data = bytes.data();
    size_t length = bytes.size();
    uint32_t hash = static_cast<uint32_t>(length);
    size_t remainder = length & 3;

    for (size_t blocks = length >> 2; blocks > 0; --blocks)
    {
        hash += Read16(data);
        uint32_t tmp = (Read16(data + 2) << 11) ^ hash;
        hash = (hash << 16) ^ tmp;
        data += 4;
        hash += hash >> 11;
    }

    switch (remainder)
    {
        case 3:
            hash += Read16(data);
            hash ^= hash << 16;
            hash ^= static_cast<uint32_t>(data[2]) << 18;
            hash += hash >> 11;
            break;
        case 2:
            hash += Read16(data);
            hash ^= hash << 11;
            hash += hash >> 17;
            break;
        case 1:
            hash += data[0];
            hash ^= hash << 10;
            hash += hash >> 1;
            break;
        default:
            break;
    }

    hash ^= hash << 3;
    hash += hash >> 5;
    hash ^= hash << 4;
    hash += hash >> 17;
    hash ^= hash << 25;
    hash += hash >> 6;
    return hash;
}

uint32_t SecurityServices::FastHash(std::string_view bytes)
{
    return FastHash(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

uint32_t SecurityServices::HashRegistration(std::string_view loginId, int32_t network)
{
    std::string text(loginId);
    text += std::to_string(network);
    text += RegistrationSalt();
    return FastHash(text);
}

std::string SecurityServices::LoginDigest(std::string_view loginId)
{
    std::string text = LoginDigestPrefix();
    text += loginId;
    text += LoginDigestSuffix();

    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &digestLength, EVP_md5(), nullptr) != 1)
    {
        // The text holds the secrets: it is never part of the message.
        Engine::Log::Error("SecurityServices: MD5 digest failed");
        return {};
    }

    static const char hexDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(digestLength * 2);
    for (unsigned int i = 0; i < digestLength; ++i)
    {
        hex += hexDigits[digest[i] >> 4];
        hex += hexDigits[digest[i] & 0x0F];
    }
    return hex;
}

void SecurityServices::SetRegistrationSalt(std::string salt)
{
    std::lock_guard lock(SettingsMutex());
    CurrentSettings().salt = std::move(salt);
}

std::string SecurityServices::RegistrationSalt()
{
    std::lock_guard lock(SettingsMutex());
    return CurrentSettings().salt;
}

void SecurityServices::SetLoginDigestPrefix(std::string prefix)
{
    std::lock_guard lock(SettingsMutex());
    CurrentSettings().prefix = std::move(prefix);
}

std::string SecurityServices::LoginDigestPrefix()
{
    std::lock_guard lock(SettingsMutex());
    return CurrentSettings().prefix;
}

void SecurityServices::SetLoginDigestSuffix(std::string suffix)
{
    std::lock_guard lock(SettingsMutex());
    CurrentSettings().suffix = std::move(suffix);
}

std::string SecurityServices::LoginDigestSuffix()
{
    std::lock_guard lock(SettingsMutex());
    return CurrentSettings().suffix;
}

void SecurityServices::ResetSettings()
{
    std::lock_guard lock(SettingsMutex());
    CurrentSettings() = Settings{};
}
}  // namespace Norveks::Framework::Security
