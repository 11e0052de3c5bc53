#pragma once

#include <cstdint>
#include <vector>

#include "dictionary/records/Effect.h"

namespace DictionaryInfo
{
// A bonus to one process.
class ProcessEffect : public Effect
{
public:
    ProcessEffect() : Effect(Api::EffectType::Process) {}

    Api::ProcessType ProcessType{};

    void AppendHashValues(std::vector<int32_t>& values) const override
    {
        Effect::AppendHashValues(values);
        values.push_back(static_cast<int32_t>(ProcessType));
    }

    template <class V>
    void Describe(V& v)
    {
        Effect::Describe(v);
        v.Int(ProcessType, Serialization::Form::U8, "target", "ProcessType");
    }
    SERIALIZABLE_RECORD(ProcessEffect)
};
}  // namespace DictionaryInfo
