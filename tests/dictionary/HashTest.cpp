#include <gtest/gtest.h>

#include "app/UtilsHelper.h"

namespace
{
TEST(DeterministicHashTest, MatchesTheReferenceValues)
{
    EXPECT_EQ(Utils::Helper::GetDeterministicHashCode(""), 757602046);
    EXPECT_EQ(Utils::Helper::GetDeterministicHashCode("a"), -842352707);
    EXPECT_EQ(Utils::Helper::GetDeterministicHashCode("abc"), -320589142);
    EXPECT_EQ(static_cast<uint32_t>(Utils::Helper::GetDeterministicHashCode("abc")), 0xECE432AAu);
}

TEST(DeterministicHashTest, HashesUtf16CodeUnitsNotUtf8Bytes)
{
    // U+00E9 is two UTF-8 bytes but one UTF-16 unit; U+1F600 is four bytes and two units.
    EXPECT_EQ(Utils::Helper::GetDeterministicHashCode("\xC3\xA9"),
              Utils::Helper::GetDeterministicHashCode(u"\u00E9"));
    EXPECT_EQ(Utils::Helper::GetDeterministicHashCode("\xF0\x9F\x98\x80"),
              Utils::Helper::GetDeterministicHashCode(u"\U0001F600"));
    EXPECT_NE(Utils::Helper::GetDeterministicHashCode("ab"), Utils::Helper::GetDeterministicHashCode("ba"));
}

TEST(DeterministicHashTest, AHighCodeUnitEntersUnsigned)
{
    // h1 = (0x15051505 * 33) ^ 0xFFFF, h2 untouched, computed by hand in unsigned arithmetic.
    const uint32_t h1 = (352654597u * 33u) ^ 0xFFFFu;
    const uint32_t expected = h1 + 352654597u * 1566083941u;
    EXPECT_EQ(static_cast<uint32_t>(Utils::Helper::GetDeterministicHashCode(u"\uFFFF")), expected);
}
}  // namespace
