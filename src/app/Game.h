#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>

#include "platform/engine/Behaviour.h"

// The session object, on the root object beside the root. So far it holds the local profile
// and the session facts other parts read.
class Game : public Engine::Behaviour
{
public:
    using SecurityBytes = std::array<uint8_t, 16>;

    // The session id ("usr.sid").
    std::string SessionId;
    // An account exists for the login id.
    bool IsExistsAccount = false;

    // --- Local profile: the device's login identity -------------------------------------------
    //
    // The file "profile" in the data folder holds Base64 of: the version byte 1, a 32-bit
    // little-endian salt length (16), the salt, and AES-128-CBC-PKCS7 cipher text of the profile
    // JSON {"bid","lid","ftn","fid"}. The vector mixes the salt with the device identifier, so a
    // profile reads only on the device that wrote it.

    static constexpr uint8_t PROFILE_VERSION = 1;
    static constexpr const char* ProfileFileName = "profile";
    static constexpr int32_t SaltLength = 16;

    // Loads the profile into the start parameters; a missing one, or one that cannot be read,
    // is replaced by a new identity, which is saved (an unreadable file is first kept under a
    // time-stamped name). True when a usable profile is in place.
    bool LoadProfile();
    // Enciphers the start parameters' identity into the file; true on success.
    bool SaveProfile();
    // A new login id, also the base login id.
    void GenerateNewProfileID();
    // The device identifier, or "AN_" and a GUID while the configuration lists it as broken.
    std::string GetAndroidLoginId();
    // Byte i is salt[i] XOR the low byte of the identifier's UTF-16 unit i (a short identifier
    // gets the filler appended first); bytes past a short salt stay 0. Nothing for a salt of
    // more than 16 bytes.
    static std::optional<std::array<uint8_t, 16>> MixSaltWithKey(std::span<const uint8_t> salt,
                                                                 std::string_view identifier);
    static std::optional<std::array<uint8_t, 16>> MixSalt(std::span<const uint8_t> salt);
    // The deciphered text of a stored profile (Base64 text of the file), or nothing when it
    // cannot be read on this device.
    static std::optional<std::string> DecryptStoredProfile(const std::string& stored);
    // Applies a decrypted profile text (double- or single-quoted JSON); false when unusable.
    bool LoadProfileAndroidFromJson(const std::string& text);

    // The profile key material. Each has one fixed default that never changes (stored profiles
    // must stay readable); a deployment may set its own. Neither is ever logged.
    static const SecurityBytes& ProfileSecurityBytes();
    static void SetProfileSecurityBytes(const SecurityBytes& bytes);
    // Twenty decimal digits appended to identifiers of 15 characters or fewer.
    static const std::string& ProfileIvFiller();
    static void SetProfileIvFiller(std::string filler);
    // The cipher key: the security bytes as they are.
    static SecurityBytes GetSecurityKey();

    // --- Per-user preference keys --------------------------------------------------------------

    // Adds a preference key that belongs to the signed-in user; duplicates are ignored.
    static void RegisterPrefsKeyToResetOnUserChanged(const std::string& key);
    // Deletes the registered keys when another user than the last one signs in (not at the
    // first sign-in on the device); 0 is no user.
    static void CheckIfUserChangedAndResetPlayerPrefs(int32_t userId);

private:
    static std::unordered_set<std::string> _prefsKeysToResetOnUserChanged;
    static const bool _profileResetRegistered;
};
