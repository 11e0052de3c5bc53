/*
 * Exercises the start-up texts that LanguageDefaults keeps in static members, then the building of
 * large lists ahead of their first use. Init takes a JSON document and a language code; the code
 * decides whether the document is parsed at all. The tests compare object identity as well as
 * texts, to tell a rebuild from a reuse. The first test needs the state before any Init.
 */
#include <gtest/gtest.h>

#include <string>

#include "localization/LanguageDefaults.h"
#include "localization/LanguageInitializer.h"
#include "localization/texts/Language.h"
#include "localization/texts/XAdvisor.h"
#include "localization/texts/XItems.h"
#include "support/LogCapture.h"

namespace
{
TEST(LanguageDefaults, EachCodeReplacesDocumentAndGroupsTogether)
{
    EXPECT_EQ(LanguageDefaults::Common->GameError(), std::nullopt);
    LanguageDefaults::Init(R"({"id8": "Game error", "id16653": "VK"})", "en");
    EXPECT_EQ(LanguageDefaults::currentLang, "en");
    EXPECT_EQ(LanguageDefaults::Common->GameError(), "Game error");
    EXPECT_EQ(LanguageDefaults::Community->InContact(), "VK");
    // The document has no id24, so the text is absent rather than empty.
    EXPECT_EQ(LanguageDefaults::Common->Restart(), std::nullopt);

    auto json = LanguageDefaults::Json;
    auto common = LanguageDefaults::Common;
    auto download = LanguageDefaults::DownloadSize;
    // The same code again: nothing is parsed, even for another text.
    LanguageDefaults::Init(R"({"id8": "Other"})", "en");
    EXPECT_EQ(LanguageDefaults::Json, json);
    EXPECT_EQ(LanguageDefaults::Common, common);
    EXPECT_EQ(LanguageDefaults::Common->GameError(), "Game error");

    LanguageDefaults::Init(R"({"id8": "Spielfehler"})", "de");
    EXPECT_EQ(LanguageDefaults::currentLang, "de");
    EXPECT_NE(LanguageDefaults::Json, json);
    EXPECT_NE(LanguageDefaults::Common, common);
    EXPECT_NE(LanguageDefaults::DownloadSize, download);
    EXPECT_EQ(LanguageDefaults::Common->GameError(), "Spielfehler");
}

TEST(LanguageDefaults, ABrokenDocumentTakesTheCodeAndKeepsTheTexts)
{
    TestSupport::LogCapture log;
    LanguageDefaults::Init(R"({"id24": "Restart"})", "en");
    // The quotation after "Neu" is not closed, so parsing fails. The code still moves to "de"
    // while the text from the "en" document stays readable.
    LanguageDefaults::Init(R"({"id24": "Neu)", "de");
    EXPECT_EQ(LanguageDefaults::currentLang, "de");
    EXPECT_EQ(LanguageDefaults::Common->Restart(), "Restart");
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "LanguageDefaults:"));
}

TEST(LanguageDefaults, LargeListsBuiltAheadAreFoundCached)
{
    // Safe before any file: the groups stand over an empty document.
    LanguageInitializer::PreCacheLanguageNotImportantLargeNodes();
    ASSERT_TRUE(Language::initialize(R"({"id14922": "Skill"})"));
    LanguageInitializer::PreCacheLanguageNotImportantLargeNodes();
    const TextList skills = Language::Advisor->Skills_Name();
    const TextList items = Language::Items->Name();
    LanguageInitializer::PreCacheLanguageNotImportantLargeNodes();
    // SameList tells the cached list from a rebuilt one with equal texts.
    EXPECT_TRUE(Language::Advisor->Skills_Name().SameList(skills));
    EXPECT_TRUE(Language::Items->Name().SameList(items));
    // The document fills one entry only; the length does not depend on how many keys it holds.
    EXPECT_EQ(skills.Count(), 377);
    EXPECT_EQ(skills[0], "Skill");
}
}  // namespace
