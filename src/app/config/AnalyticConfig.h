/*
 * Exposes the analytics switches as getters that look up their key on each call, so no copy of a
 * value is held here. The two nested sections are built on first read and then shared through this
 * record's cache.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/config/BaseConfig.h"
#include "app/config/CloudAnalyticConfig.h"
#include "app/config/QuorvelAnalyticConfig.h"
#include "data/DataField.h"

namespace Configs
{
// Key "analytic": switches of the client analytics.
class AnalyticConfig : public Data::BaseData
{
public:
    using Data::BaseData::BaseData;

    // Absent reads false, unlike the switches below, which read true when absent; an empty section
    // therefore turns nothing off.
    DATA_FIELD(bool, Disabled, "disabled")
    CONFIG_FIELD(bool, SendMessages, "sendMessages", true)
    CONFIG_FIELD(bool, SoundState, "soundState", true)
    CONFIG_FIELD(bool, SessionWorkflow, "sessionWorkflow", true)
    CONFIG_FIELD(bool, MarchWorkflow, "marchWorkflow", true)
    CONFIG_FIELD(bool, MailWorkflow, "mailWorkflow", true)
    CONFIG_FIELD(bool, MainMenuWorkflow, "mainMenuWorkflow", true)
    CONFIG_FIELD(bool, NewsWorkflow, "newsWorkflow", true)
    CONFIG_FIELD(bool, SendLoadErrorsToCrashReports, "sendLoadErrorsToBugsnag", true)
    CONFIG_SECTION(QuorvelAnalyticConfig, Quorvel, "quorvel")
    CONFIG_SECTION(CloudAnalyticConfig, Cloud, "firebase")
};
}  // namespace Configs
