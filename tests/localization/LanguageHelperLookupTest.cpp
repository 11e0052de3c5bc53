/*
 * Checks the lookup of texts by name, where a group and an accessor are given as strings. One
 * fixture loads a small language document and tests the plain lookup; the derived one adds a
 * second language root for lookups that also take a player's faction. Lists found by faction land
 * in a shared cache, whose keys show whether the faction was applied to the property or to the
 * group. The last tests cover two text helpers that need no language document.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/CoreBase.h"
#include "app/Game.h"
#include "data/User.h"
#include "localization/LanguageHelperLookup.h"
#include "localization/TextRegistry.h"
#include "localization/texts/FixtureLanguage.h"
#include "localization/texts/Language.h"
#include "platform/engine/SceneObject.h"
#include "support/FrameDriver.h"

namespace
{
class LanguageHelperLookupTest : public ::testing::Test
{
protected:
    LanguageHelperLookupTest()
    {
        // The document leaves out id20595, so the list of achievement names has a hole at index 1
        // between "Beginner" at 0 and "Builder" at 2.
        Language::initialize(
            R"({"id1995": "Close", "id515": "", "id20594": "Beginner", "id20596": "Builder"})");
    }

    TestSupport::FrameDriver driver;
};

TEST_F(LanguageHelperLookupTest, GetLocalizationTextFindsGroupAndAccessorByExactName)
{
    struct Case
    {
        const char* category;
        const char* word;
        // Scalar texts are asked for with -1; for a list this is the element, and -1 is then out
        // of range.
        int32_t index;
        // An absent text, an unknown name and a bad index all come out as "", so this lookup
        // cannot tell them apart.
        const char* text;
    };
    // Names must match exactly, including case. The list has 37 names, so index 37 is the first
    // one past its end.
    for (const Case& c : {
             Case{"Common", "Close", -1, "Close"},
             Case{"Common", "Cancel", -1, ""},
             Case{"Common", "Buy", -1, ""},  // the file lacks the key
             Case{"Common", "close", -1, ""},
             Case{"common", "Close", -1, ""},
             Case{"XCommon", "Close", -1, ""},
             Case{"Common", "get_Close", -1, ""},
             Case{"Nothing", "Close", -1, ""},
             Case{"", "", -1, ""},
             Case{"Achievements", "Achievements_Name", 0, "Beginner"},
             Case{"Achievements", "Achievements_Name", 1, ""},
             Case{"Achievements", "Achievements_Name", 2, "Builder"},
             Case{"Achievements", "Achievements_Name", -1, ""},
             Case{"Achievements", "Achievements_Name", 37, ""},
             Case{"Achievements", "Achievements_Name", INT32_MIN, ""},
             Case{"Achievements", "achievements_name", 0, ""},
         })
    {
        EXPECT_EQ(LanguageHelper::GetLocalizationText(c.category, c.word, c.index), c.text)
            << c.category << "." << c.word << "[" << c.index << "]";
    }
}

TEST_F(LanguageHelperLookupTest, TranslateSplitsAtTheFirstDotAndServesTextsOnly)
{
    EXPECT_EQ(LanguageHelper::Translate("Common.Close"), "Close");
    EXPECT_EQ(LanguageHelper::Translate("Common"), "");
    EXPECT_EQ(LanguageHelper::Translate(".Close"), "");
    EXPECT_EQ(LanguageHelper::Translate("Common."), "");
    EXPECT_EQ(LanguageHelper::Translate("A.B.C"), "");
    // Only the first dot splits: the group is "Common" and the word "Close.More", which no
    // accessor bears.
    EXPECT_EQ(LanguageHelper::Translate("Common.Close.More"), "");
    // The accessor exists but gives a list, and Translate has no index to choose an element with.
    EXPECT_EQ(LanguageHelper::Translate("Achievements.Achievements_Name"), "");
    EXPECT_EQ(LanguageHelper::Translate("Common", "Close"), "Close");
}

class FactionLookupTest : public LanguageHelperLookupTest
{
protected:
    FactionLookupTest()
    {
        FixtureLanguage::initialize(
            R"({"id2": "Title two", "id30": "a0", "id31": "a1", "id32": "a2", "id50": "b0", "id51": "b1"})");
    }
    // This initializer runs before the constructor body, so the root is taken before the document
    // is loaded. The lookups pass only because the root still leads to the texts loaded later.
    TextRoot root = FixtureLanguage::Root();
};

TEST_F(FactionLookupTest, TheFactionGoesToThePropertyOrToTheGroup)
{
    // Faction 2 selects the Title property that belongs to it; faction 3 has none, which gives no
    // text instead of another faction's.
    EXPECT_EQ(LanguageHelper::GetLanguageValue(root, "Alpha", "Title", 2), "Title two");
    EXPECT_EQ(LanguageHelper::GetLanguageValue(root, "Alpha", "Title", 3), std::nullopt);
    EXPECT_EQ(LanguageHelper::GetLanguageValue(root, "Alpha", "Items", 2), std::nullopt);  // a list

    auto& cache = LanguageHelper::LangObjectsCache();
    // With true the faction is joined to the property, giving the key "Alpha:Items_2"; with false
    // it is joined to the group, giving "Beta_2:Items". Element 1 of a0, a1, a2 is "a1".
    EXPECT_EQ(LanguageHelper::GetLanguageArrayValue(root, "Alpha", "Items", 1, 2, true), "a1");
    EXPECT_EQ(cache.count("Alpha:Items_2"), 1u);
    EXPECT_EQ(LanguageHelper::GetLanguageArrayValue(root, "Beta", "Items", 1, 2, false), "b1");
    EXPECT_EQ(cache.count("Beta_2:Items"), 1u);
    // Element 0 is never given, nor anything past the end.
    EXPECT_EQ(LanguageHelper::GetLanguageArrayValue(root, "Alpha", "Items", 0, 2, true), std::nullopt);
    EXPECT_EQ(LanguageHelper::GetLanguageArrayValue(root, "Alpha", "Items", 3, 2, true), std::nullopt);
    EXPECT_EQ(LanguageHelper::GetLanguageArrayValue(root, "Alpha", "Items", INT32_MIN, 2, true),
              std::nullopt);
    // What resolves to nothing is not cached.
    EXPECT_EQ(LanguageHelper::GetLanguageArrayValue(root, "Alpha", "Items", 1, 3, true), std::nullopt);
    EXPECT_EQ(LanguageHelper::GetLanguageArrayValue(root, "Alpha", "Close", 1, 2, true), std::nullopt);
    // The rejected indexes above used a list already cached, and the unresolved names added
    // nothing, so the two successful lookups account for both entries.
    EXPECT_EQ(cache.size(), 2u);
}

TEST_F(FactionLookupTest, BelowOneThePlayersFactionIsTaken)
{
    // No signed-in player: no faction, no text.
    EXPECT_EQ(LanguageHelper::GetLanguageValue(root, "Alpha", "Title", 0), std::nullopt);

    // The player's faction is read through the running game, so the scene needs a Core, a Game and
    // a User before a faction below one can resolve.
    auto* object = Engine::SceneObject::Create("Core");
    object->AddComponent<Core>();
    Game* game = object->AddComponent<Game>();
    game->User = std::make_shared<User>();
    game->User->Fraction = 2;
    EXPECT_EQ(LanguageHelper::GetLanguageValue(root, "Alpha", "Title", 0), "Title two");
    // Zero and negative factions are treated alike.
    EXPECT_EQ(LanguageHelper::GetLanguageValue(root, "Alpha", "Title", -5), "Title two");
    EXPECT_EQ(LanguageHelper::GetLanguageArrayValue(root, "Beta", "Items", 1, 0, false), "b1");
    // An explicit faction wins over the player's.
    EXPECT_EQ(LanguageHelper::GetLanguageValue(root, "Alpha", "Title", 3), std::nullopt);
}

TEST(LanguageHelperText, UnescapeServerTextToNgui)
{
    // The input holds a backslash and n, then two backslashes and n. Each backslash directly
    // before an n joins it to make a line break, so the first of the two backslashes stays: an
    // escaped backslash gets no special treatment.
    EXPECT_EQ(LanguageHelper::UnescapeServerTextToNgui("a\\nb\\\\n"), "a\nb\\\n");
    // A real line break, the pair for a tab and a lone backslash at the end pass through
    // unchanged.
    EXPECT_EQ(LanguageHelper::UnescapeServerTextToNgui("line\nstays\\t\\"), "line\nstays\\t\\");
    EXPECT_EQ(LanguageHelper::UnescapeServerTextToNgui(""), "");
}

TEST(LanguageHelperText, AssignReplaces)
{
    std::map<int, std::string> dic;
    LanguageHelper::Assign(dic, 1, "one");
    // The key is already present, so a plain insert would have kept "one".
    LanguageHelper::Assign(dic, 1, std::string("uno"));
    EXPECT_EQ(dic.at(1), "uno");
    EXPECT_EQ(dic.size(), 1u);
}
}  // namespace
