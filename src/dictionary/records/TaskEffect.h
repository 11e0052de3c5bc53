#pragma once

#include <cstdint>
#include <vector>

#include "dictionary/records/Effect.h"

namespace DictionaryInfo
{
// A bonus to tasks of a class.
class TaskEffect : public Effect
{
public:
    TaskEffect() : Effect(Api::EffectType::Task) {}

    Api::TaskClass TaskClass{};

    void AppendHashValues(std::vector<int32_t>& values) const override
    {
        Effect::AppendHashValues(values);
        values.push_back(static_cast<int32_t>(TaskClass));
    }

    template <class V>
    void Describe(V& v)
    {
        Effect::Describe(v);
        v.Int(TaskClass, Serialization::Form::U8, "tc", "TaskClass");
    }
    SERIALIZABLE_RECORD(TaskEffect)
};
}  // namespace DictionaryInfo
