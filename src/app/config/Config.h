#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/config/BaseConfig.h"
#include "data/BaseData.h"
#include "data/DataField.h"

namespace Configs
{
class AlternativeUsaBillingFeatureConfig;
class AnalyticConfig;
class AppleConfig;
class AttributionConfig;
class BackendConfig;
class BankConfig;
class CaliforniaLawDialog;
class ChatConfig;
class CompetitionCityReturnFixConfig;
class CompetitionsConfig;
class GPPConfig;
class IdmsConfig;
class MapsConfig;
class PromocodesAndEmailsConfig;
class QuorvelIdConfig;
class QuorvelSurveyConfig;
class RatingsConfig;
class RorerodConfig;
class ServerHacksConfig;
class StrongholdConfig;
class TexasLawFeature;
class TranslateChat;
class TutorialConfig;
class UI30FPSConfig;

// The downloaded configuration: feature switches, time-outs, service addresses and tuning,
// one section record per feature, built on first use and kept. Every key has a default, so a
// missing section, key or file still gives a working client. Read it through Instance() each
// time: sections taken from the provisional configuration keep its defaults.
//
// Created on a worker thread by the content loader, then installed and read on the main thread.
class Config : public Data::BaseData
{
public:
    // Wraps the parsed configuration. A root that is not an object is logged and replaced by an
    // empty object: sections are stored into the root, and an array would grow by one
    // element per read.
    explicit Config(SimpleJson::JSONNodePtr node);

    // The installed configuration; before one is installed, a provisional empty one (created
    // on first read). Never null.
    static std::shared_ptr<Config> Instance();
    // Installs a configuration and sets Loaded. A null configuration is refused (logged).
    static void SetInstance(std::shared_ptr<Config> config);
    // False until a downloaded configuration is installed.
    static bool Loaded;

    DATA_FIELD(int32_t, PreloaderIndex, "preloader")
    // Device identifiers that must not be used as login ids.
    DATA_LIST(std::string, BrokenProfiles, "brokenProfiles")
    DATA_FIELD(bool, IsFirstThrone20, "isFirstThrone20")

    std::shared_ptr<MapsConfig> Maps() const;
    std::shared_ptr<BankConfig> Bank() const;
    std::shared_ptr<AnalyticConfig> Analytic() const;
    std::shared_ptr<IdmsConfig> Idms() const;
    std::shared_ptr<BackendConfig> Backend() const;
    std::shared_ptr<GPPConfig> GPP() const;
    std::shared_ptr<QuorvelIdConfig> QuorvelId() const;
    std::shared_ptr<CompetitionCityReturnFixConfig> CompetitionCityReturnFix() const;
    std::shared_ptr<Configs::RatingsConfig> RatingsConfig() const;
    std::shared_ptr<ServerHacksConfig> ServerHacks() const;
    std::shared_ptr<ChatConfig> Chat() const;
    std::shared_ptr<Configs::RorerodConfig> RorerodConfig() const;
    std::shared_ptr<Configs::AppleConfig> AppleConfig() const;
    std::shared_ptr<Configs::AttributionConfig> AttributionConfig() const;
    std::shared_ptr<QuorvelSurveyConfig> QuorvelSurvey() const;
    std::shared_ptr<Configs::CompetitionsConfig> CompetitionsConfig() const;
    std::shared_ptr<StrongholdConfig> Stronghold() const;
    std::shared_ptr<TutorialConfig> Tutorial() const;
    std::shared_ptr<PromocodesAndEmailsConfig> PromocodesAndEmails() const;
    std::shared_ptr<Configs::TranslateChat> TranslateChat() const;
    std::shared_ptr<Configs::UI30FPSConfig> UI30FPSConfig() const;
    std::shared_ptr<Configs::CaliforniaLawDialog> CaliforniaLawDialog() const;
    std::shared_ptr<Configs::TexasLawFeature> TexasLawFeature() const;
    std::shared_ptr<Configs::AlternativeUsaBillingFeatureConfig> AlternativeUsaBillingFeatureConfig() const;

private:
    static std::shared_ptr<Config> _instance;
    static const bool _resetRegistered;
};
}  // namespace Configs
