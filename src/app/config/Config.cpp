/*
 * Holds the one shared configuration and defines the getters of its sections. Instance hands out
 * the installed record or makes an empty one, and SetInstance replaces it. Each section getter
 * goes through GetSection, which builds the section on first read and keeps it in the root's
 * cache, so sections live and are replaced together with their root.
 */
#include "app/config/Config.h"

#include "app/Parameters.h"
#include "app/config/AlternativeUsaBillingFeatureConfig.h"
#include "app/config/AnalyticConfig.h"
#include "app/config/AppleConfig.h"
#include "app/config/AttributionConfig.h"
#include "app/config/BackendConfig.h"
#include "app/config/BankConfig.h"
#include "app/config/CaliforniaLawDialog.h"
#include "app/config/ChatConfig.h"
#include "app/config/CompetitionCityReturnFixConfig.h"
#include "app/config/CompetitionsConfig.h"
#include "app/config/GPPConfig.h"
#include "app/config/IdmsConfig.h"
#include "app/config/MapsConfig.h"
#include "app/config/PromocodesAndEmailsConfig.h"
#include "app/config/QuorvelIdConfig.h"
#include "app/config/QuorvelSurveyConfig.h"
#include "app/config/RatingsConfig.h"
#include "app/config/RorerodConfig.h"
#include "app/config/ServerHacksConfig.h"
#include "app/config/StrongholdConfig.h"
#include "app/config/TexasLawFeature.h"
#include "app/config/TranslateChat.h"
#include "app/config/TutorialConfig.h"
#include "app/config/UI30FPSConfig.h"
#include "net/JSONClass.h"
#include "platform/core/StaticState.h"
#include "platform/engine/Log.h"

namespace Configs
{
// Instance() leaves this false when it makes a provisional record, which is how callers can tell
// defaults from an installed file.
bool Config::Loaded = false;
std::shared_ptr<Config> Config::_instance;
// The comma expression runs Register during static initialisation and then yields true; the
// constant exists to give that call a place to run. The callback clears both members together, so
// Loaded does not stay true without an instance.
const bool Config::_resetRegistered = (StaticState::Register("Configs::Config",
                                                             []
                                                             {
                                                                 _instance.reset();
                                                                 Loaded = false;
                                                             }),
                                       true);

namespace
{
// A null node is replaced silently, while an array or a plain value is logged first.
SimpleJson::JSONNodePtr RootObject(SimpleJson::JSONNodePtr node)
{
    if (node && node->IsObject())
        return node;
    if (!SimpleJson::JSONNode::IsNull(node))
        Engine::Log::Error("Configuration is not a JSON object; using the defaults");
    return std::make_shared<SimpleJson::JSONClass>();
}
}  // namespace

Config::Config(SimpleJson::JSONNodePtr node) : Data::BaseData(RootObject(std::move(node))) {}

std::shared_ptr<Config> Config::Instance()
{
    // A pointer taken from here stays valid after SetInstance, but goes on reading the defaults.
    if (!_instance)
        _instance = Data::Make<Config>(std::make_shared<SimpleJson::JSONClass>());
    return _instance;
}

void Config::SetInstance(std::shared_ptr<Config> config)
{
    // Refused before anything is touched, so the current instance and Loaded keep their values.
    if (!config)
    {
        Engine::Log::Error("A null configuration cannot be installed");
        return;
    }
    // Must come before the frame-rate call, which reads through _instance; the parameter is empty
    // after the move.
    _instance = std::move(config);
    Loaded = true;
    // The interface frame rate follows the installed configuration; there is no reload.
    Parameters::SetUI30FpsEnabled(_instance->UI30FPSConfig()->Enabled());
}

// The getters are defined here because the header only forward-declares the section types, and
// GetSection needs them complete.
#define CONFIG_ROOT_SECTION(type, name, key)   \
    std::shared_ptr<type> Config::name() const \
    {                                          \
        return GetSection<type>(*this, key);   \
    }

// Where a getter has the same name as its section type, the type is written with Configs::, since
// inside the body the bare name would find the method.
CONFIG_ROOT_SECTION(MapsConfig, Maps, "maps")
CONFIG_ROOT_SECTION(BankConfig, Bank, "bank")
CONFIG_ROOT_SECTION(AnalyticConfig, Analytic, "analytic")
CONFIG_ROOT_SECTION(IdmsConfig, Idms, "idms")
CONFIG_ROOT_SECTION(BackendConfig, Backend, "backend")
CONFIG_ROOT_SECTION(GPPConfig, GPP, "gpp")
CONFIG_ROOT_SECTION(QuorvelIdConfig, QuorvelId, "quorvelId")
CONFIG_ROOT_SECTION(CompetitionCityReturnFixConfig, CompetitionCityReturnFix, "competitionCityReturnFix")
CONFIG_ROOT_SECTION(Configs::RatingsConfig, RatingsConfig, "ratings")
CONFIG_ROOT_SECTION(ServerHacksConfig, ServerHacks, "server")
CONFIG_ROOT_SECTION(ChatConfig, Chat, "chat")
CONFIG_ROOT_SECTION(Configs::RorerodConfig, RorerodConfig, "rorerod")
CONFIG_ROOT_SECTION(Configs::AppleConfig, AppleConfig, "apple")
CONFIG_ROOT_SECTION(Configs::AttributionConfig, AttributionConfig, "appsflyer")
CONFIG_ROOT_SECTION(QuorvelSurveyConfig, QuorvelSurvey, "survey")
CONFIG_ROOT_SECTION(Configs::CompetitionsConfig, CompetitionsConfig, "competitions")
CONFIG_ROOT_SECTION(StrongholdConfig, Stronghold, "stronghold")
CONFIG_ROOT_SECTION(TutorialConfig, Tutorial, "tutorial")
CONFIG_ROOT_SECTION(PromocodesAndEmailsConfig, PromocodesAndEmails, "promocodesAndEmails")
CONFIG_ROOT_SECTION(Configs::TranslateChat, TranslateChat, "translateChat")
CONFIG_ROOT_SECTION(Configs::UI30FPSConfig, UI30FPSConfig, "UI30FPS")
CONFIG_ROOT_SECTION(Configs::CaliforniaLawDialog, CaliforniaLawDialog, "californiaLawDialog")
CONFIG_ROOT_SECTION(Configs::TexasLawFeature, TexasLawFeature, "texasLawFeature")
CONFIG_ROOT_SECTION(Configs::AlternativeUsaBillingFeatureConfig, AlternativeUsaBillingFeatureConfig,
                    "alternativeUSABillingFeature")
}  // namespace Configs
