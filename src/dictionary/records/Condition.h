#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "dictionary/records/ApiEnums.h"
#include "dictionary/records/PriceBase.h"
#include "dictionary/records/RequirementBase.h"
#include "dictionary/serialization/JsonRead.h"
#include "dictionary/serialization/SerializableRecord.h"

namespace DictionaryInfo
{
// One way of obtaining something: how long it takes, what it costs and what must already be
// true. Kept in an obtains under its obtain type.
class Condition : public ISerializable
{
public:
    Condition() = default;
    // The unmet part of a condition, as the rule queries return it; the obtain type stays 0.
    Condition(int64_t time, std::vector<std::shared_ptr<PriceBase>> prices,
              std::vector<std::shared_ptr<RequirementBase>> requirements)
        : Time(time), Prices(std::move(prices)), Requirements(std::move(requirements))
    {
    }

    Api::ObtainType ObtainType = Api::ObtainType::Undefined;
    int64_t Time = 0;
    std::vector<std::shared_ptr<PriceBase>> Prices;
    std::vector<std::shared_ptr<RequirementBase>> Requirements;

    Api::ObtainType Id() const { return ObtainType; }

    template <class V>
    void Describe(V& v)
    {
        namespace Form = Serialization::Form;
        namespace JsonRead = Serialization::Json::JsonRead;
        // "ot", or "obtainId" when the object has no "ot".
        std::string_view obtainKey = "ot";
        if constexpr (V::IsJson)
        {
            if (!JsonRead::IsPresent(JsonRead::Member(v.Data(), "ot")))
                obtainKey = "obtainId";
        }
        v.Int(ObtainType, Form::U8, obtainKey, "ObtainType");
        v.Int(Time, Form::I64, "t", "Time");
        v.List(Prices, Form::With<PriceBase::Serializer>, Form::U8, "p", "Prices");
        v.List(Requirements, Form::With<RequirementBase::Serializer>, Form::U8, "r", "Requirements");
    }
    SERIALIZABLE_RECORD(Condition)
};
}  // namespace DictionaryInfo
