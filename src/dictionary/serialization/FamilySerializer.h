#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "dictionary/serialization/BinaryReader.h"
#include "dictionary/serialization/BinaryWriter.h"
#include "dictionary/serialization/ISerializer.h"
#include "dictionary/serialization/JsonRead.h"
#include "dictionary/serialization/SerializationError.h"
#include "net/JSONNode.h"

namespace Serialization
{
// The serializer of a polymorphic record family: a type code first (one unsigned byte in the
// binary form, a member of the JSON object), then the body of the kind the code selects. The
// kinds are records whose field lists begin with `v.Code(...)`, which writes the code and reads
// nothing (the serializer has read it).
//
// Derived supplies
//   static std::shared_ptr<Base> Create(int32_t code);   // the kind of a code with its code set, or null
//   static constexpr std::string_view FamilyName;       // for error messages ("award")
// and may supply
//   static int32_t ReadJsonCode(const Json::JsonRead::Node& data);   // default: the member "t"
//
// An unknown code drops the element in JSON. In the binary form nothing tells where the unknown
// element ends, so the rest of the data cannot be realigned: the read fails instead of going on
// with misread bytes.
template <class Base, class Derived>
class FamilySerializer : public DictionaryInfo::ISerializer<std::shared_ptr<Base>>
{
public:
    using Value = std::shared_ptr<Base>;

    Value Deserialize(const Json::JsonRead::Node& data, ISerializationContext* context,
                      bool& success) const override
    {
        if (!Json::JsonRead::IsPresent(data) || !data->IsObject())
            throw SerializationError("a " + std::string(Derived::FamilyName) + " element is not an object");
        const int32_t code = JsonCode(data);
        auto kind = Derived::Create(code);
        if (!kind)
        {
            success = false;
            return nullptr;
        }
        kind->Deserialize(data, context);
        return kind;
    }

    Value Deserialize(Binary::BinaryReader& reader, ISerializationContext* context,
                      bool& /*success*/) const override
    {
        const size_t offset = reader.Position();
        const int32_t code = reader.ReadByte();
        auto kind = Derived::Create(code);
        if (!kind)
        {
            throw SerializationError("unknown " + std::string(Derived::FamilyName) + " code " +
                                     std::to_string(code) + " at offset " + std::to_string(offset));
        }
        kind->Deserialize(reader, context);
        return kind;
    }

    void Serialize(Binary::BinaryWriter& writer, const Value& value) const override
    {
        if (!value)
            throw std::invalid_argument("an absent " + std::string(Derived::FamilyName) +
                                        " cannot be written");
        value->Serialize(writer);
    }

private:
    static int32_t JsonCode(const Json::JsonRead::Node& data)
    {
        if constexpr (requires { Derived::ReadJsonCode(data); })
            return Derived::ReadJsonCode(data);
        else
            return Json::JsonRead::Int(Json::JsonRead::Member(data, "t"));
    }
};
}  // namespace Serialization
