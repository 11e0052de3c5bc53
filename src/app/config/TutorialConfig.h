/*
 * Supplies two limits for the join-alliance advisor, a counter maximum and a timeout, each with a
 * named default for when its key is absent.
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
// Key "tutorial": the onboarding join-alliance advisor.
class TutorialConfig : public BaseConfig
{
public:
    static constexpr int64_t DefaultOnboardingMaxJoinAllianceCounter = 3;
    // 24 hours: 24 * 60 * 60 = 86400.
    static constexpr int64_t DefaultOnboardingJoinAllianceTimeoutSeconds = 86400;

    using BaseConfig::BaseConfig;

    // The named constant is the fallback, so changing it changes the limit wherever the key is
    // unset.
    CONFIG_FIELD(int64_t, OnboardingMaxJoinAllianceCounter, "onboardingMaxJoinAllianceCounter",
                 DefaultOnboardingMaxJoinAllianceCounter)
    CONFIG_FIELD(int64_t, OnboardingJoinAllianceTimeoutSeconds, "onboardingJoinAllianceTimeoutSeconds",
                 DefaultOnboardingJoinAllianceTimeoutSeconds)
};
}  // namespace Configs
