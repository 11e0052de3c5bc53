/*
 * Tests the static Language root: how a document becomes texts, what absent and odd values read
 * as, and how lists are cached. A successful initialize replaces the document and the group
 * objects, while a rejected one leaves both alone. Scalar accessors read the document in force at
 * each call, whereas a list is built once per group object and then kept. Most tests load fixture
 * files, and some hold on to old groups or lists to show which side of that difference they fall
 * on.
 */
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <iterator>
#include <string>

#include "localization/texts/Language.h"
#include "localization/texts/XAchievements.h"
#include "localization/texts/XCommon.h"
#include "localization/texts/XMessage.h"
#include "net/JSONClass.h"
#include "support/LogCapture.h"

namespace
{
// Returns the raw bytes, so a byte order mark, a Latin-1 byte and line ends reach initialize
// unchanged. A file that cannot be opened gives an empty string, which looks the same as the empty
// "fr" fixture.
std::string Fixture(const std::string& code)
{
    std::ifstream in(std::string(NORVEKS_FIXTURES) + "/resources/content/localization/" + code,
                     std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class LanguageRootTest : public ::testing::Test
{
protected:
    TestSupport::LogCapture log;
};

TEST_F(LanguageRootTest, BeforeAnyFileEveryTextIsAbsent)
{
    EXPECT_FALSE(Language::IsLoaded());
    // The group objects exist without a file, so callers may use them without a null check.
    ASSERT_NE(Language::Common, nullptr);
    EXPECT_EQ(Language::Common->Close(), std::nullopt);
    const TextList names = Language::Achievements->Achievements_Name();
    // The length comes from the accessor and not from a document, so it is 37 even here, with each
    // name absent.
    EXPECT_EQ(names.Count(), 37);
    EXPECT_EQ(names[0], std::nullopt);
}

TEST_F(LanguageRootTest, TextsOfAValidFile)
{
    ASSERT_TRUE(Language::initialize(Fixture("en")));
    EXPECT_TRUE(Language::IsLoaded());
    EXPECT_EQ(Language::Common->Close(), "Close");
    // A key the file lacks gives no text, a key holding the empty text gives "".
    EXPECT_EQ(Language::Common->Buy(), std::nullopt);
    EXPECT_EQ(Language::Common->Cancel(), "");
    // An object reads as the empty text, a number as its text form.
    EXPECT_EQ(Language::Common->Noo(), "");
    EXPECT_EQ(Language::Common->Achievements(), "42");
}

TEST_F(LanguageRootTest, AMissingKeyIsNotAddedToTheDocument)
{
    ASSERT_TRUE(Language::initialize(Fixture("en")));
    // The count is taken before the reads, because a lookup that inserted its missing keys would
    // make the document grow.
    const int32_t members = Language::listId->Count();
    EXPECT_EQ(Language::Common->Buy(), std::nullopt);
    (void)Language::Achievements->Achievements_Name();
    EXPECT_EQ(Language::listId->Count(), members);
    // This is the key of the hole at index 1, which the list above has just passed over.
    EXPECT_FALSE(Language::listId->ContainsKey("id20595"));
}

TEST_F(LanguageRootTest, AListWithHolesKeepsItsLengthAndEveryIndexIsSafe)
{
    ASSERT_TRUE(Language::initialize(Fixture("en")));
    const TextList names = Language::Achievements->Achievements_Name();
    ASSERT_EQ(names.Count(), 37);
    EXPECT_EQ(names[0], "Beginner");
    EXPECT_EQ(names[1], std::nullopt);
    // Value turns an absent text into "", while the index operator keeps the difference.
    EXPECT_EQ(names.Value(1), "");
    EXPECT_EQ(names[2], "Builder");
    // One below, one past the end, and both extremes of int: each gives an absent text instead of
    // reading outside the list.
    for (int64_t index : {int64_t{-1}, int64_t{37}, int64_t{INT_MIN}, int64_t{INT_MAX}})
    {
        EXPECT_EQ(names[index], std::nullopt) << index;
        EXPECT_EQ(names.Value(index), "") << index;
    }
    // A list made by default has no entries, and index 0 is already outside it.
    EXPECT_EQ(TextList()[0], std::nullopt);
}

TEST_F(LanguageRootTest, AListIsBuiltOncePerGroupObject)
{
    ASSERT_TRUE(Language::initialize(Fixture("en")));
    auto group = Language::Achievements;
    auto common = Language::Common;
    const TextList first = group->Achievements_Name();
    EXPECT_TRUE(group->Achievements_Name().SameList(first));

    // A new file makes new group objects: scalar texts follow at once, also through the old
    // object; a list read before keeps the old texts, a list of the new object has the new ones.
    ASSERT_TRUE(Language::initialize(Fixture("ru")));
    EXPECT_NE(Language::Achievements, group);
    EXPECT_EQ(common->Close(), "Закрыть");
    EXPECT_EQ(first[0], "Beginner");
    // The old group had built its list from "en" before the change and does not build it again,
    // although its scalar texts now follow "ru".
    EXPECT_EQ(group->Achievements_Name()[0], "Beginner");
    const TextList second = Language::Achievements->Achievements_Name();
    EXPECT_FALSE(second.SameList(first));
    EXPECT_EQ(second[0], "Новичок");
    // The Russian file has no third name. The hole stays a hole and is not filled from the English
    // list loaded before.
    EXPECT_EQ(second[2], std::nullopt);
}

TEST_F(LanguageRootTest, AFileThatIsNoLanguageFileLeavesTheTextsAsTheyAre)
{
    ASSERT_TRUE(Language::initialize(Fixture("en")));
    auto group = Language::Common;
    // Taken before the failures, so that the identity check in the loop can show that the cached
    // list survives as well.
    const TextList warnings = Language::Message->Warnings();
    struct Case
    {
        const char* code;
        const char* reason;
    };
    // de ends inside a quotation, fr is empty, it is an array, tr holds a Latin-1 byte.
    for (const Case& c :
         {Case{"de", "Quotation marks seems to be messed up."}, Case{"fr", "the file is empty"},
          Case{"it", "the file holds no JSON object"}, Case{"tr", "the file is not UTF-8 text"}})
    {
        // Each reason must come from its own file and not from an earlier row.
        log.Clear();
        EXPECT_FALSE(Language::initialize(Fixture(c.code))) << c.code;
        EXPECT_TRUE(log.Contains(Engine::LogType::Error, c.reason)) << c.code;
        EXPECT_EQ(Language::Common, group) << c.code;
        EXPECT_EQ(Language::Common->Close(), "Close") << c.code;
        EXPECT_TRUE(Language::Message->Warnings().SameList(warnings)) << c.code;
    }
    const std::string blank = " \r\n\t";
    EXPECT_FALSE(Language::initialize(blank));
    // A bare number can be read as JSON but holds no members, so it is turned down like the array.
    EXPECT_FALSE(Language::initialize("42"));
    EXPECT_EQ(Language::Common->Close(), "Close");
}

TEST_F(LanguageRootTest, AByteOrderMarkIsDropped)
{
    ASSERT_TRUE(Language::initialize(Fixture("pt")));
    // With the mark left in front, the document would not begin with its opening brace.
    EXPECT_EQ(Language::Common->Close(), "Fechar");
    EXPECT_EQ(Language::Common->Yes(), "Sim");
}

TEST_F(LanguageRootTest, ScalarTextsReadTheDocumentInForce)
{
    ASSERT_TRUE(Language::initialize(Fixture("en")));
    // Builds and caches the list while the "en" document is in force, before the document is
    // exchanged underneath it.
    const TextList before = Language::Achievements->Achievements_Name();
    auto other = std::make_shared<SimpleJson::JSONClass>();
    other->Add("id1995", SimpleJson::JSONNode::From("Chiudi"));
    other->Add("id20594", SimpleJson::JSONNode::From("Principiante"));

    auto saved = Language::listId;
    // Exchanges the document directly instead of through initialize, so the group objects stay the
    // same ones. The scalar text changes at once, but "Principiante" does not appear in the list.
    Language::listId = other;
    EXPECT_EQ(Language::Common->Close(), "Chiudi");
    // Lists come from the file their group object was made for.
    EXPECT_EQ(Language::Achievements->Achievements_Name()[0], "Beginner");
    Language::listId = SimpleJson::JSONNodePtr();
    // Without a document, scalar texts are absent, just as they are before the first file.
    EXPECT_EQ(Language::Common->Close(), std::nullopt);
    Language::listId = saved;
    EXPECT_EQ(Language::Common->Close(), "Close");
    // After the old document is back, the list is still the very one built at the start.
    EXPECT_TRUE(Language::Achievements->Achievements_Name().SameList(before));
}
}  // namespace
