#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "dictionary/records/ApiEnums.h"
#include "dictionary/serialization/FamilySerializer.h"
#include "dictionary/serialization/SerializableRecord.h"

namespace DictionaryInfo
{
// One precondition of obtaining something: its type code (also its key in a table of
// requirements) and the fields of its kind.
class RequirementBase : public ISerializable
{
public:
    class Serializer;

    RequirementBase() = default;
    explicit RequirementBase(Api::RequirementType type) : Type(type) {}

    Api::RequirementType Type = Api::RequirementType::Undefined;

    Api::RequirementType Id() const { return Type; }

protected:
    template <class V>
    void Describe(V& v)
    {
        v.Code(Type, Serialization::Form::U8, "Type");
    }
};

// Reads a requirement of any kind: the code ("t"; one byte in the binary form), then that kind's
// fields. A code no kind accepts drops the element in JSON and fails the read in the binary form,
// where the element's end cannot be found.
class RequirementBase::Serializer
    : public Serialization::FamilySerializer<RequirementBase, RequirementBase::Serializer>
{
public:
    static constexpr std::string_view FamilyName = "requirement";

    static std::shared_ptr<RequirementBase> Create(int32_t code);

    std::string_view TypeName() const override { return "Serializer"; }
};
}  // namespace DictionaryInfo
