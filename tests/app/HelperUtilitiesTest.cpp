/*
 * Pins down the exact results of four independent helpers: the MD5 text form, the split of a
 * number of seconds into calendar parts, the ASCII form of an email's domain, and the spreading of
 * a layer over an object tree. The first three are fed literal values and compared with literal
 * results. Only the scene test needs engine objects, so it alone creates a FrameDriver before
 * building its tree.
 */
#include <gtest/gtest.h>

#include "platform/engine/SceneObject.h"
#include "rules/HelperEmail.h"
#include "rules/HelperHash.h"
#include "rules/HelperScene.h"
#include "rules/HelperTime.h"
#include "support/FrameDriver.h"

namespace
{
TEST(HelperHash, Md5IsThirtyTwoLowerCaseDigitsOfTheUtf8Bytes)
{
    EXPECT_EQ(Helper::MD5(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Helper::MD5("abc"), "900150983cd24fb0d6963f7d28e17f72");
    // One accented letter written as its two UTF-8 bytes; the digest covers both bytes.
    EXPECT_EQ(Helper::MD5("\xC3\xA9"), "66ddcd97cfdeabb2f6fb8a999b4bc76f");
    EXPECT_EQ(Helper::MD5X2("abc"), Helper::MD5("abc"));
}

TEST(HelperTime, ParseTimeSplitsSeconds)
{
    Helper::TimeData data;
    // Eight days carry over into one week and one day, so Days holds the remainder after Weeks and
    // not the total.
    Helper::ParseTime(int64_t{8 * 86400 + 3 * 3600 + 4 * 60 + 5}, data);
    EXPECT_EQ(data.Weeks, 1);
    EXPECT_EQ(data.Days, 1);
    EXPECT_EQ(data.Hours, 3);
    EXPECT_EQ(data.Minutes, 4);
    EXPECT_EQ(data.Seconds, 5);
    EXPECT_EQ(data[0], 5);
    EXPECT_EQ(data[1], 4);
    EXPECT_EQ(data[2], 3);
    EXPECT_EQ(data[3], 1);
    EXPECT_EQ(data[4], 1);
    // An index outside 0 to 4 reads as the seconds; no other part holds 5 here.
    EXPECT_EQ(data[7], 5);
    EXPECT_EQ(data[-1], 5);

    Helper::ParseTime(2.5, data);  // halves to even
    EXPECT_EQ(data.Seconds, 2);
    Helper::ParseTime(3.5, data);
    EXPECT_EQ(data.Seconds, 4);
    // Division truncates towards zero, so -125 becomes -2 minutes and -5 seconds, both parts
    // keeping the sign.
    Helper::ParseTime(int64_t{-125}, data);
    EXPECT_EQ(data.Seconds, -5);
    EXPECT_EQ(data.Minutes, -2);
}

TEST(HelperEmail, DomainsAreCheckedInTheirAsciiForm)
{
    // Only the part after the @ changes: it is lower-cased or turned into its xn-- form, and a
    // trailing newline survives. Text with nothing to convert comes back as it was, while an empty
    // label or one of 64 characters, over the DNS limit of 63, gives nullopt.
    const struct
    {
        std::string email;
        std::optional<std::string> expected;
    } cases[] = {
        {"user@example.com", "user@example.com"},
        {"user@Example.COM", "user@example.com"},
        {"user@\xD0\xBF\xD1\x80\xD0\xB8\xD0\xBC\xD0\xB5\xD1\x80.\xD1\x80\xD1\x84",
         "user@xn--e1afmkfd.xn--p1ai"},
        {"a@m\xC3\xBCnchen.de\n", "a@xn--mnchen-3ya.de\n"},
        {"no-domain@", "no-domain@"},
        {"plain", "plain"},
        {"a@-dash-.com", "a@-dash-.com"},
        {"a@b..c", std::nullopt},
        {"a@" + std::string(64, 'x') + ".com", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Helper::NormalizeEmailDomain(c.email), c.expected) << c.email;
}

TEST(HelperScene, SetLayerReachesTheWholeTree)
{
    TestSupport::FrameDriver driver;
    auto* root = Engine::SceneObject::Create("root");
    auto* child = Engine::SceneObject::Create("child", root);
    auto* grandchild = Engine::SceneObject::Create("grandchild", child);
    // Inactive on purpose: the walk down the tree must not skip inactive objects.
    grandchild->SetActive(false);
    auto* other = Engine::SceneObject::Create("other");
    Helper::SetLayer(root, 5);
    EXPECT_EQ(root->Layer(), 5);
    EXPECT_EQ(child->Layer(), 5);
    EXPECT_EQ(grandchild->Layer(), 5);
    EXPECT_EQ(other->Layer(), 0);
    // A null root has to be accepted; returning from the call is the whole check.
    Helper::SetLayer(nullptr, 5);
}
}  // namespace
