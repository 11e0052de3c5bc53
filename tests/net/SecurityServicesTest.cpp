#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/SecurityServices.h"
#include "support/LogCapture.h"

using Norveks::Framework::Security::SecurityServices;

namespace
{
struct HashCase
{
    std::string bytes;
    uint32_t expected;
};

// Covers the empty input, each tail length (1, 2, 3), whole blocks and bytes above 0x7F.
const std::vector<HashCase> kHashCases = {
    {"", 0u},
    {"abc", 3535673738u},
    {"\xE9", 2099089130u},
    {"ab", 1366002500u},
    {"abcd", 3671636187u},
    {"abcdefgh", 3188683816u},
    {"hello world", 2794219650u},
    {"\xFF\xFE\xFD", 3351971962u},
    {"\xC3\xA9", 3304826196u},
};
}  // namespace

TEST(SecurityServices, FastHashMatchesReferenceValues)
{
    for (const auto& testCase : kHashCases)
        EXPECT_EQ(SecurityServices::FastHash(testCase.bytes), testCase.expected) << testCase.bytes;
}

TEST(SecurityServices, FastHashOfByteSpanEqualsTextForm)
{
    std::vector<uint8_t> bytes = {0x61, 0x62, 0x63};
    EXPECT_EQ(SecurityServices::FastHash(std::span<const uint8_t>(bytes)), 3535673738u);
}

TEST(SecurityServices, HashRegistrationHashesIdNetworkAndSalt)
{
    EXPECT_EQ(SecurityServices::HashRegistration("player1", 10),
              SecurityServices::FastHash(std::string("player110") + SecurityServices::RegistrationSalt()));

    SecurityServices::SetRegistrationSalt("0123456789abcdefghijkl");
    EXPECT_EQ(SecurityServices::HashRegistration("player1", 10), 1612096474u);
}

TEST(SecurityServices, HashRegistrationOfEmptyIdStillHashesNetworkAndSalt)
{
    uint32_t hash = SecurityServices::HashRegistration("", 10);
    EXPECT_NE(hash, 0u);
    EXPECT_EQ(hash, SecurityServices::FastHash(std::string("10") + SecurityServices::RegistrationSalt()));
    EXPECT_NE(SecurityServices::HashRegistration("", 11), hash);
}

TEST(SecurityServices, DefaultSaltHasTheAgreedForm)
{
    std::string salt = SecurityServices::RegistrationSalt();
    ASSERT_EQ(salt.size(), 22u);
    for (char c : salt)
        EXPECT_TRUE(c >= 0x20 && c < 0x7F);
    EXPECT_EQ(SecurityServices::LoginDigestPrefix().size(), 2u);
    EXPECT_EQ(SecurityServices::LoginDigestSuffix().size(), 2u);
}

TEST(SecurityServices, LoginDigestIsLowerHexMd5OfPrefixIdSuffix)
{
    SecurityServices::SetLoginDigestPrefix("ab");
    SecurityServices::SetLoginDigestSuffix("yz");
    EXPECT_EQ(SecurityServices::LoginDigest("user-42"), "bb55deddc93452b5334ccd0298a8a03e");
}

TEST(SecurityServices, LoginDigestWithDefaultsAndUtf8Id)
{
    EXPECT_EQ(SecurityServices::LoginDigest(""), "b57f502a705277ee02c269b0997ba8e5");
    EXPECT_EQ(SecurityServices::LoginDigest("жук "), "4c9256a48e184204634ded9d14efefda");
}

TEST(SecurityServices, SettingsReturnToDefaultsAndAreNeverLogged)
{
    TestSupport::LogCapture capture;
    SecurityServices::SetRegistrationSalt("secret-salt-value-xxxx");
    SecurityServices::SetLoginDigestPrefix("P1");
    SecurityServices::HashRegistration("id", 10);
    SecurityServices::LoginDigest("id");
    EXPECT_TRUE(capture.Entries().empty());

    SecurityServices::ResetSettings();
    EXPECT_EQ(SecurityServices::RegistrationSalt(), SecurityServices::DefaultRegistrationSalt);
    EXPECT_EQ(SecurityServices::LoginDigestPrefix(), SecurityServices::DefaultLoginDigestPrefix);
}
