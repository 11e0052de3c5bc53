/*
 * Turns protected configuration texts into plain ones and back, using one process-wide key and a
 * result cache behind a single mutex. Decrypt looks in the cache first, then runs DecryptInternal
 * and stores the outcome, deciphered or not. Setting or clearing the key empties the cache in the
 * same locked step. The cipher work itself runs on a copy of the key, with the mutex free.
 */
#include "app/config/ConfigSecret.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/core/StaticState.h"
#include "platform/core/Utf16.h"
#include "platform/io/Aes128Cbc.h"
#include "platform/io/Base64.h"
#include "platform/io/SecureRandom.h"

namespace Configs
{
namespace
{
struct State
{
    std::mutex mutex;
    std::optional<ConfigSecret::KeyBytes> key;
    std::unordered_map<std::string, std::string> cache;
};

State& TheState()
{
    // Built on the first call; the language makes that first construction thread-safe.
    static State state;
    return state;
}

std::optional<ConfigSecret::KeyBytes> CurrentKey()
{
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    // Returns a copy, so callers can use the key after the lock is released.
    return state.key;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

STATIC_STATE_RESET(ConfigSecret, [] { ConfigSecret::ClearKey(); });
}  // namespace

std::string ConfigSecret::Decrypt(std::string_view value)
{
    if (value.empty())
        return {};
    State& state = TheState();
    const std::string key(value);
    {
        std::lock_guard lock(state.mutex);
        auto found = state.cache.find(key);
        if (found != state.cache.end())
            return found->second;
    }
    // Runs unlocked because CurrentKey takes the same non-recursive mutex; holding it here would
    // deadlock.
    std::optional<std::string> plain = DecryptInternal(value);
    // A failure is cached as the unchanged input, so it is not tried again until the key is set or
    // cleared.
    std::string result = plain ? std::move(*plain) : key;
    {
        std::lock_guard lock(state.mutex);
        state.cache[key] = result;
    }
    return result;
}

std::optional<std::string> ConfigSecret::DecryptInternal(std::string_view value)
{
    const std::optional<KeyBytes> key = CurrentKey();
    if (!key)
        return std::nullopt;
    const std::optional<std::vector<uint8_t>> bytes = IO::Base64::Decode(value);
    // The IV plus at least one cipher block must be there: 16 bytes fail, 32 pass, 40 fail as a
    // partial block.
    if (!bytes || bytes->size() <= IvLength || bytes->size() % IvLength != 0)
        return std::nullopt;
    IO::Aes128Cbc::Iv iv{};
    std::copy(bytes->begin(), bytes->begin() + IvLength, iv.begin());
    const std::optional<std::vector<uint8_t>> plain =
        IO::Aes128Cbc::Decrypt(*key, iv, std::span<const uint8_t>(*bytes).subspan(IvLength));
    if (!plain)
        return std::nullopt;
    std::string text(plain->begin(), plain->end());
    // The producer enciphers UTF-8; anything else means a wrong key that happened to leave
    // valid padding.
    if (Utf16::Sanitize(text) != text)
        return std::nullopt;
    return text;
}

std::string ConfigSecret::Encrypt(std::string_view plain)
{
    const std::optional<KeyBytes> key = CurrentKey();
    if (plain.empty() || !key)
        return {};
    IO::Aes128Cbc::Iv iv{};
    IO::SecureRandom::Fill(iv);
    const std::vector<uint8_t> cipher = IO::Aes128Cbc::Encrypt(
        *key, iv, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(plain.data()), plain.size()));
    // The IV goes first because DecryptInternal reads it from the front. A 5-byte text pads to 16
    // bytes, giving 32 with the IV and 44 Base64 characters.
    std::vector<uint8_t> bytes(iv.begin(), iv.end());
    bytes.insert(bytes.end(), cipher.begin(), cipher.end());
    return IO::Base64::Encode(bytes);
}

void ConfigSecret::SetKey(const KeyBytes& key)
{
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    state.key = key;
    state.cache.clear();
}

bool ConfigSecret::SetKeyHex(std::string_view hex)
{
    KeyBytes key{};
    if (hex.size() != key.size() * 2)
        return false;
    for (size_t i = 0; i < key.size(); ++i)
    {
        const int high = HexDigit(hex[2 * i]);
        const int low = HexDigit(hex[2 * i + 1]);
        // HexDigit gives -1 for a non-digit. Leaving here keeps the previous key and cache, since
        // SetKey runs only after the whole text has parsed.
        if (high < 0 || low < 0)
            return false;
        // "1f" gives 1 * 16 + 15 = 31.
        key[i] = static_cast<uint8_t>(high * 16 + low);
    }
    SetKey(key);
    return true;
}

void ConfigSecret::ClearKey()
{
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    state.key.reset();
    state.cache.clear();
}

bool ConfigSecret::HasKey()
{
    return CurrentKey().has_value();
}

size_t ConfigSecret::CacheSize()
{
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    return state.cache.size();
}
}  // namespace Configs
