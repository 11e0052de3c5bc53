/*
 * Pairs a constant's key with a double; a single Describe sets the field order and names for both
 * reading and writing.
 */
#pragma once

#include "dictionary/records/ApiEnums.h"
#include "dictionary/serialization/SerializableRecord.h"

namespace DictionaryInfo
{
// One numeric game constant.
class CommonConstantItem : public ISerializable
{
public:
    Api::CommonConstants Key{};
    double Value = 0;

    Api::CommonConstants Id() const { return Key; }

    template <class V>
    void Describe(V& v)
    {
        // The key takes one byte in binary form.
        v.Int(Key, Serialization::Form::U8, "key", "Key");
        v.Double(Value, "v");
    }
    SERIALIZABLE_RECORD(CommonConstantItem)
};
}  // namespace DictionaryInfo
