/*
 * Tests how a language is chosen, loaded and announced, from the stored preference up to a restart
 * of the game in another language. Choose stores a code, Init starts the load, a worker parses the
 * file, and frames run by the driver bring the callback and the LanguageChanged event to the main
 * thread. Tests therefore pump frames until a condition holds instead of expecting results right
 * after Init. Missing and unusable files are handled differently, and the tests keep the two cases
 * apart. The later fixture adds the scene objects that a full start-up needs.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/CoreBase.h"
#include "app/Game.h"
#include "app/GameLoader.h"
#include "app/ThreadHelper.h"
#include "localization/LanguageDefaults.h"
#include "localization/LanguageHelperLookup.h"
#include "localization/LanguageInitializer.h"
#include "localization/texts/Language.h"
#include "localization/texts/XAchievements.h"
#include "localization/texts/XCommon.h"
#include "localization/texts/XMessage.h"
#include "platform/engine/PreferenceStore.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "support/FrameDriver.h"
#include "support/LogCapture.h"
#include "ui/panels/PanelManager.h"

namespace
{
// The device's language comes from the locale variables, LC_ALL first.
class DeviceLocale
{
public:
    DeviceLocale()
    {
        // The value is copied because a later setenv may invalidate the pointer that getenv
        // returned.
        if (const char* value = std::getenv("LC_ALL"))
            _saved = value;
    }
    // Puts the variable back as it was, removing it when it was not set before, since an empty
    // LC_ALL is not the same state as a missing one.
    ~DeviceLocale()
    {
        if (_saved)
            setenv("LC_ALL", _saved->c_str(), 1);
        else
            unsetenv("LC_ALL");
    }
    void Set(const char* locale) { setenv("LC_ALL", locale, 1); }

private:
    std::optional<std::string> _saved;
};

// Stores the preference only. Nothing is loaded until Init or a game start reads it.
void Choose(const std::string& code)
{
    Engine::PreferenceStore::SetString(LanguageInitializer::LanguagePreferenceKey, code);
}

// Runs frames until the condition holds: worker jobs take real time, which frames of the manual
// clock do not, so this bounds the wait in real time instead of in frames.
bool RunUntilDone(TestSupport::FrameDriver& driver, const std::function<bool()>& condition)
{
    // The steady clock is used because a change of the system time must not shorten or lengthen
    // the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
        {
            // Records the failure without leaving the function; the caller's ASSERT on the
            // returned false ends the test.
            ADD_FAILURE() << "condition still false after 20 s";
            return false;
        }
        driver.RunFrames(1);
        // Offers the processor to the workers, whose progress the loop is waiting for.
        std::this_thread::yield();
    }
    return true;
}

// Counts log entries, not occurrences: an entry that holds the fragment twice counts once.
int Count(const TestSupport::LogCapture& log, const std::string& fragment)
{
    int count = 0;
    for (const auto& entry : log.Entries())
        count += entry.message.find(fragment) != std::string::npos ? 1 : 0;
    return count;
}

class LanguageInitializerTest : public ::testing::Test
{
protected:
    LanguageInitializerTest()
    {
        Engine::Resources::SetRoot(std::string(NORVEKS_FIXTURES) + "/resources");
        // Counts announcements, so that a test can tell one load from two and notice a load that
        // was not announced.
        LanguageInitializer::LanguageChanged.Add([this] { ++changes; });
    }

    // A file of the data folder's content, read before the packaged content.
    void WriteContent(const std::string& code, const std::string& text)
    {
        const auto folder = driver.DataPath() / "content" / "localization";
        std::filesystem::create_directories(folder);
        // The temporary stream is closed at the end of this statement, so the content is on disk
        // before a load can look for it. Binary mode keeps the bytes as given.
        std::ofstream(folder / code, std::ios::binary) << text;
    }

    // Runs frames until the callback of an Init has come.
    void Load(const std::string& code)
    {
        // The code has to be stored before Init, which takes no code itself. A failed ASSERT in
        // here leaves only this helper, and the calling test goes on.
        Choose(code);
        bool done = false;
        LanguageInitializer::Init([&done] { done = true; });
        ASSERT_TRUE(RunUntilDone(driver, [&done] { return done; }));
    }

    TestSupport::FrameDriver driver;
    TestSupport::LogCapture log;
    int changes = 0;
};

TEST(LanguageChoice, StoredChoiceElseDeviceLanguageLimitedToTheKnownCodes)
{
    DeviceLocale locale;
    struct Case
    {
        const char* stored;
        const char* device;
        const char* wanted;
    };
    // A stored code wins over the device, even when it is unknown: "FR" and "xx" give "en", not
    // the device's "de". Matching is exact in case. With nothing stored the device decides, and
    // Spanish has the code "sp" here, not "es".
    for (const Case& c : {Case{"", "de_DE.UTF-8", "de"}, Case{"", "zh_CN", "en"}, Case{"", "uk_UA", "en"},
                          Case{"", "C", "en"}, Case{"", "es_ES", "sp"}, Case{"fr", "de_DE", "fr"},
                          Case{"FR", "de_DE", "en"}, Case{"xx", "de_DE", "en"}})
    {
        // Clears the choice of the previous row, so that rows with an empty stored value really
        // run without a preference.
        Engine::PreferenceStore::DeleteAll();
        if (*c.stored)
            Choose(c.stored);
        locale.Set(c.device);
        EXPECT_EQ(LanguageInitializer::GetLanguage(), c.wanted) << c.stored << " " << c.device;
    }
    // Nothing stores the code chosen that way.
    EXPECT_EQ(Engine::PreferenceStore::GetString("Lang"), "xx");
}

TEST(LanguageChoice, DeviceLanguageCodes)
{
    DeviceLocale locale;
    struct Case
    {
        const char* device;
        const char* code;
    };
    // This mapping is wider than the set of codes GetLanguage accepts: "uk_UA" gives "uk" here,
    // while GetLanguage turns the same device into "en". Several codes differ from the locale's
    // own, such as "iw", "by" and "jp". Languages without an entry give "en".
    for (const Case& c : {Case{"af_ZA", "af"}, Case{"he_IL", "iw"}, Case{"be_BY", "by"}, Case{"uk_UA", "uk"},
                          Case{"vi_VN", "vi"}, Case{"ja_JP", "jp"}, Case{"zh_TW", "en"}, Case{"hi_IN", "en"},
                          Case{"C", "en"}})
    {
        locale.Set(c.device);
        EXPECT_EQ(LanguageInitializer::systemLanguage(), c.code) << c.device;
    }
}

TEST_F(LanguageInitializerTest, DisplayTablesAndThePaymentLocale)
{
    // The display names come from the language file, so one must be in before they are asked for.
    Load("en");
    EXPECT_EQ(LanguageInitializer::getLanguageName("de"), "German");
    EXPECT_EQ(LanguageInitializer::getLanguageName(""), "English");
    // A code without an entry comes back unchanged. That differs from a known code whose text is
    // missing, which gives "".
    EXPECT_EQ(LanguageInitializer::getLanguageName("es"), "es");
    EXPECT_EQ(LanguageInitializer::getLanguageName("fr"), "");  // the file lacks the key
    EXPECT_EQ(LanguageInitializer::getLanguageIcons("en"), "UK");
    EXPECT_EQ(LanguageInitializer::getLanguageIcons("zh-cht"), "CH");
    EXPECT_EQ(LanguageInitializer::getLanguageIcons(""), "");
    EXPECT_EQ(LanguageInitializer::getLanguageIcons("ja"), "ja");
    EXPECT_EQ(LanguageInitializer::GetCountryByLanguage(""), "US");
    EXPECT_EQ(LanguageInitializer::GetCountryByLanguage("ja"), "JP");
    EXPECT_EQ(LanguageInitializer::GetCountryByLanguage("zz"), "zz");
    // The conversion expects the game's own codes: "sp" becomes "es", but "es" is not one of them
    // and falls to "en".
    EXPECT_EQ(LanguageInitializer::ConvertLangForPP("es"), "en");

    // Joins the converted language and its country. For "kr" the conversion gives "ko", whose
    // country is "KR", hence "ko-KR"; "de" converts to "en" and ends as "en-US".
    auto paymentLocale = []
    {
        const std::string converted = LanguageInitializer::GetConvertedLangForPP();
        return converted + "-" + LanguageInitializer::GetCountryByLanguage(converted);
    };
    struct Case
    {
        const char* lang;
        const char* locale;
        bool eastern;
    };
    for (const Case& c : {Case{"kr", "ko-KR", true}, Case{"de", "en-US", false}, Case{"jp", "ja-JP", true},
                          Case{"sp", "es-ES", false}, Case{"tr", "en-US", true}, Case{"pt", "en-US", false}})
    {
        // Set directly, without a load, because the conversion and IsEastern depend on the current
        // code and not on the texts.
        LanguageInitializer::currentLang = c.lang;
        EXPECT_EQ(paymentLocale(), c.locale) << c.lang;
        EXPECT_EQ(LanguageInitializer::IsEastern(), c.eastern) << c.lang;
    }
}

TEST_F(LanguageInitializerTest, TheFileIsParsedOnAWorkerAndAnnouncedOnTheMainThread)
{
    Choose("en");
    bool called = false;
    LanguageInitializer::Init([&called] { called = true; });
    // Even with the file at hand, the callback waits for later frames, and the current code stays
    // empty until the load is complete.
    EXPECT_FALSE(called);
    EXPECT_EQ(LanguageInitializer::currentLang, "");
    ASSERT_TRUE(RunUntilDone(driver, [&called] { return called; }));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(LanguageInitializer::currentLang, "en");
    EXPECT_EQ(Language::Common->Close(), "Close");

    // Already in: the callback runs within the call, and nothing is announced.
    called = false;
    LanguageInitializer::Init([&called] { called = true; });
    EXPECT_TRUE(called);
    // Extra frames give a wrongly queued announcement the chance to arrive before the count is
    // checked.
    driver.RunFrames(3);
    EXPECT_EQ(changes, 1);
}

TEST_F(LanguageInitializerTest, TheDataFolderComesBeforeThePackagedContent)
{
    // The packaged "en" file says "Close", so this different text shows which of the two sources
    // was read.
    WriteContent("en", R"({"id1995": "Close it"})");
    Load("en");
    EXPECT_EQ(Language::Common->Close(), "Close it");
}

TEST_F(LanguageInitializerTest, AMissingFileIsRememberedUntilTheFailuresAreForgotten)
{
    Choose("kr");
    bool called = false;
    LanguageInitializer::Init([&called] { called = true; });
    driver.RunFrames(5);
    // With no file at all the callback stays out and nothing is announced, unlike the unusable
    // files tested below. Callers have to ask IsLanguageFileMissing to learn of it.
    EXPECT_FALSE(called);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(LanguageInitializer::currentLang, "");
    EXPECT_TRUE(LanguageInitializer::IsLanguageFileMissing());
    EXPECT_EQ(Count(log, "no language file \"localization/kr.bundle\""), 1);

    // Not fetched again in a loop.
    LanguageInitializer::Init();
    LanguageInitializer::Init();
    driver.RunFrames(2);
    EXPECT_EQ(Count(log, "no language file"), 1);

    LanguageInitializer::ForgetFailures();
    EXPECT_FALSE(LanguageInitializer::IsLanguageFileMissing());
    // With the failure forgotten the same code is tried again, which the second log entry proves.
    LanguageInitializer::Init();
    driver.RunFrames(2);
    EXPECT_EQ(Count(log, "no language file"), 2);
}

TEST_F(LanguageInitializerTest, AnUnusableFileKeepsTheTextsAndStillCallsBack)
{
    Load("en");
    for (const char* code : {"de", "fr", "it", "tr"})
    {
        // Drops the error of the previous code, which would otherwise satisfy the wait for this
        // one's.
        log.Clear();
        const int before = changes;
        Load(code);
        // The load counts as finished and is announced, although the code and the texts in place
        // remain those of "en".
        EXPECT_EQ(changes, before + 1) << code;
        EXPECT_EQ(LanguageInitializer::currentLang, "en") << code;
        EXPECT_EQ(Language::Common->Close(), "Close") << code;
        // The error may reach the log after the callback has come, so it is waited for as well.
        EXPECT_TRUE(
            RunUntilDone(driver, [this] { return log.Contains(Engine::LogType::Error, "Thread problem:"); }))
            << code;

        // Remembered: called back at once, not parsed again.
        bool called = false;
        LanguageInitializer::Init([&called] { called = true; });
        EXPECT_TRUE(called);
        driver.RunFrames(3);
        EXPECT_EQ(changes, before + 1) << code;
    }
}

TEST_F(LanguageInitializerTest, ASecondInitDuringTheLoadWaitsForIt)
{
    // An unusable file shows how often it was parsed: each parse logs its failure.
    Choose("de");
    int calls = 0;
    LanguageInitializer::Init([&calls] { ++calls; });
    LanguageInitializer::Init([&calls] { ++calls; });
    ASSERT_TRUE(RunUntilDone(driver, [&calls] { return calls == 2; }));
    // Both callbacks could come while a needless second parse is still running. Waiting for idle
    // workers and then running another second of frames lets its log entry show up before the
    // count.
    ASSERT_TRUE(
        RunUntilDone(driver, [] { return ThreadObject::IdleWorkerCount() == ThreadObject::WorkerCount(); }));
    driver.RunFor(1.0);
    EXPECT_EQ(Count(log, "Thread problem:"), 1);
    EXPECT_EQ(changes, 1);
}

TEST_F(LanguageInitializerTest, ALoadOfAnotherCodeReplacesTheOneUnderWay)
{
    Choose("en");
    int calls = 0;
    LanguageInitializer::Init([&calls] { ++calls; });
    Choose("ru");
    LanguageInitializer::Init([&calls] { ++calls; });
    // The callback given for "en" is not lost: it is called too, once "ru" is in.
    ASSERT_TRUE(RunUntilDone(driver, [&calls] { return calls == 2; }));
    // Leaves time for the replaced load to report, which would raise the count to 2 or put "en" in
    // place.
    driver.RunFrames(3);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(LanguageInitializer::currentLang, "ru");
    EXPECT_EQ(Language::Common->Close(), "Закрыть");
}

TEST_F(LanguageInitializerTest, TheFactionListCacheIsEmptiedWhenTheLanguageChanges)
{
    // A stand-alone entry under a made-up key is enough, as the whole cache has to go: its lists
    // hold texts of the old language.
    LanguageHelper::LangObjectsCache()["Common:List_1"] = TextList();
    Load("en");
    EXPECT_TRUE(LanguageHelper::LangObjectsCache().empty());
}

TEST_F(LanguageInitializerTest, TheWarningsAreBuiltOnTheWorkerFromTheNewFile)
{
    Load("en");
    const TextList warnings = Language::Message->Warnings();
    EXPECT_EQ(warnings.Count(), 392);
    // The order of the entries matters, since callers pick a warning by its index.
    EXPECT_EQ(warnings[0], "Not enough gold");
    EXPECT_EQ(warnings[1], "Not enough food");
}

TEST_F(LanguageInitializerTest, StartUpTextsFallBackToEnglish)
{
    Choose("de");
    // The host for routines must be set up before Instance is used.
    ThreadHelper::Init();
    auto* host = ThreadHelper::Instance();
    bool ended = false;
    host->StartRoutine(
        [&ended]() -> Engine::Routine
        {
            // InitDefaults is itself a routine, so it needs a host to run on, and the flag is set
            // only after it has finished completely.
            co_await Engine::Run(LanguageInitializer::InitDefaults());
            ended = true;
        });
    ASSERT_TRUE(RunUntilDone(driver, [&ended] { return ended; }));
    // The code in place names the texts really used, "en", and not the "de" that was chosen.
    EXPECT_EQ(LanguageDefaults::currentLang, "en");
    EXPECT_EQ(LanguageDefaults::Common->GameError(), "Game error");
    // The start-up document holds only a few texts; one outside it is absent even though the full
    // language file has it.
    EXPECT_EQ(LanguageDefaults::Common->Close(), std::nullopt);
}

TEST_F(LanguageInitializerTest, StartUpTextsOfTheCodeInPlaceAreNotParsedAgain)
{
    // Runs InitDefaults to its end, so that the three passes below follow one another without
    // overlap.
    auto run = [this]
    {
        bool ended = false;
        ThreadHelper::Init();
        ThreadHelper::Instance()->StartRoutine(
            [&ended]() -> Engine::Routine
            {
                co_await Engine::Run(LanguageInitializer::InitDefaults());
                ended = true;
            });
        EXPECT_TRUE(RunUntilDone(driver, [&ended] { return ended; }));
    };
    Choose("ru");
    run();
    EXPECT_EQ(LanguageDefaults::Common->Restart(), "Перезапуск");
    // Keeping the group object allows an identity check, as equal texts would not show whether a
    // second parse took place.
    auto group = LanguageDefaults::Common;
    run();
    EXPECT_EQ(LanguageDefaults::Common, group);

    // A broken document: its code is taken, the texts stay, and the failure is logged.
    Choose("fr");
    run();
    // A document that exists but is broken does not lead to the English fallback, in contrast to a
    // code that has no document.
    EXPECT_EQ(LanguageDefaults::currentLang, "fr");
    EXPECT_EQ(LanguageDefaults::Common->Restart(), "Перезапуск");
    EXPECT_TRUE(
        RunUntilDone(driver, [this] { return log.Contains(Engine::LogType::Error, "Start-up texts:"); }));
}

// Adds the scene a whole game start works in: the Core that begins it, the Game, and the
// PanelManager that records the errors shown.
class StartUpTest : public LanguageInitializerTest
{
protected:
    // The base constructor has already run here, so the frame driver and the resource root are in
    // place before any component is created.
    StartUpTest()
    {
        auto* object = Engine::SceneObject::Create("Core");
        root = object->AddComponent<Core>();
        object->AddComponent<Game>();
        Engine::SceneObject::Create("PanelManager")->AddComponent<PanelManager>();
    }

    CoreBase* root = nullptr;
};

TEST_F(StartUpTest, AMissingLanguageFileEndsTheStartUpWithTheConnectionError)
{
    Choose("kr");
    root->BeginGame();
    ASSERT_TRUE(RunUntilDone(driver, [] { return !PanelManager::Instance()->ShownErrors().empty(); }));
    const auto& error = PanelManager::Instance()->ShownErrors().front();
    // The start-up texts speak English, the fallback, as the application has none for "kr".
    EXPECT_EQ(error.caption, "Connection error");
    EXPECT_EQ(error.text, "Check the connection.\n\nRestart the game.");
    EXPECT_EQ(error.errorCode, "Failed to load resources");
    EXPECT_EQ(error.additionalMessage, "File: 'localization/kr.bundle'.");
    // Create is used here to reach the loader of the start under way; the failed load must not
    // count as loaded.
    EXPECT_FALSE(GameLoader::Create()->LanguageLoaded());
}

TEST_F(StartUpTest, TheConnectionErrorSpeaksTheLanguageFileOnceOneIsIn)
{
    Load("en");
    Game::Current()->ConnectionError("code", "message");
    // The newest error is the one just raised.
    const auto& error = PanelManager::Instance()->ShownErrors().back();
    EXPECT_EQ(error.caption, "Connection error");
    // The wording differs from the start-up version, "Check the connection.", which shows that the
    // loaded language file takes precedence over the start-up texts.
    EXPECT_EQ(error.text, "No connection.\n\nTry again later.");
}

TEST_F(StartUpTest, ChangingTheLanguageBeginsTheGameAgainInIt)
{
    Choose("en");
    root->BeginGame();
    ASSERT_TRUE(RunUntilDone(driver, [] { return GameLoader::Create()->LanguageLoaded(); }));
    EXPECT_EQ(LanguageDefaults::currentLang, "en");
    EXPECT_EQ(changes, 1);

    int localeChanges = 0;
    LanguageInitializer::LocaleChanged.Add([&localeChanges] { ++localeChanges; });
    LanguageInitializer::ChangeLanguage("ru");
    // The preference, the LocaleChanged event and the reset of the loader are checked before any
    // frame runs, so ChangeLanguage has to do all three within the call.
    EXPECT_EQ(Engine::PreferenceStore::GetString("Lang"), "ru");
    EXPECT_EQ(localeChanges, 1);
    EXPECT_FALSE(GameLoader::Create()->LanguageLoaded());
    ASSERT_TRUE(RunUntilDone(driver, [] { return GameLoader::Create()->LanguageLoaded(); }));
    EXPECT_EQ(LanguageDefaults::currentLang, "ru");
    EXPECT_EQ(LanguageInitializer::currentLang, "ru");
    EXPECT_EQ(Language::Common->Close(), "Закрыть");
    // One announcement for "en" and one for "ru": the restart loads the new language just once.
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(PanelManager::Instance()->ShownErrors().empty());
}

// The main thread goes on reading texts while a large file is parsed on the worker; meant for
// the thread sanitizer build.
TEST_F(LanguageInitializerTest, MainThreadReadsDuringTheWorkerParse)
{
    Load("en");
    std::string big = "{";
    for (int key = 0; key < 60000; ++key)
        big += "\"id" + std::to_string(key) + "\": \"text " + std::to_string(key) + "\",";
    // id1995 already occurs among the generated keys. The later duplicate wins, so the final text
    // is "Closed" and not "text 1995".
    big += "\"id1995\": \"Closed\"}";
    WriteContent("ru", big);

    Choose("ru");
    bool done = false;
    LanguageInitializer::Init([&done] { done = true; });
    int reads = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // A loop of its own instead of RunUntilDone, because texts have to be read between the frames.
    // The callback comes during RunFrames, and the condition is tested before the next read, so
    // each read in the loop still expects the old language.
    while (!done && std::chrono::steady_clock::now() < deadline)
    {
        EXPECT_EQ(Language::Common->Close(), "Close");
        EXPECT_EQ(Language::Message->Warnings()[0], "Not enough gold");
        EXPECT_EQ(LanguageHelper::GetLocalizationText("Achievements", "Achievements_Name", 0), "Beginner");
        ++reads;
        driver.RunFrames(1);
    }
    ASSERT_TRUE(done);
    // More than one pass shows that reads really took place while the load was under way.
    EXPECT_GT(reads, 1);
    EXPECT_EQ(Language::Common->Close(), "Closed");
    // The first warning is read from id267, which the generated document fills with "text 267".
    EXPECT_EQ(Language::Message->Warnings()[0], "text 267");
}
}  // namespace
