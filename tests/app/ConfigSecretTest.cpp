/*
 * Tests the ciphering of single configuration values and how a configuration reads them.
 * ConfigSecret holds its key and its cache in static state, so each test sets the key it needs
 * before it encrypts. Text goes through Encrypt to Base64 and back through Decrypt, which returns
 * whatever it cannot decipher as it was stored; the last test follows the same path from JSON to
 * the checkout section.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/config/AlternativeUsaBillingFeatureConfig.h"
#include "app/config/Config.h"
#include "app/config/ConfigSecret.h"
#include "net/JSON.h"
#include "platform/io/Base64.h"
#include "support/LogCapture.h"

namespace
{
using Configs::ConfigSecret;

constexpr const char* ProducerKey = "00112233445566778899aabbccddeeff";
constexpr const char* OtherKey = "ffeeddccbbaa99887766554433221100";

TEST(ConfigSecretTest, HasNoBuiltInKey)
{
    EXPECT_FALSE(ConfigSecret::HasKey());
    // With no key the result is empty, so the plain text is not handed back as if it were
    // protected.
    EXPECT_EQ(ConfigSecret::Encrypt("secret"), "");
    EXPECT_TRUE(ConfigSecret::SetKeyHex(ProducerKey));
    const std::string enciphered = ConfigSecret::Encrypt("secret");
    ConfigSecret::ClearKey();
    // Without the key a protected value comes back as stored.
    EXPECT_EQ(ConfigSecret::Decrypt(enciphered), enciphered);
}

TEST(ConfigSecretTest, RoundTripWithFreshVectors)
{
    ASSERT_TRUE(ConfigSecret::SetKeyHex(ProducerKey));
    const std::string plain = "app-key \xE2\x82\xAC 42";
    const std::string a = ConfigSecret::Encrypt(plain);
    const std::string b = ConfigSecret::Encrypt(plain);
    EXPECT_NE(a, b);
    EXPECT_EQ(ConfigSecret::Decrypt(a), plain);
    EXPECT_EQ(ConfigSecret::Decrypt(b), plain);
    // The text is 14 bytes, since the euro sign takes three; padding makes it 16, and the vector
    // stored in front adds another 16.
    const auto bytes = IO::Base64::Decode(a);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->size(), 16u + 16u) << "IV and one padded block";
}

TEST(ConfigSecretTest, ValuesThatDoNotDecipherComeBackUnchangedAndCached)
{
    ASSERT_TRUE(ConfigSecret::SetKeyHex(OtherKey));
    const std::string wrongKey = ConfigSecret::Encrypt("appkey-for-another-key");
    ASSERT_TRUE(ConfigSecret::SetKeyHex(ProducerKey));
    // Sixteen bytes leave no cipher text after the vector; forty leave 24, which is not a whole
    // number of blocks.
    const std::string sixteen = IO::Base64::Encode(std::vector<uint8_t>(16, 7));
    const std::string notBlocks = IO::Base64::Encode(std::vector<uint8_t>(40, 7));
    for (const std::string& value :
         {std::string("plainword"), sixteen, notBlocks, wrongKey, std::string("@@@=")})
    {
        EXPECT_EQ(ConfigSecret::DecryptInternal(value), std::nullopt) << value;
        EXPECT_EQ(ConfigSecret::Decrypt(value), value) << value;
    }
    EXPECT_EQ(ConfigSecret::CacheSize(), 5u);
    EXPECT_EQ(ConfigSecret::Decrypt("plainword"), "plainword");
    EXPECT_EQ(ConfigSecret::CacheSize(), 5u) << "the second read comes from the cache";
    EXPECT_EQ(ConfigSecret::Decrypt(""), "");
    EXPECT_EQ(ConfigSecret::CacheSize(), 5u) << "an empty value is not cached";
    // A key is 32 hexadecimal digits: the first is too short, the second has the length but starts
    // with two other letters.
    EXPECT_FALSE(ConfigSecret::SetKeyHex("0011"));
    EXPECT_FALSE(ConfigSecret::SetKeyHex("zz112233445566778899aabbccddeeff"));
}

TEST(ConfigSecretTest, CheckoutKeysAreDecipheredOnRead)
{
    ASSERT_TRUE(ConfigSecret::SetKeyHex(ProducerKey));
    const std::string appKey = ConfigSecret::Encrypt("the-app-key");
    // Capturing starts before the configuration is parsed, so messages from parsing and from
    // reading are both searched for the plain key.
    TestSupport::LogCapture log;
    const auto config = Data::Make<Configs::Config>(
        SimpleJson::JSON::Parse(R"({"alternativeUSABillingFeature": {"appKey": ")" + appKey +
                                R"(", "secretKeyLive": "not-enciphered"}})"));
    const auto billing = config->AlternativeUsaBillingFeatureConfig();
    EXPECT_EQ(billing->AppKey(), "the-app-key");
    EXPECT_EQ(billing->SecretKey(), "not-enciphered");
    EXPECT_EQ(Data::Make<Configs::Config>(SimpleJson::JSON::Parse("{}"))
                  ->AlternativeUsaBillingFeatureConfig()
                  ->AppKey(),
              "");
    for (const auto& entry : log.Entries())
        EXPECT_EQ(entry.message.find("the-app-key"), std::string::npos);
}
}  // namespace
