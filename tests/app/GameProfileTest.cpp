/*
 * Tests how the player's identity is stored, read back and replaced, and how the device identifier
 * behind it is made. SaveProfile turns the identity in Parameters into JSON, enciphers it with a
 * vector mixed from a salt and the device identifier, and stores it as Base64; LoadProfile goes
 * the other way. A profile that cannot be read is kept under another name before a new identity
 * takes its place. Game, DeviceIdentity and the preference store share static state, so tests that
 * imitate a restart reset it and set the data folder again.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/BackofficeTracker.h"
#include "app/CoreBase.h"
#include "app/DeviceIdentity.h"
#include "app/Game.h"
#include "app/Parameters.h"
#include "app/StorageHelper.h"
#include "app/config/Config.h"
#include "net/JSON.h"
#include "platform/core/StaticState.h"
#include "platform/engine/Application.h"
#include "platform/engine/PreferenceStore.h"
#include "platform/engine/SceneObject.h"
#include "platform/io/Aes128Cbc.h"
#include "platform/io/Base64.h"
#include "support/FrameDriver.h"
#include "support/LogCapture.h"

namespace
{
namespace fs = std::filesystem;

// Two identifiers in the form DeviceIdentity makes, 32 lower-case hexadecimal digits. They differ
// from the first character on, so the same salt gives them different vectors.
constexpr const char* DeviceA = "a1b2c3d4e5f60718293a4b5c6d7e8f90";
constexpr const char* DeviceB = "0f9e8d7c6b5a49382716f5e4d3c2b1a0";

// Whether the text is lower-case hexadecimal digits and hyphens in the given group sizes.
bool HexGroups(std::string_view text, std::initializer_list<size_t> groups)
{
    // One position runs through the whole text. Every group but the first needs a hyphen before
    // it, and the final comparison rejects anything left over: the groups 8, 4, 4, 4, 12 accept
    // exactly 36 characters.
    size_t at = 0;
    bool first = true;
    for (const size_t group : groups)
    {
        if (!first && (at >= text.size() || text[at++] != '-'))
            return false;
        first = false;
        for (size_t i = 0; i < group; ++i, ++at)
        {
            if (at >= text.size() ||
                !((text[at] >= '0' && text[at] <= '9') || (text[at] >= 'a' && text[at] <= 'f')))
                return false;
        }
    }
    return at == text.size();
}

// A stored profile from its parts, enciphered as the client does.
std::string StoredProfile(const std::string& plain, const std::string& device, int32_t declaredSalt = 16,
                          size_t saltBytes = 16, bool encipher = true)
{
    // The declared and the real salt length are separate parameters, so a test can write a header
    // that does not match its contents.
    std::vector<uint8_t> salt(saltBytes, 0x5a);
    std::vector<uint8_t> bytes = {1};
    // The length is written lowest byte first, so 16 becomes 16, 0, 0, 0. Converting to unsigned
    // before the shift makes -1 four bytes of 0xFF.
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(declaredSalt) >> shift));
    bytes.insert(bytes.end(), salt.begin(), salt.end());
    if (encipher)
    {
        // MixSaltWithKey gives no vector for more than 16 bytes of salt, so only the first 16 are
        // passed. Otherwise the case with 17 bytes would dereference an empty optional.
        const auto iv = Game::MixSaltWithKey(
            std::span<const uint8_t>(salt).first(std::min<size_t>(saltBytes, 16)), device);
        const auto cipher = IO::Aes128Cbc::Encrypt(
            Game::GetSecurityKey(), *iv,
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(plain.data()), plain.size()));
        bytes.insert(bytes.end(), cipher.begin(), cipher.end());
    }
    else
    {
        // Unenciphered bytes allow lengths that the cipher cannot produce, such as 19 bytes or
        // none.
        bytes.insert(bytes.end(), plain.begin(), plain.end());
    }
    return IO::Base64::Encode(bytes);
}

// A file that cannot be opened reads as empty text, so the comparison in the calling test is what
// reports it.
std::string ReadText(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class GameProfileTest : public testing::Test
{
protected:
    // The driver is a member and therefore exists before the scene objects are created here. The
    // device identifier is fixed rather than random, so that StoredProfile can build files this
    // Game is able to read.
    void SetUp() override
    {
        root = Engine::SceneObject::Create("Core");
        params = root->AddComponent<Parameters>();
        root->AddComponent<Core>();
        game = root->AddComponent<Game>();
        DeviceIdentity::SetUniqueIdentifier(DeviceA);
    }

    // The files kept aside, with their contents.
    std::vector<std::string> AsideContents() const
    {
        // Waiting writes are finished first, so the folder listing includes a file that was only
        // just set aside.
        StorageHelper::FlushPending();
        std::vector<std::string> contents;
        for (const auto& entry : fs::directory_iterator(driver.DataPath()))
        {
            // The part after the prefix varies, so files are found by prefix and compared by
            // content. The order of a directory listing is unspecified, which does not matter
            // while a test expects one file at most.
            if (entry.path().filename().string().starts_with("profile.unreadable-"))
                contents.push_back(ReadText(entry.path()));
        }
        return contents;
    }

    // ASSERT leaves only this helper when it fails; the calling test goes on with its next
    // statement.
    void Store(const std::string& text)
    {
        ASSERT_TRUE(StorageHelper::WriteFile(Game::ProfileFileName, text, true));
    }

    TestSupport::FrameDriver driver;
    // Filled in by SetUp for each test and not deleted by the tests.
    Engine::SceneObject* root = nullptr;
    Parameters* params = nullptr;
    Game* game = nullptr;
};

TEST_F(GameProfileTest, FirstLaunchCreatesAndSavesAnIdentity)
{
    // Having no stored profile counts as success: loading creates an identity, uses it for both
    // login fields, and marks the launch as the first.
    ASSERT_TRUE(game->LoadProfile());
    EXPECT_TRUE(BackofficeTracker::FirstTimeLaunch);
    EXPECT_FALSE(params->LoginId.empty());
    EXPECT_EQ(params->BaseLoginId, params->LoginId);
    EXPECT_EQ(Engine::PreferenceStore::GetInt("binaryVersion"), 1);
    StorageHelper::FlushPending();
    EXPECT_TRUE(fs::exists(driver.DataPath() / "profile"));
    EXPECT_TRUE(AsideContents().empty());
}

TEST_F(GameProfileTest, RoundTripOnOneDeviceKeepsValuesWithQuotes)
{
    params->BaseLoginId = "base-1";
    // The value contains both kinds of quotes and text that looks like another "lid" entry. If it
    // were written without escaping, reading could take "evil" for the login.
    params->LoginId = R"(lo"gin','lid':'evil)";
    params->FacebookToken = "token \"t\"";
    params->FacebookUID = R"(fb\"uid' })";
    ASSERT_TRUE(game->SaveProfile());
    // The fields are cleared so that the values checked below can only come from the file.
    params->BaseLoginId = params->LoginId = params->FacebookUID = "";
    params->FacebookToken = "start-up token";

    ASSERT_TRUE(game->LoadProfile());
    EXPECT_FALSE(BackofficeTracker::FirstTimeLaunch);
    EXPECT_EQ(params->BaseLoginId, "base-1");
    EXPECT_EQ(params->LoginId, R"(lo"gin','lid':'evil)");
    EXPECT_EQ(params->FacebookUID, R"(fb\"uid' })");
    EXPECT_EQ(params->FacebookToken, "start-up token") << "the token is written, not read back";
    EXPECT_TRUE(AsideContents().empty());
}

TEST_F(GameProfileTest, ProfileFromAnotherDeviceIsKeptAsideAndReplaced)
{
    params->LoginId = params->BaseLoginId = "device-a-login";
    ASSERT_TRUE(game->SaveProfile());
    // Kept exactly as stored, for the comparison with the file set aside and for the return to the
    // first device.
    const std::string written = *StorageHelper::ReadFile(Game::ProfileFileName);

    // The identifier takes part in the vector, and in CBC mode the vector affects the first 16
    // plain bytes. Here those are {"bid":"device-a, so the start of the JSON does not come out as
    // it was written.
    DeviceIdentity::SetUniqueIdentifier(DeviceB);
    TestSupport::LogCapture log;
    ASSERT_TRUE(game->LoadProfile());
    EXPECT_NE(params->LoginId, "device-a-login");
    EXPECT_EQ(params->BaseLoginId, params->LoginId);
    EXPECT_EQ(AsideContents(), std::vector<std::string>{written}) << "the old identity is never destroyed";
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "does not decrypt"));
    // The normal file now holds the new identity, so the next launch does not meet the unreadable
    // one again.
    EXPECT_NE(*StorageHelper::ReadFile(Game::ProfileFileName), written);

    // Back on the first device the kept file still reads.
    DeviceIdentity::SetUniqueIdentifier(DeviceA);
    ASSERT_TRUE(StorageHelper::WriteFile(Game::ProfileFileName, written, true));
    ASSERT_TRUE(game->LoadProfile());
    EXPECT_EQ(params->LoginId, "device-a-login");
}

TEST_F(GameProfileTest, BrokenStoredProfilesFailCleanly)
{
    // This makes 69 bytes: 1 for the version, 4 for the length, 16 of salt and 48 of cipher text,
    // as 39 characters are padded to 48. They encode to 92 characters; cutting three leaves 89,
    // which is not a multiple of four.
    const std::string good = StoredProfile(R"({"bid":"b","lid":"l","ftn":"","fid":""})", DeviceA);
    // The cases follow the order of reading: Base64, header, salt length, cipher text, then JSON.
    // The largest length would overflow a 32-bit sum with the header size, and the salt of 8 bytes
    // ends the file before the declared 16. The last two decipher correctly and fail only on their
    // text.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"truncated Base64", good.substr(0, good.size() - 3)},
        {"not Base64", "@@not base64@@"},
        {"shorter than its header", IO::Base64::Encode(std::vector<uint8_t>{1, 16, 0})},
        {"salt length -1", StoredProfile("{}", DeviceA, -1)},
        {"salt length 17", StoredProfile("{}", DeviceA, 17, 17)},
        {"salt length 2^31-1", StoredProfile("{}", DeviceA, INT32_MAX)},
        {"salt longer than the file", StoredProfile("", DeviceA, 16, 8, false)},
        {"cipher text not a multiple of 16", StoredProfile("0123456789abcdefXYZ", DeviceA, 16, 16, false)},
        {"decrypts to text that is not JSON", StoredProfile("not json at all {", DeviceA)},
        {"decrypts to JSON that is not an object", StoredProfile("[1,2]", DeviceA)},
    };
    for (const auto& [what, stored] : cases)
    {
        // Each case starts like a new process. The reset comes before the new driver and
        // components, so neither the first-launch flag nor files of the case before can affect the
        // result; the members of the fixture class are not used in this loop.
        StaticState::ResetAll();
        TestSupport::FrameDriver local;
        auto* object = Engine::SceneObject::Create("Core");
        auto* p = object->AddComponent<Parameters>();
        object->AddComponent<Core>();
        auto* g = object->AddComponent<Game>();
        DeviceIdentity::SetUniqueIdentifier(DeviceA);
        ASSERT_TRUE(StorageHelper::WriteFile(Game::ProfileFileName, stored, true)) << what;

        ASSERT_TRUE(g->LoadProfile()) << what;
        EXPECT_FALSE(p->LoginId.empty()) << what;
        // A file was there, even if unreadable, so this does not count as a first launch.
        EXPECT_FALSE(BackofficeTracker::FirstTimeLaunch) << what;
        StorageHelper::FlushPending();
        // Collected here because AsideContents() looks in the folder of the fixture's driver,
        // while this case writes to the one of `local`.
        std::vector<std::string> aside;
        for (const auto& entry : fs::directory_iterator(local.DataPath()))
        {
            if (entry.path().filename().string().starts_with("profile.unreadable-"))
                aside.push_back(ReadText(entry.path()));
        }
        EXPECT_EQ(aside, std::vector<std::string>{stored}) << what;
    }
}

TEST_F(GameProfileTest, MissingLoginIdLoadsAsEmpty)
{
    // A readable profile without "lid" is accepted as it is. The login becomes empty, no new
    // identity is created, and the file is not set aside.
    Store(StoredProfile(R"({"bid":"b","fid":"f"})", DeviceA));
    ASSERT_TRUE(game->LoadProfile());
    EXPECT_EQ(params->BaseLoginId, "b");
    EXPECT_EQ(params->LoginId, "");
    EXPECT_EQ(params->FacebookUID, "f");
    EXPECT_TRUE(AsideContents().empty());
}

TEST_F(GameProfileTest, OldSingleQuotedFormStillReads)
{
    // Text with single quotes and blanks after the commas is not strict JSON, but profiles stored
    // that way have to keep their identity.
    Store(StoredProfile("{'bid':'b1','lid':'l1', 'ftn':'t1', 'fid':'f1'}", DeviceA));
    ASSERT_TRUE(game->LoadProfile());
    EXPECT_EQ(params->BaseLoginId, "b1");
    EXPECT_EQ(params->LoginId, "l1");
    EXPECT_EQ(params->FacebookUID, "f1");
}

TEST_F(GameProfileTest, SavedTextIsEscapedJson)
{
    params->LoginId = "x\"y";
    ASSERT_TRUE(game->SaveProfile());
    // Takes the stored file apart by hand, so a change of layout fails here even if saving and
    // loading still agree with each other.
    const auto bytes = IO::Base64::Decode(*StorageHelper::ReadFile(Game::ProfileFileName));
    ASSERT_TRUE(bytes);
    // The version byte, four length bytes and 16 bytes of salt make 21; more than that means there
    // is cipher text. It also keeps the fixed offsets below within range.
    ASSERT_GT(bytes->size(), 21u);
    EXPECT_EQ((*bytes)[0], 1);
    EXPECT_EQ(std::vector<uint8_t>(bytes->begin() + 1, bytes->begin() + 5),
              (std::vector<uint8_t>{16, 0, 0, 0}));
    const std::span<const uint8_t> all(*bytes);
    // MixSalt is given no identifier, unlike MixSaltWithKey, so this relies on the device set in
    // SetUp still being the current one.
    const auto iv = Game::MixSalt(all.subspan(5, 16));
    const auto plain = IO::Aes128Cbc::Decrypt(Game::GetSecurityKey(), *iv, all.subspan(21));
    ASSERT_TRUE(plain);
    // The names and their order are part of the stored form. Empty fields are written too, and the
    // quote in the login is escaped with a backslash.
    EXPECT_EQ(std::string(plain->begin(), plain->end()), R"({"bid":"","lid":"x\"y","ftn":"","fid":""})");
}

TEST_F(GameProfileTest, VectorMixesSaltWithTheIdentifierAndItsFiller)
{
    // Salt and identifier are combined with exclusive or, so a salt of zeros leaves the characters
    // of the identifier visible in the vector.
    const std::array<uint8_t, 16> zero{};
    const auto sixteen = Game::MixSaltWithKey(zero, "0123456789abcdef");
    ASSERT_TRUE(sixteen);
    EXPECT_EQ((*sixteen)[15], 'f') << "16 characters get no filler";
    const auto fifteen = Game::MixSaltWithKey(zero, "0123456789abcde");
    ASSERT_TRUE(fifteen);
    EXPECT_EQ((*fifteen)[14], 'e');
    // The identifier covers positions 0 to 14, so position 15 takes the first character of the
    // filler. Changing the filler would change the vector for short identifiers, and their stored
    // profiles would no longer read.
    EXPECT_EQ((*fifteen)[15], static_cast<uint8_t>(Game::ProfileIvFiller()[0]))
        << "15 characters get the filler";
    EXPECT_EQ(Game::ProfileIvFiller().size(), 20u);

    const std::array<uint8_t, 4> shortSalt = {0xFF, 0xFF, 0xFF, 0xFF};
    const auto partial = Game::MixSaltWithKey(shortSalt, "0123456789abcdef");
    ASSERT_TRUE(partial);
    // Only as many bytes as the salt has are mixed: the first is 0xFF combined with 0x30, which
    // gives 0xCF, and positions from 4 on stay 0.
    EXPECT_EQ((*partial)[0], 0xFF ^ '0');
    EXPECT_EQ((*partial)[4], 0) << "bytes past a short salt stay 0";
    const std::array<uint8_t, 17> longSalt{};
    // A salt longer than the vector is refused and not cut, so a caller has to check the result
    // before using it.
    EXPECT_EQ(Game::MixSaltWithKey(longSalt, "0123456789abcdef"), std::nullopt);
}

TEST_F(GameProfileTest, KeyMaterialIsASettingAndNeverLogged)
{
    params->LoginId = "l";
    TestSupport::LogCapture log;
    ASSERT_TRUE(game->SaveProfile());
    // Changing the bytes after saving makes the stored profile unreadable, which sends loading
    // down its error path. The messages of that path are then searched for the filler and the
    // device identifier.
    Game::SetProfileSecurityBytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    ASSERT_TRUE(game->LoadProfile()) << "a new identity replaces the unreadable one";
    EXPECT_EQ(AsideContents().size(), 1u);
    for (const auto& entry : log.Entries())
    {
        EXPECT_EQ(entry.message.find(Game::ProfileIvFiller()), std::string::npos) << entry.message;
        EXPECT_EQ(entry.message.find(DeviceA), std::string::npos) << entry.message;
    }
}

TEST_F(GameProfileTest, BrokenDeviceIdentifiersAreReplacedForNewLogins)
{
    // An identifier that is not listed as broken serves as the login unchanged. Installing a
    // configuration that lists it makes the same call return a random one.
    EXPECT_EQ(game->GetAndroidLoginId(), DeviceA);
    Configs::Config::SetInstance(Data::Make<Configs::Config>(
        SimpleJson::JSON::Parse(std::string(R"({"brokenProfiles":[")") + DeviceA + R"("]})")));
    const std::string id = game->GetAndroidLoginId();
    ASSERT_TRUE(id.starts_with("AN_")) << id;
    EXPECT_TRUE(HexGroups(std::string_view(id).substr(3), {8, 4, 4, 4, 12})) << id;
    // In this form the version digit follows groups of 8 and 4, each with its hyphen, and one more
    // hyphen: 8 + 1 + 4 + 1 = 14. The prefix "AN_" adds 3.
    EXPECT_EQ(id[3 + 14], '4') << "a random (version 4) identifier";
    game->GenerateNewProfileID();
    EXPECT_EQ(params->BaseLoginId, params->LoginId);
    EXPECT_FALSE(params->LoginId.empty());
}

TEST(DeviceIdentityTest, MadeOnceAtRandomAndStoredInTheDataFolder)
{
    std::string first;
    std::string otherClone;
    {
        TestSupport::FrameDriver driver;
        first = DeviceIdentity::UniqueIdentifier();
        EXPECT_TRUE(HexGroups(first, {32})) << first;
        EXPECT_EQ(DeviceIdentity::UniqueIdentifier(), first);
        EXPECT_EQ(ReadText(driver.DataPath() / DeviceIdentity::FileName), first);

        // A restart reads the stored identifier.
        const std::string path = driver.DataPath().string();
        // The reset drops the identifier held in memory, so the next call has to read the file.
        // The data folder is set again from the copy taken before, so that it is the same folder.
        StaticState::ResetAll();
        Engine::Application::SetPersistentDataPath(path);
        EXPECT_EQ(DeviceIdentity::UniqueIdentifier(), first);

        // A set identifier takes precedence for this run, while the file keeps the one made first.
        DeviceIdentity::SetUniqueIdentifier("fixed-by-setting");
        EXPECT_EQ(DeviceIdentity::UniqueIdentifier(), "fixed-by-setting");
        EXPECT_EQ(ReadText(driver.DataPath() / DeviceIdentity::FileName), first)
            << "a setting stores nothing";
    }
    {
        // Another installation of the same machine image gets its own.
        StaticState::ResetAll();
        // A new driver after a reset stands for another installation, with no stored identifier to
        // find.
        TestSupport::FrameDriver driver;
        otherClone = DeviceIdentity::UniqueIdentifier();
    }
    EXPECT_NE(first, otherClone);
}

TEST_F(GameProfileTest, PerUserKeysAreResetWhenAnotherUserSignsIn)
{
    // One key is registered twice, to show that a repeated registration does no harm.
    Game::RegisterPrefsKeyToResetOnUserChanged("ace.filter");
    Game::RegisterPrefsKeyToResetOnUserChanged("teleport.seen");
    Game::RegisterPrefsKeyToResetOnUserChanged("ace.filter");
    auto setKeys = []
    {
        // Two registered keys and one that is not; the last has to survive each change of user.
        Engine::PreferenceStore::SetInt("ace.filter", 3);
        Engine::PreferenceStore::SetString("teleport.seen", "yes");
        Engine::PreferenceStore::SetInt("shared.key", 1);
    };
    auto keysLeft = []
    {
        // Adding the two flags counts the keys that are left, from 0 to 2.
        return Engine::PreferenceStore::HasKey("ace.filter") +
               Engine::PreferenceStore::HasKey("teleport.seen");
    };

    setKeys();
    Game::CheckIfUserChangedAndResetPlayerPrefs(7);
    EXPECT_EQ(keysLeft(), 2) << "the first sign-in deletes nothing";
    // User 0 is not taken as a change and does not replace the remembered user. Otherwise the
    // return of user 7 on the next line would delete the keys.
    Game::CheckIfUserChangedAndResetPlayerPrefs(0);
    Game::CheckIfUserChangedAndResetPlayerPrefs(7);
    EXPECT_EQ(keysLeft(), 2);
    Game::CheckIfUserChangedAndResetPlayerPrefs(5);
    EXPECT_EQ(keysLeft(), 0);
    EXPECT_TRUE(Engine::PreferenceStore::HasKey("shared.key"));
    // The keys are set again because the change to user 5 removed them. Going back to 7 is one
    // more change, since 5 is now the remembered user.
    setKeys();
    Game::CheckIfUserChangedAndResetPlayerPrefs(7);
    EXPECT_EQ(keysLeft(), 0);
    EXPECT_EQ(Engine::PreferenceStore::GetInt("lastUserIdToResetKeys"), 7);
}
}  // namespace
