#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "dictionary/records/ApiEnums.h"
#include "dictionary/serialization/FamilySerializer.h"
#include "dictionary/serialization/SerializableRecord.h"

namespace DictionaryInfo
{
// One thing the player pays: a type code, the amount, and the fields of its kind.
class PriceBase : public ISerializable
{
public:
    class Serializer;

    PriceBase() = default;
    explicit PriceBase(Api::PriceType type) : Type(type) {}

    Api::PriceType Type = Api::PriceType::Undefined;
    int64_t Value = 0;

    virtual std::string ToString() const = 0;

protected:
    template <class V>
    void Describe(V& v)
    {
        namespace Form = Serialization::Form;
        v.Code(Type, Form::U8, Serialization::StatName::Fixed("PriceBase.Type"));
        v.Int(Value, Form::I64, "v", Serialization::StatName::Fixed("PriceBase.Value"));
    }
};

// Reads a price of any kind: the code ("t"; one byte in the binary form), the amount, then that
// kind's fields. A code no kind accepts drops the element in JSON and fails the read in the binary
// form, where the element's end cannot be found.
class PriceBase::Serializer : public Serialization::FamilySerializer<PriceBase, PriceBase::Serializer>
{
public:
    static constexpr std::string_view FamilyName = "price";

    static std::shared_ptr<PriceBase> Create(int32_t code);

    std::string_view TypeName() const override { return "Serializer"; }
};
}  // namespace DictionaryInfo
