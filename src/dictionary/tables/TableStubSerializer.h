#pragma once

#include <memory>
#include <string_view>
#include <type_traits>

#include "dictionary/serialization/IEntity.h"
#include "dictionary/serialization/ISerializer.h"

namespace DictionaryInfo
{
// The serializer of a table whose own records and forms are not written yet: it reads and writes
// nothing and gives a default value (a new empty object for a pointer). Its table therefore
// loads and writes back, but holds no data until the table's own serializer replaces it.
template <class TValue>
class TableStubSerializer : public ISerializer<TValue>
{
public:
    using Value = TValue;

    Value Deserialize(const std::shared_ptr<SimpleJson::JSONNode>&, Serialization::ISerializationContext*,
                      bool&) const override
    {
        return Make();
    }
    Value Deserialize(Serialization::Binary::BinaryReader&, Serialization::ISerializationContext*,
                      bool&) const override
    {
        return Make();
    }
    void Serialize(Serialization::Binary::BinaryWriter&, const Value&) const override {}

private:
    static Value Make()
    {
        if constexpr (Serialization::IsSharedPtr<Value>::value)
            return std::make_shared<std::remove_const_t<typename Value::element_type>>();
        else
            return Value{};
    }
};
}  // namespace DictionaryInfo
