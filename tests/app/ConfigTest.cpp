/*
 * Tests that a configuration parsed from JSON gives typed values, falls back to defaults, and
 * builds addresses and lists from its sections. Most tests compare the shared fixture file with a
 * small JSON text written in place, often the empty object. A Config hands out section records on
 * request, creating and keeping a default record for a section that is absent, so repeated reads
 * see one object. The installed instance is static state: a provisional one answers until
 * SetInstance replaces it. The address tests fill templates from the configuration, from arguments
 * or from the start parameters.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "app/CoreBase.h"
#include "app/Parameters.h"
#include "app/config/AlternativeUsaBillingFeatureConfig.h"
#include "app/config/AnalyticConfig.h"
#include "app/config/AttributionConfig.h"
#include "app/config/BankConfig.h"
#include "app/config/ChatConfig.h"
#include "app/config/CompetitionCityReturnFixConfig.h"
#include "app/config/CompetitionsConfig.h"
#include "app/config/Config.h"
#include "app/config/GPPConfig.h"
#include "app/config/IdmsConfig.h"
#include "app/config/MapsConfig.h"
#include "app/config/QuorvelIdConfig.h"
#include "app/config/RatingsConfig.h"
#include "app/config/ServerHacksConfig.h"
#include "app/config/TexasLawFeature.h"
#include "app/config/TranslateChat.h"
#include "app/config/TutorialConfig.h"
#include "app/config/UI30FPSConfig.h"
#include "net/JSON.h"
#include "net/JSONClass.h"
#include "platform/engine/SceneObject.h"
#include "support/FrameDriver.h"
#include "support/LogCapture.h"

namespace
{
using Configs::Config;
using DictionaryInfo::KingdomSkinType;
using ServerBuffers::KingdomLocationsUpdateVariants;

// The path starts from this source file, so the working directory does not matter. A file that
// cannot be opened is reported with EXPECT, because ASSERT cannot be used in a function that
// returns a value; the caller then gets empty text.
std::string ReadFixture(const std::string& name)
{
    const auto path = std::filesystem::path(__FILE__).parent_path() / "../fixtures/config" / name;
    std::ifstream file(path, std::ios::binary);
    EXPECT_TRUE(file) << path;
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Builds a separate configuration on each call without installing it, so Config::Instance() is not
// affected by it.
std::shared_ptr<Config> Parse(std::string_view text)
{
    return Data::Make<Config>(SimpleJson::JSON::Parse(text));
}

std::shared_ptr<Config> Fixture()
{
    return Parse(ReadFixture("config.json"));
}

// Each value read from the full fixture and from an empty configuration.
TEST(ConfigTest, ValuesFromTheFileAndDefaultsWhenAbsent)
{
    // One row reads one value from both configurations. Reading as double lets flags, counts and
    // fractions share a table: true becomes 1, and 32-bit integers stay exact.
    struct Case
    {
        const char* what;
        std::function<double(const Config&)> read;
        double inFile;
        double absent;
    };
    const Case cases[] = {
        {"preloader", [](const Config& c) { return c.PreloaderIndex(); }, 3, 0},
        {"isFirstThrone20", [](const Config& c) { return c.IsFirstThrone20(); }, 1, 0},
        {"maxSectorsRequests", [](const Config& c) { return c.Maps()->MaxSectorsRequestsCount(); }, 4, 2},
        {"worldLocationKeepSeconds", [](const Config& c) { return c.Maps()->WorldLocationKeepSeconds(); }, 45,
         30},
        {"kingdom statistics seconds",
         [](const Config& c) { return c.Maps()->KingdomStatisticValidSeconds(); }, 180, 600},
        {"kingdom map data seconds", [](const Config& c) { return c.Maps()->KingdomMapDataValidSeconds(); },
         420, 600},
        {"continuous march animations",
         [](const Config& c) { return c.Maps()->KingdomMap()->March()->ContinuousMarchAnimationsEnabled(); },
         0, 1},
        {"jump time factor",
         [](const Config& c)
         { return c.Maps()->KingdomMap()->March()->ContinuousMarchAnimationJumpTimeFactor().value_or(-1); },
         0.5, -1},
        {"mead attack action time",
         [](const Config& c) { return c.Maps()->MeadMap()->AttackMarchActionTime(); }, 3.5, 2},
        {"mead spy action time", [](const Config& c) { return c.Maps()->MeadMap()->SpyMarchActionTime(); }, 2,
         2},
        {"v480", [](const Config& c) { return c.ServerHacks()->IsSupportV480(); }, 0, 1},
        {"UI30FPS", [](const Config& c) { return c.UI30FPSConfig()->Enabled(); }, 1, 0},
        {"analytics disabled", [](const Config& c) { return c.Analytic()->Disabled(); }, 1, 0},
        {"mail workflow", [](const Config& c) { return c.Analytic()->MailWorkflow(); }, 0, 1},
        {"load errors to crash reports",
         [](const Config& c) { return c.Analytic()->SendLoadErrorsToCrashReports(); }, 1, 1},
        {"attribution enabled", [](const Config& c) { return c.AttributionConfig()->Enabled(); }, 0, 1},
        {"texas rule on this platform",
         [](const Config& c) { return c.TexasLawFeature()->EnabledForCurrentPlatform(); }, 1, 0},
        {"default offer count", [](const Config& c) { return c.Bank()->DefaultOfferCreateCount(); }, 5, 3},
        {"bank v3", [](const Config& c) { return c.Bank()->BankV3Enabled(); }, 1, 0},
        {"sort enabled", [](const Config& c) { return c.Idms()->Enable(); }, 1, 1},
        {"sort wait", [](const Config& c) { return c.Idms()->SortingWaitTimeout(); }, 750, 1000},
        {"sort web timeout", [](const Config& c) { return c.Idms()->WebRequestTimeout(); }, 2000, 2000},
        {"own rating cache seconds",
         [](const Config& c) { return c.RatingsConfig()->SelfCacheKeepSeconds(); }, 120, 600},
        {"join-alliance counter",
         [](const Config& c) { return c.Tutorial()->OnboardingMaxJoinAllianceCounter(); }, 5, 3},
        {"join-alliance timeout",
         [](const Config& c) { return c.Tutorial()->OnboardingJoinAllianceTimeoutSeconds(); }, 86400, 86400},
        {"return fix", [](const Config& c) { return c.CompetitionCityReturnFix()->Enabled(); }, 1, 0},
        {"return fix delay", [](const Config& c) { return c.CompetitionCityReturnFix()->CheckCityDelay(); },
         10800, 10800},
        {"mead result wait",
         [](const Config& c) { return c.CompetitionsConfig()->MeadEndBattleWaitResultTimeoutSeconds(); }, 5,
         5},
        {"fair jackpot delay",
         [](const Config& c) { return c.CompetitionsConfig()->FairJackpotRequestDelaySeconds(); }, 60, 60},
        {"custom checkout flow",
         [](const Config& c) { return c.AlternativeUsaBillingFeatureConfig()->CustomFlowEnabled(); }, 1, 0},
        {"checkout on this platform",
         [](const Config& c) { return c.AlternativeUsaBillingFeatureConfig()->EnabledOnCurrentPlatform(); },
         1, 0},
        {"checkout timeout 0 reads as the default",
         [](const Config& c) { return c.AlternativeUsaBillingFeatureConfig()->CheckoutTimeout(); }, 15000,
         15000},
    };
    const auto file = Fixture();
    // Both configurations serve all rows. Reading a section stores its default record into the
    // empty one, so later rows also show that such stored records still read as defaults.
    const auto empty = Parse("{}");
    for (const Case& c : cases)
    {
        EXPECT_DOUBLE_EQ(c.read(*file), c.inFile) << c.what;
        EXPECT_DOUBLE_EQ(c.read(*empty), c.absent) << c.what << " (absent)";
    }
    // Lists do not fit the table of numbers. An absent list of broken profiles is an empty list
    // and not null, so it can be used without a check.
    EXPECT_EQ(file->BrokenProfiles()->size(), 2u);
    EXPECT_TRUE(empty->BrokenProfiles()->empty());
    EXPECT_EQ(file->Bank()->GetApiEndpoint(), "https://offers.example.test");
    EXPECT_EQ(empty->Bank()->GetApiEndpoint(), "");
}

TEST(ConfigTest, ProvisionalInstanceUntilOneIsInstalled)
{
    // Asking for the instance creates a provisional configuration and keeps it, but does not count
    // as loading. Code that must know whether real values have arrived has to look at Loaded, not
    // at whether an instance exists.
    EXPECT_FALSE(Config::Loaded);
    const auto provisional = Config::Instance();
    EXPECT_EQ(Config::Instance(), provisional);
    EXPECT_EQ(provisional->Maps()->MaxSectorsRequestsCount(), 2);
    EXPECT_TRUE(provisional->BrokenProfiles()->empty());
    EXPECT_FALSE(Config::Loaded);

    // Taken before the replacement, to show below that installing a configuration does not change
    // records already handed out. A holder that wants new values has to ask the instance again.
    const auto held = provisional->Maps();
    TestSupport::FrameDriver driver;
    // The component is created once and asked twice. Its frame rate goes from 60 to 30 when the
    // fixture is installed, so it needs no new start to follow the configuration.
    const auto* parameters = Engine::SceneObject::Create("Core")->AddComponent<Parameters>();
    EXPECT_EQ(parameters->UIFramerate(), 60);
    Config::SetInstance(Fixture());
    EXPECT_EQ(parameters->UIFramerate(), 30) << "the file enables UI30FPS";
    EXPECT_TRUE(Config::Loaded);
    EXPECT_EQ(Config::Instance()->Maps()->MaxSectorsRequestsCount(), 4);
    // A section taken from the provisional configuration keeps its defaults.
    EXPECT_EQ(held->MaxSectorsRequestsCount(), 2);

    TestSupport::LogCapture log;
    // A null configuration is refused with an error and the installed one stays, which the 4 from
    // the fixture shows; the provisional one would give 2.
    Config::SetInstance(nullptr);
    EXPECT_TRUE(log.HasErrors());
    EXPECT_EQ(Config::Instance()->Maps()->MaxSectorsRequestsCount(), 4);
}

TEST(ConfigTest, AbsentSectionIsOneRecordStoredIntoTheRoot)
{
    // Only the bank section is absent here, so the text below shows what reading it adds to the
    // root.
    const auto config = Parse(R"({"maps": {"maxSectorsRequests": 9}})");
    const auto first = config->Bank();
    EXPECT_EQ(config->Bank(), first);
    // The added record is empty: defaults are worked out on reading and are not written into the
    // data. The present section keeps its place and its value.
    EXPECT_EQ(config->GetData(), R"({"maps":{"maxSectorsRequests":9},"bank":{}})");
    // Present sections are cached as well; the nested section is a default of its own.
    EXPECT_EQ(config->Maps(), config->Maps());
    EXPECT_EQ(config->Maps()->MaxSectorsRequestsCount(), 9);
    EXPECT_EQ(config->Maps()->KingdomMap(), config->Maps()->KingdomMap());
    EXPECT_EQ(config->Maps()->KingdomMap()->GetLocationUpdateDelayMilliseconds(KingdomSkinType::Penalty), 0);
}

TEST(ConfigTest, WronglyTypedValuesReadAsTheJsonModelConvertsThem)
{
    // Each entry has a type other than the one its reader expects: text for numbers, a number and
    // a list for sections, text and a number for lists.
    const auto config = Parse(R"({
        "maps": {"maxSectorsRequests": "7", "worldLocationKeepSeconds": "soon", "kingdomMap": 5},
        "bank": [1, 2],
        "server": {"ignoreToSend": "act.gch"},
        "analytic": {"firebase": {"loadTrackSteps": 12}}
    })");
    EXPECT_EQ(config->Maps()->MaxSectorsRequestsCount(), 7);
    // The default of 30 stands for an absent key only. Text that is no number converts to 0, while
    // "7" above converts to 7.
    EXPECT_EQ(config->Maps()->WorldLocationKeepSeconds(), 0) << "present but not a number";
    // A section that is not an object reads as defaults, and stays one record.
    const auto kingdomMap = config->Maps()->KingdomMap();
    EXPECT_EQ(config->Maps()->KingdomMap(), kingdomMap);
    // The number 5 stands where an object belongs, yet the sections nested below it can still be
    // reached and give their defaults.
    EXPECT_EQ(kingdomMap->March()->IsFightingWorkExclusivelyEnabled(), true);
    EXPECT_EQ(config->Bank(), config->Bank());
    EXPECT_EQ(config->Bank()->DefaultOfferCreateCount(), 3);
    // Text in place of the list gives no entries, even though it equals the command asked for.
    EXPECT_FALSE(config->ServerHacks()->IsIgnoreToSendCommand("act.gch"));
    // A value that is not a list gives an empty list, whereas an absent key gives null.
    ASSERT_TRUE(config->Analytic()->Cloud()->LoadTrackSteps());
    EXPECT_TRUE(config->Analytic()->Cloud()->LoadTrackSteps()->empty());
}

TEST(ConfigTest, RootThatIsNotAnObjectReadsAsDefaultsAndDoesNotGrow)
{
    TestSupport::LogCapture log;
    // The root is a list and has no place for named sections. The error is logged, and the
    // configuration still works with an object as its root.
    const auto config = Parse("[1]");
    EXPECT_TRUE(log.HasErrors());
    const auto maps = config->Maps();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(config->Maps(), maps);
    // Four reads of the section leave a single entry. If each read added its own record, the root
    // would grow with use.
    EXPECT_EQ(config->GetData(), R"({"maps":{}})");
}

TEST(ConfigTest, IgnoreToSendComparesTheLowerCasedCommandWithExactEntries)
{
    const auto file = Fixture();
    // The reference outlives the pointer it is taken from, so it relies on the configuration in
    // `file` keeping the section record.
    const auto& hacks = *file->ServerHacks();
    EXPECT_TRUE(hacks.IsIgnoreToSendCommand("act.gch"));
    // The command is turned to lower case before the comparison: "Act.GCH" becomes "act.gch" and
    // equals the entry.
    EXPECT_TRUE(hacks.IsIgnoreToSendCommand("Act.GCH"));
    // The entry in capitals can never match.
    EXPECT_FALSE(hacks.IsIgnoreToSendCommand("act.kns2"));
    EXPECT_FALSE(hacks.IsIgnoreToSendCommand("ACT.KNS2"));
    // Equal addresses show that the list is kept between calls and not built again for each
    // command sent.
    EXPECT_EQ(&hacks.IgnoreToSendCommands(), &hacks.IgnoreToSendCommands());

    const auto empty = Parse("{}");
    EXPECT_FALSE(empty->ServerHacks()->IsIgnoreToSendCommand("act.gch"));
    EXPECT_TRUE(empty->ServerHacks()->IgnoreToSendCommands().empty());
}

TEST(ConfigTest, PerSkinKeysOfTheKingdomMap)
{
    const auto file = Fixture();
    const auto kingdomMap = file->Maps()->KingdomMap();
    // Settings are looked up separately for each skin, so the same getter answers Disabled for one
    // and ImportantAndOtherNow for another.
    EXPECT_EQ(kingdomMap->GetLocationsUpdateVariant(KingdomSkinType::Throne),
              KingdomLocationsUpdateVariants::Disabled);
    EXPECT_EQ(kingdomMap->GetLocationsUpdateVariant(KingdomSkinType::Default),
              KingdomLocationsUpdateVariants::ImportantAndOtherNow);
    EXPECT_EQ(kingdomMap->GetLocationUpdateDelayMilliseconds(KingdomSkinType::Penalty), 120);
    EXPECT_FALSE(kingdomMap->IsRequestRespectSubscribedSector(KingdomSkinType::Stronghold));
    EXPECT_TRUE(kingdomMap->IsRequestRespectSubscribedSector(KingdomSkinType::Default));
    EXPECT_DOUBLE_EQ(kingdomMap->GetSubscriptionDelaySeconds(KingdomSkinType::Default), 0.25);
    // Skins do not share a delay: the 0.25 seconds of Default do not carry over to Throne, which
    // reads 0.
    EXPECT_DOUBLE_EQ(kingdomMap->GetSubscriptionDelaySeconds(KingdomSkinType::Throne), 0);
    EXPECT_EQ(kingdomMap->March()->GetEnemyMarchUpdateDelayMilliseconds(KingdomSkinType::Default), 1500);
    // This getter returns an optional, so a caller can tell that no delay is set from a delay of
    // 0. The location update delay above is a plain number and reads 0 when absent.
    EXPECT_EQ(kingdomMap->March()->GetEnemyMarchUpdateDelayMilliseconds(KingdomSkinType::Stronghold),
              std::nullopt);
    // The key joins the prefix, the setting's name and the number of the skin, so Throne ends in
    // 2. Renumbering the skins would make existing configuration files address other skins.
    EXPECT_EQ(Configs::KingdomMapConfig::GetLocationUpdateKey("variant", KingdomSkinType::Throne),
              "locationUpdate_variant_2");
}

TEST(ConfigTest, ChatRoomTimeouts)
{
    using Kind = Configs::ChatConfig::ChatTimeoutType;
    // Without a chat section the map has no entries at all, so a caller cannot count on finding a
    // kind in it.
    EXPECT_TRUE(Parse("{}")->Chat()->GetRoomTimeouts(3).empty());

    const auto chat = Fixture()->Chat();
    // With the section present, both kinds are in the map even when their timeout is 0. The reads
    // with at() below need that, since at() throws for an absent key.
    const std::map<Kind, int32_t> room3 = {{Kind::Messages, 60}, {Kind::SharedMessages, 0}};
    EXPECT_EQ(chat->GetRoomTimeouts(3), room3);
    const std::map<Kind, int32_t> room4 = {{Kind::Messages, 0}, {Kind::SharedMessages, 0}};
    EXPECT_EQ(chat->GetRoomTimeouts(4), room4);
    // Text that cannot be read as a number gives 0, but surrounding blanks are ignored, so room 6
    // still yields 90.
    EXPECT_EQ(chat->GetRoomTimeouts(5).at(Kind::Messages), 0) << "not a number";
    EXPECT_EQ(chat->GetRoomTimeouts(6).at(Kind::Messages), 90) << "blanks around the number";
}

TEST(ConfigTest, PriceIdsAndCheckoutAddress)
{
    const auto billing = Fixture()->AlternativeUsaBillingFeatureConfig();
    // The whole map is compared, so an extra entry would fail too. Identifier 1003 stays in the
    // map with the value 0.
    const std::map<int32_t, int32_t> expected = {{1001, 5}, {1003, 0}};
    EXPECT_EQ(billing->PriceIds(), expected);
    EXPECT_EQ(billing->CheckoutBaseUrl(), "https://pay.example.test");

    // The section exists but holds only a timeout, so the other values come from defaults. A
    // timeout has to be above zero to count: -3 becomes 15000, while 300 below is taken as it is.
    const auto defaults =
        Parse(R"({"alternativeUSABillingFeature": {"timeout": -3}})")->AlternativeUsaBillingFeatureConfig();
    EXPECT_TRUE(defaults->PriceIds().empty());
    EXPECT_EQ(defaults->CheckoutTimeout(), 15000);
    EXPECT_EQ(defaults->CheckoutBaseUrl(), Configs::AlternativeUsaBillingFeatureConfig::FallbackCheckoutUrl);
    EXPECT_EQ(Parse(R"({"alternativeUSABillingFeature": {"timeout": 300}})")
                  ->AlternativeUsaBillingFeatureConfig()
                  ->CheckoutTimeout(),
              300);
}

TEST(ConfigTest, TopUpAddressEncodesSessionValuesAndRejectsBadPlaces)
{
    const auto bank = Fixture()->Bank();
    // Session values are percent-encoded one by one before they are placed. Unencoded, the "&"
    // would start another parameter and the "#" would cut off the rest of the query; the blank
    // becomes %20 and not a plus sign.
    EXPECT_EQ(bank->GetTopUpCenterUrl("h&x=1#f", "en", "s/1 2"),
              "https://shop.example.test/?hash=h%26x%3D1%23f&lang=en&sid=s%2F1%202");

    // Three values fill the places 0 to 2, so {3} is one past the end. The others are a place that
    // is no number, one that is not closed, and a closing brace on its own. Each gives an empty
    // address and an error, not a half-filled address.
    for (const char* pattern :
         {"https://shop/?h={3}", "https://shop/?h={x}", "https://shop/?h={0", "https://shop/}"})
    {
        // The pattern is stored straight into the section record, without passing through JSON
        // text. This works because the second Bank() call returns the record that the first one
        // created.
        const auto config = Data::Make<Config>(std::make_shared<SimpleJson::JSONClass>());
        config->Bank()->SetCached("topUpCenterURL", std::string(pattern));
        TestSupport::LogCapture log;
        EXPECT_EQ(config->Bank()->GetTopUpCenterUrl("hash", "en", "sid"), "") << pattern;
        EXPECT_TRUE(log.HasErrors()) << pattern;
    }
    // Doubled braces stand for single ones, so {{literal}} comes out as {literal} and is not taken
    // as a place to fill.
    const auto braces = Parse(R"({"bank": {"topUpCenterURL": "https://shop/{{literal}}/{0}"}})")->Bank();
    EXPECT_EQ(braces->GetTopUpCenterUrl("h", "en", "s"), "https://shop/{literal}/h");
}

TEST(ConfigTest, RestorePasswordAddress)
{
    const auto id = Fixture()->QuorvelId();
    // The language code goes through a table of corrections. A code without a usable correction is
    // returned unchanged, as is any code when the section is empty.
    EXPECT_EQ(id->GetLang("sp"), "es");
    EXPECT_EQ(id->GetLang("jp"), "jp") << "an empty fix keeps the code";
    // The configuration has a host and a signature for "en", so its own template is used and the
    // second argument is ignored.
    EXPECT_EQ(id->GetRestorePasswordUrl("en", "unused"),
              "https://id.example.test/restore?lang=en&src=android&app=norveks&sig=sig-en");
    // No signature for the language: the start parameter's template, filled the same way.
    EXPECT_EQ(id->GetRestorePasswordUrl("ru", "https://{host}/{lang}?sig={signature}"),
              "https://id.example.test/ru?sig=");
    // No host: the start parameter's template, its host place removed.
    const auto noHost =
        Parse(R"({"quorvelId": {"appId": "a", "url": "https://{host}/x", "signature": {"en": "s"}}})");
    // Here the signature exists and the host does not. That also selects the passed template, yet
    // the configured signature "s" is still filled in.
    EXPECT_EQ(
        noHost->QuorvelId()->GetRestorePasswordUrl("en", "https://fallback{host}/{lang}?sig={signature}"),
        "https://fallback/en?sig=s");
    // A language cannot add a query of its own.
    EXPECT_EQ(id->GetRestorePasswordUrl("en&x=1", "https://f/{lang}"), "https://f/en%26x%3D1");
    // With neither configuration nor template the address is empty. The form with one argument
    // takes its template from the start parameters, which do not exist until the components are
    // added below.
    const auto empty = Parse("{}")->QuorvelId();
    EXPECT_EQ(empty->GetRestorePasswordUrl("en", ""), "");
    EXPECT_EQ(empty->GetRestorePasswordUrl("en"), "") << "no start parameters";
    TestSupport::FrameDriver driver;
    auto* root = Engine::SceneObject::Create("Core");
    root->AddComponent<Parameters>()->QuorvelIdResorePasswordUrl = "https://start/{lang}";
    root->AddComponent<Core>();
    // The same record that gave nothing before now finds the template, so the start parameters are
    // looked up on each call and the earlier empty result is not kept.
    EXPECT_EQ(empty->GetRestorePasswordUrl("de"), "https://start/de");
    EXPECT_EQ(empty->GetLang("en"), "en");
}

TEST(ConfigTest, AnalyticsListsAndNotifications)
{
    const auto file = Fixture();
    // These lists are pointers that can be null, so each is asserted before it is dereferenced; a
    // failure then ends the test without a crash.
    ASSERT_TRUE(file->Analytic()->Quorvel()->PreloaderDisabledSteps());
    EXPECT_EQ(*file->Analytic()->Quorvel()->PreloaderDisabledSteps(), (std::vector<int32_t>{8, 9}));
    ASSERT_TRUE(file->Analytic()->Cloud()->LoadTrackSteps());
    EXPECT_TRUE(file->Analytic()->Cloud()->LoadTrackSteps()->empty()) << "a configured empty list";
    // Null means that nothing was configured, and an empty list means that someone configured no
    // steps. Callers have to keep the two apart.
    EXPECT_EQ(Parse("{}")->Analytic()->Cloud()->LoadTrackSteps(), nullptr) << "no list";

    const auto gpp = file->GPP();
    EXPECT_EQ(*gpp->SupportedCountries(), (std::vector<std::string>{"ALL"}));
    const auto notifications = gpp->Notifications();
    // Asserted because at(0) and at(1) below would throw on a shorter list.
    ASSERT_EQ(notifications->size(), 2u);
    const auto& first = *notifications->at(0);
    EXPECT_TRUE(first.Enabled());
    EXPECT_EQ(first.Delay(), 30);
    EXPECT_EQ(first.Titles()->Get("ru"), "Vernis");
    // For a language without an entry the two forms differ: titles given as an object answer with
    // empty text, texts given as a list answer with no value. Code that picks a fallback has to
    // handle both.
    EXPECT_EQ(first.Titles()->Get("fr"), "") << "an object gives the empty text";
    EXPECT_EQ(first.Texts()->Get("en"), "Your city waits");
    EXPECT_EQ(first.Texts()->Get("de"), "Deine Stadt wartet");
    EXPECT_EQ(first.Texts()->Get("fr"), std::nullopt) << "a list without a match gives none";
    // A notification without titles has a null pointer here, so Titles() needs a check before Get
    // is called on it.
    EXPECT_EQ(notifications->at(1)->Titles(), nullptr);
}

TEST(ConfigTest, TranslateChatBounds)
{
    const auto translate = Fixture()->TranslateChat();
    // The section only supplies the limits, and the comparison is up to the caller. Both limits
    // are exclusive: 999 passes and 1000 does not, so MaxID is 1000 and is itself outside.
    auto shows = [&](int32_t player)
    {
        return translate->Enabled() && translate->MinID() < player && player < translate->MaxID();
    };
    EXPECT_TRUE(shows(999));
    EXPECT_FALSE(shows(0));
    EXPECT_FALSE(shows(1000));
}
}  // namespace
