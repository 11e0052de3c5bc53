/*
 * Keeps the player's login identity in one encrypted file bound to the device. Saving turns the
 * start parameters into JSON, enciphers it with AES-128-CBC and stores, as Base64, a header, a
 * random salt and the ciphertext; loading takes the same layout apart. The initialisation vector
 * is not stored: both directions derive it from the salt and the device identifier. A missing file
 * leads to a new identity, an unreadable one does so only after it was copied aside. Separately,
 * registered preference keys are deleted when the user id changes.
 */
#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <exception>
#include <variant>
#include <vector>

#include "app/BackofficeTracker.h"
#include "app/CoreBase.h"
#include "app/DeviceIdentity.h"
#include "app/Game.h"
#include "app/Guid.h"
#include "app/Parameters.h"
#include "app/StorageHelper.h"
#include "app/config/Config.h"
#include "net/JSON.h"
#include "net/JSONClass.h"
#include "platform/core/StaticState.h"
#include "platform/core/Utf16.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/PreferenceStore.h"
#include "platform/io/Aes128Cbc.h"
#include "platform/io/Base64.h"
#include "platform/io/SecureRandom.h"

// Names of the preferences that belong to one user; CheckIfUserChangedAndResetPlayerPrefs deletes
// them when the id changes.
std::unordered_set<std::string> Game::_prefsKeysToResetOnUserChanged;
// The comma expression runs the registration during static initialisation; the constant only gives
// it a place to happen.
const bool Game::_profileResetRegistered =
    (StaticState::Register("Game::Profile", [] { _prefsKeysToResetOnUserChanged.clear(); }), true);

namespace
{
constexpr const char* BinaryVersionKey = "binaryVersion";
constexpr const char* LastUserIdToResetKeysKey = "lastUserIdToResetKeys";

// Chosen once; changing either makes every stored profile unreadable.
constexpr Game::SecurityBytes DefaultProfileSecurityBytes = {0x5e, 0x21, 0x9c, 0x47, 0xd3, 0x0a, 0x86, 0xf1,
                                                             0x3b, 0x72, 0xe8, 0x14, 0xa9, 0x6d, 0xc0, 0x55};
constexpr const char* DefaultProfileIvFiller = "73920584166302917548";

struct ProfileSettings
{
    Game::SecurityBytes securityBytes = DefaultProfileSecurityBytes;
    std::string ivFiller = DefaultProfileIvFiller;
};

// A function-local static is built on the first call, so static initialisers elsewhere can use the
// settings in any order.
ProfileSettings& Settings()
{
    static ProfileSettings settings;
    return settings;
}

// Puts back the default key bytes and filler, undoing what the setters changed.
STATIC_STATE_RESET(GameProfile, [] { Settings() = ProfileSettings(); });

// Why a stored profile could not be read; the message names the step, never the content.
struct ReadFailure
{
    const char* reason;
    bool report;  // undecodable (reported) rather than unusable text
};

// The decrypted profile text, or why there is none.
std::variant<std::string, ReadFailure> DecryptProfile(const std::string& stored)
{
    const std::optional<std::vector<uint8_t>> bytes = IO::Base64::Decode(stored);
    if (!bytes)
        return ReadFailure{"not Base64", true};
    // One version byte and four length bytes come before the salt.
    if (bytes->size() < 5)
        return ReadFailure{"shorter than its header", true};
    int32_t saltLength = 0;
    const uint32_t raw = static_cast<uint32_t>((*bytes)[1]) | (static_cast<uint32_t>((*bytes)[2]) << 8) |
                         (static_cast<uint32_t>((*bytes)[3]) << 16) |
                         (static_cast<uint32_t>((*bytes)[4]) << 24);
    // Copying the bits keeps the sign: FF FF FF FF becomes -1 and is refused by the range check
    // below.
    std::memcpy(&saltLength, &raw, sizeof(saltLength));
    if (saltLength < 0 || saltLength > Game::SaltLength)
        return ReadFailure{"salt length out of range", true};
    const size_t salt = static_cast<size_t>(saltLength);
    // At least five bytes are known to be there, so the subtraction cannot wrap below zero.
    if (bytes->size() - 5 < salt)
        return ReadFailure{"shorter than its salt", true};
    const std::span<const uint8_t> all(*bytes);
    const std::optional<std::array<uint8_t, 16>> iv = Game::MixSalt(all.subspan(5, salt));
    if (!iv)
        return ReadFailure{"salt length out of range", true};
    // Everything after the salt is ciphertext; no length is stored for it.
    const std::optional<std::vector<uint8_t>> plain =
        IO::Aes128Cbc::Decrypt(Game::GetSecurityKey(), *iv, all.subspan(5 + salt));
    if (!plain)
        return ReadFailure{"does not decrypt on this device", true};
    std::string text(plain->begin(), plain->end());
    // CBC garbles only the first block under a wrong vector, and the padding survives: a
    // profile from another device deciphers into text whose start is noise. Every profile text
    // starts with "{" and is UTF-8, so noise there is the wrong device, not a usable text.
    if (text.empty() || text.front() != '{' || Utf16::Sanitize(text) != text)
        return ReadFailure{"does not decrypt on this device", true};
    return text;
}

std::string TimeStamp()
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof(text), "%Y%m%d-%H%M%S", &utc);
    return text;
}

// Keeps an unreadable profile under a time-stamped name, on disk before the new identity is
// saved over the old file. False when it could not be kept.
bool MoveProfileAside(const std::string& stored)
{
    const std::string base = std::string(Game::ProfileFileName) + ".unreadable-" + TimeStamp();
    std::string name = base;
    // Two failures within the same second share a time stamp; a taken name leads to the suffix -2,
    // then to -3, and so on.
    for (int32_t n = 2; StorageHelper::FileExists(name) && n < 100; ++n)
        name = base + "-" + std::to_string(n);
    if (!StorageHelper::WriteFile(name, stored, true))
        return false;
    // The caller goes on to overwrite the original, so pending writes are pushed out and the copy
    // is looked up before success is reported.
    StorageHelper::FlushPending();
    if (!StorageHelper::FileExists(name))
        return false;
    Engine::Log::Warning("The unreadable profile was kept as " + name);
    return true;
}

// Builds the JSON object that SaveProfile enciphers. It has to begin with an opening brace,
// because DecryptProfile takes any other first character as a failed decryption.
std::string ProfileText(const Parameters& params)
{
    auto profile = std::make_shared<SimpleJson::JSONClass>();
    profile->Set("bid", SimpleJson::JSONNode::From(params.BaseLoginId));
    profile->Set("lid", SimpleJson::JSONNode::From(params.LoginId));
    profile->Set("ftn", SimpleJson::JSONNode::From(params.FacebookToken));
    profile->Set("fid", SimpleJson::JSONNode::From(params.FacebookUID));
    return profile->ToString();
}

bool IsDebugBuild()
{
#ifdef NDEBUG
    return false;
#else
    return true;
#endif
}
}  // namespace

bool Game::LoadProfile()
{
    Parameters* params = CoreBase::Params();
    if (!params)
    {
        Engine::Log::Error("The profile cannot be loaded without start parameters");
        return false;
    }
    const std::optional<std::string> stored = StorageHelper::ReadFile(ProfileFileName);
    // A missing or empty file counts as a first launch; there is nothing to keep aside.
    if (!stored || stored->empty())
    {
        BackofficeTracker::FirstTimeLaunch = true;
        GenerateNewProfileID();
        return SaveProfile();
    }

    std::variant<std::string, ReadFailure> decrypted = DecryptProfile(*stored);
    if (const auto* text = std::get_if<std::string>(&decrypted))
    {
        if (LoadProfileAndroidFromJson(*text))
            return true;
        // Assigning destroys the string that `text` points to. From here on the variant holds a
        // ReadFailure on either path, which std::get below relies on.
        decrypted = ReadFailure{"unusable text", false};
    }
    const ReadFailure& failure = std::get<ReadFailure>(decrypted);
    if (failure.report)
        Engine::Log::Error(std::string("The stored profile could not be read: ") + failure.reason);
    if (!MoveProfileAside(*stored))
    {
        // The old identity is never overwritten; without a copy the start-up stops here.
        Engine::Log::Error("The unreadable profile could not be kept aside; no new identity was saved");
        return false;
    }
    // The copy exists now, so the old file may be replaced. FirstTimeLaunch is not set on this
    // path.
    GenerateNewProfileID();
    return SaveProfile();
}

// Deciphers text that the caller already has, without touching files or parameters; the reason for
// a failure is dropped.
std::optional<std::string> Game::DecryptStoredProfile(const std::string& stored)
{
    std::variant<std::string, ReadFailure> decrypted = DecryptProfile(stored);
    if (auto* text = std::get_if<std::string>(&decrypted))
        return std::move(*text);
    return std::nullopt;
}

// Parameters change only after the text has parsed as an object, so a false result leaves them as
// they were. On success an absent key gives an empty string, which replaces the field's earlier
// value.
bool Game::LoadProfileAndroidFromJson(const std::string& text)
{
    Parameters* params = CoreBase::Params();
    const SimpleJson::JSONNodePtr root = SimpleJson::JSON::Parse(text);
    if (!params || !root || !root->IsObject())
        return false;
    const auto& profile = static_cast<const SimpleJson::JSONClass&>(*root);
    auto read = [&](std::string_view key)
    {
        SimpleJson::JSONNodePtr value;
        return profile.TryGetValue(key, value) && value ? value->Value() : std::string();
    };
    params->BaseLoginId = read("bid");
    params->LoginId = read("lid");
    params->FacebookUID = read("fid");
    return true;
}

// Writes header, salt and ciphertext in the order in which DecryptProfile reads them. Standard
// exceptions thrown while doing so are logged and become a false result.
bool Game::SaveProfile()
{
    Parameters* params = CoreBase::Params();
    if (!params)
    {
        Engine::Log::Error("The profile cannot be saved without start parameters");
        return false;
    }
    try
    {
        const std::string text = ProfileText(*params);
        // A new salt for each save gives a new vector, so even an unchanged identity is stored as
        // different bytes.
        std::array<uint8_t, SaltLength> salt{};
        IO::SecureRandom::Fill(salt);
        const std::optional<std::array<uint8_t, 16>> iv = MixSalt(salt);
        if (!iv)
            return false;
        const std::vector<uint8_t> cipher = IO::Aes128Cbc::Encrypt(
            GetSecurityKey(), *iv,
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
        std::vector<uint8_t> bytes;
        bytes.reserve(5 + salt.size() + cipher.size());
        bytes.push_back(PROFILE_VERSION);
        // Shifts of 0, 8, 16 and 24 put the low byte first whatever the machine's byte order; a
        // length of 16 is written as 10 00 00 00.
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(SaltLength) >> shift));
        bytes.insert(bytes.end(), salt.begin(), salt.end());
        bytes.insert(bytes.end(), cipher.begin(), cipher.end());
        if (!StorageHelper::WriteFile(ProfileFileName, IO::Base64::Encode(bytes), true))
        {
            Engine::Log::Error("The profile could not be saved");
            return false;
        }
        // Reached only when WriteFile succeeded, so a failed save leaves the preference alone.
        Engine::PreferenceStore::SetInt(BinaryVersionKey, 1);
        Engine::PreferenceStore::Save();
        return true;
    }
    catch (const std::exception& error)
    {
        Engine::Log::Error(std::string("The profile could not be saved: ") + error.what());
        return false;
    }
}

// Changes the parameters only; LoadProfile saves them afterwards.
void Game::GenerateNewProfileID()
{
    Parameters* params = CoreBase::Params();
    if (!params)
        return;
    // Only Android builds with NDEBUG defined take the device-based id; the others get a fresh
    // random one.
    const bool android = Engine::Application::PlatformName() == "Android";
    const std::string id = android && !IsDebugBuild() ? GetAndroidLoginId() : Guid::NewText();
    params->LoginId = id;
    params->BaseLoginId = id;
}

// The device identifier serves as login id unless the configuration lists it among the broken
// profiles; then random ids prefixed with AN_ are drawn until one is not listed.
std::string Game::GetAndroidLoginId()
{
    std::string candidate = DeviceIdentity::UniqueIdentifier();
    if (!CoreBase::Params())
        return candidate;
    const auto broken = Configs::Config::Instance()->BrokenProfiles();
    if (broken->empty())
        return candidate;
    auto listed = [&](const std::string& id)
    {
        return std::find(broken->begin(), broken->end(), id) != broken->end();
    };
    while (listed(candidate))
        candidate = "AN_" + Guid::NewText();
    return candidate;
}

// Each vector byte is a salt byte XORed with the low byte of the identifier's UTF-16 unit at the
// same position: salt 5A and the letter A (41) give 1B. More than 16 salt bytes return nullopt;
// with fewer, the rest of the vector stays zero.
std::optional<std::array<uint8_t, 16>> Game::MixSaltWithKey(std::span<const uint8_t> salt,
                                                            std::string_view identifier)
{
    if (salt.size() > 16)
        return std::nullopt;
    std::u16string units = Utf16::FromUtf8(identifier);
    // Up to 15 units cannot cover sixteen bytes, so the whole filler is appended and only the part
    // needed is used: ten units of identifier are followed by six digits of the default filler.
    if (units.size() <= 15)
    {
        const std::u16string filler = Utf16::FromUtf8(ProfileIvFiller());
        units += filler;
    }
    std::array<uint8_t, 16> iv{};
    for (size_t i = 0; i < salt.size(); ++i)
    {
        // Past the end of the units, which a short custom filler allows, the salt byte goes in
        // unchanged.
        const uint8_t low = i < units.size() ? static_cast<uint8_t>(units[i] & 0xFF) : 0;
        iv[i] = static_cast<uint8_t>(salt[i] ^ low);
    }
    return iv;
}

std::optional<std::array<uint8_t, 16>> Game::MixSalt(std::span<const uint8_t> salt)
{
    return MixSaltWithKey(salt, DeviceIdentity::UniqueIdentifier());
}

const Game::SecurityBytes& Game::ProfileSecurityBytes()
{
    return Settings().securityBytes;
}

// Affects both directions at once: a profile saved under other bytes no longer deciphers correctly
// after this call.
void Game::SetProfileSecurityBytes(const SecurityBytes& bytes)
{
    Settings().securityBytes = bytes;
}

const std::string& Game::ProfileIvFiller()
{
    return Settings().ivFiller;
}

// Matters only for device identifiers shorter than 16 UTF-16 units; for them a different filler
// means a different vector.
void Game::SetProfileIvFiller(std::string filler)
{
    Settings().ivFiller = std::move(filler);
}

Game::SecurityBytes Game::GetSecurityKey()
{
    return Settings().securityBytes;
}

// A key takes part only in changes checked after its registration; registering it twice has no
// further effect.
void Game::RegisterPrefsKeyToResetOnUserChanged(const std::string& key)
{
    _prefsKeysToResetOnUserChanged.insert(key);
}

// Compares with the id recorded last time. With 0 on record, user 7 is just recorded; 7 again
// changes nothing; 9 after 7 deletes the registered keys and records 9. An id of 0 returns before
// anything is read, so the last known user stays on record.
void Game::CheckIfUserChangedAndResetPlayerPrefs(int32_t userId)
{
    if (userId == 0)
        return;
    const int32_t last = Engine::PreferenceStore::GetInt(LastUserIdToResetKeysKey, 0);
    if (last == userId)
        return;
    if (last > 0)
    {
        for (const std::string& key : _prefsKeysToResetOnUserChanged)
            Engine::PreferenceStore::DeleteKey(key);
    }
    Engine::PreferenceStore::SetInt(LastUserIdToResetKeysKey, userId);
    Engine::PreferenceStore::Save();
}
