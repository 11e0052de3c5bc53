#pragma once

#include <cstdint>

#include "dictionary/records/AwardBase.h"

namespace DictionaryInfo
{
// A game achievement.
class UserAchievementAward : public AwardBase
{
public:
    UserAchievementAward() : AwardBase(Api::PresentType::GameAchievement) {}

    int32_t AchievementId() const override { return _achievementId; }

    template <class V>
    void Describe(V& v)
    {
        AwardBase::Describe(v, "v");
        v.Int(_achievementId, Serialization::Form::I16, "skinId", "AchievementId");
    }
    SERIALIZABLE_RECORD(UserAchievementAward)

private:
    int32_t _achievementId = 0;
};
}  // namespace DictionaryInfo
