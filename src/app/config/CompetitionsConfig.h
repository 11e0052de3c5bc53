/*
 * Supplies four timing values for competitions, each with its own default for a missing key. A
 * value that is present is returned as it stands, so 0 in the file means 0 and does not bring the
 * default back.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/config/BaseConfig.h"
#include "data/DataField.h"

namespace Configs
{
// Key "competitions".
class CompetitionsConfig : public Data::BaseData
{
public:
    // The getters take their lookup keys from these constants, so a change here changes the name
    // expected in the file.
    static constexpr const char* MeadEndBattleWaitResultTimeoutSecondsKey =
        "MeadEndBattleWaitResultTimeoutSeconds";
    static constexpr const char* MeadEndBattleWaitAvatarLoadSecondsKey = "MeadEndBattleWaitAvatarLoadSeconds";
    static constexpr const char* MeadActiveSafeEndingSecondsKey = "MeadActiveSafeEndingSeconds";
    static constexpr const char* FairJackpotRequestDelaySecondsKey = "FairJackpotRequestDelaySeconds";

    using Data::BaseData::BaseData;

    // The double getters keep fractions, such as the 0.5 default below; the int32_t ones give
    // whole numbers.
    CONFIG_FIELD(double, MeadEndBattleWaitResultTimeoutSeconds, MeadEndBattleWaitResultTimeoutSecondsKey, 5)
    CONFIG_FIELD(double, MeadEndBattleWaitAvatarLoadSeconds, MeadEndBattleWaitAvatarLoadSecondsKey, 0.5)
    CONFIG_FIELD(int32_t, MeadActiveSafeEndingSeconds, MeadActiveSafeEndingSecondsKey, 5)
    CONFIG_FIELD(int32_t, FairJackpotRequestDelaySeconds, FairJackpotRequestDelaySecondsKey, 60)
};
}  // namespace Configs
