/*
 * Pins the default values of the Parameters component, the readings it derives from them, and the
 * start-up of Core on the same scene object. Parameters is added first and Core after it, and Core
 * then exposes it through CoreBase's static accessors and passes its settings on to SystemLogger.
 * A changed default has to be changed here as well.
 */
#include "app/Parameters.h"

#include <gtest/gtest.h>

#include "app/CoreBase.h"
#include "app/SystemLogger.h"
#include "platform/engine/SceneObject.h"
#include "support/FrameDriver.h"
#include "ui/PersistentRoutines.h"

namespace
{
TEST(Parameters, StartsWithItsDefaults)
{
    TestSupport::FrameDriver driver;
    auto* object = Engine::SceneObject::Create("Core");
    auto* p = object->AddComponent<Parameters>();
    EXPECT_EQ(p->LogLevel, LogLevel::Debug);
    EXPECT_EQ(p->MAX_MAP_X_COORD, 512);
    EXPECT_EQ(p->MAX_MAP_Y_COORD, 1024);
    EXPECT_EQ(p->Port, 9999);
    EXPECT_EQ(p->TextureCompression, "atc");
    EXPECT_EQ(p->CitySkin, "default");
    EXPECT_NEAR(p->LoadStepLength, 0.0588235f, 1e-7f);
    EXPECT_EQ(p->MaxPauseTime, 300);
    EXPECT_EQ(p->UnloadTextureDelay, 15);
    EXPECT_EQ(p->CityMapStaticFramerate, 30);
    EXPECT_EQ(p->CityMapDynamicFramerate, 60);
    EXPECT_EQ(p->FastReconnectInternetTimeout, 7000);
    EXPECT_EQ(p->FastReconnectGameTimeout, 5000);
    EXPECT_EQ(p->MaxLogRecords, 500);
    EXPECT_TRUE(p->CacheBundles);
    EXPECT_TRUE(p->RateUsEnabled);
    EXPECT_TRUE(p->UnloadCityMap);
    EXPECT_FALSE(p->LoadJsonDictionary);
    EXPECT_EQ(p->TermsOfUseShowingType, TermsOfUseShowingType::OnStart);
    EXPECT_NE(p->FaqUrl.find("/norveks/{0}/main.html"), std::string::npos);
    EXPECT_NE(p->TermsOfUseUrl.find("/KR/norveks/assets/termsOfUse"), std::string::npos);
    EXPECT_TRUE(p->MainJsonRoot.ends_with("/norveks/"));
    EXPECT_FALSE(p->Version.has_value());
    EXPECT_EQ(Parameters::KnownLanguages(),
              (std::vector<std::string>{"ru", "en", "sp", "de", "fr", "it", "jp", "kr", "tr", "pt"}));
    EXPECT_EQ(Parameters::AllianceKnownLanguages(), Parameters::KnownLanguages());
    // The two lists are equal in content but are separate objects, so code must not rely on them
    // sharing an address.
    EXPECT_NE(&Parameters::AllianceKnownLanguages(), &Parameters::KnownLanguages());
}

TEST(Parameters, DerivedReadings)
{
    TestSupport::FrameDriver driver;
    auto* p = Engine::SceneObject::Create("Core")->AddComponent<Parameters>();
    // The two ids match while neither is set. Changing LoginId alone breaks the match, and giving
    // BaseLoginId the same text restores it.
    EXPECT_TRUE(p->IsSameLoginId());
    p->LoginId = "abc";
    EXPECT_FALSE(p->IsSameLoginId());
    p->BaseLoginId = "abc";
    EXPECT_TRUE(p->IsSameLoginId());

    // Levels act as a threshold: Debug output is on at Debug and at Verbose, but off at Info.
    EXPECT_TRUE(p->IsLogDebug());
    EXPECT_FALSE(p->IsLogVerbose());
    p->LogLevel = LogLevel::Verbose;
    EXPECT_TRUE(p->IsLogDebug());
    EXPECT_TRUE(p->IsLogVerbose());
    p->LogLevel = LogLevel::Info;
    EXPECT_FALSE(p->IsLogDebug());

    p->TermsOfUseShowingType = TermsOfUseShowingType::AfterStartSimple;
    // The numeric form is pinned as well, so inserting an enumerator before AfterStartSimple would
    // fail here.
    EXPECT_EQ(p->TermsOfUseShowingTypeInt(), 3);

    EXPECT_EQ(p->UIFramerate(), 60);
    p->SetUIFramerate(30);
    // Asking for 30 changes nothing while the 30 fps option is off. The requested rate is kept,
    // though, and shows as soon as the static switch is turned on.
    EXPECT_EQ(p->UIFramerate(), 60);
    Parameters::SetUI30FpsEnabled(true);
    EXPECT_EQ(p->UIFramerate(), 30);
}

TEST(CoreBase, WakeFillsTheStaticAccessorsAndTheLogger)
{
    TestSupport::FrameDriver driver;
    EXPECT_EQ(CoreBase::Instance(), nullptr);
    auto* object = Engine::SceneObject::Create("Core");
    auto* params = object->AddComponent<Parameters>();
    // Set before Core is added, because adding Core is what copies the limit into the logger.
    params->MaxLogRecords = 42;
    auto* core = object->AddComponent<Core>();
    EXPECT_EQ(CoreBase::Instance(), core);
    EXPECT_EQ(CoreBase::Params(), params);
    ASSERT_NE(SystemLogger::Instance(), nullptr);
    EXPECT_EQ(SystemLogger::Instance()->MaxRecords, 42);
    EXPECT_EQ(SystemLogger::Instance()->LogLevel(), LogLevel::Debug);
    EXPECT_EQ(CoreBase::PersistentDataPath(), driver.DataPath().string());

    auto* host = CoreBase::PersistentRoutines();
    ASSERT_NE(host, nullptr);
    // A second call hands back the same host instead of making another.
    EXPECT_EQ(CoreBase::PersistentRoutines(), host);
    EXPECT_EQ(host->Owner()->Name(), "PersistentRoutines");
}
}  // namespace
