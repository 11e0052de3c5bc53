/*
 * Ties a present type to its list of awards, with one Describe that serves reading and writing
 * alike.
 */
#pragma once

#include <memory>
#include <vector>

#include "dictionary/records/ApiEnums.h"
#include "dictionary/records/AwardBase.h"
#include "dictionary/serialization/SerializableRecord.h"

namespace DictionaryInfo
{
// The present given for one outside action.
class CommonPresent : public ISerializable
{
public:
    Api::CommonPresentType Type{};
    std::vector<std::shared_ptr<AwardBase>> Awards;

    Api::CommonPresentType Id() const { return Type; }

    template <class V>
    void Describe(V& v)
    {
        namespace Form = Serialization::Form;
        v.Int(Type, Form::U8, "_id", "Type");
        // Awards go through their family serializer, since the elements are held by base pointer;
        // the count is one byte, so at most 255 fit.
        v.List(Awards, Form::With<AwardBase::Serializer>, Form::U8, "pr", "Awards");
    }
    SERIALIZABLE_RECORD(CommonPresent)
};
}  // namespace DictionaryInfo
