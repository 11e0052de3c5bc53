/*
 * Reads, writes and looks up conditions keyed by obtain type. Missing obtains are a null pointer
 * in memory and a false flag in the binary form, which is distinct from obtains that exist but
 * hold no conditions.
 */
#include "dictionary/records/Obtains.h"

#include "dictionary/serialization/BinarySerializableExtension.h"
#include "dictionary/serialization/JsonSerializableExtension.h"
#include "net/JSONArray.h"
#include "net/JSONNode.h"
#include "platform/core/Format.h"

namespace DictionaryInfo
{
namespace JsonRead = Serialization::Json::JsonRead;

std::shared_ptr<Obtains> Obtains::Parse(const JsonRead::Node& node,
                                        Serialization::ISerializationContext* context, std::string_view key)
{
    // Level passes "o" as the key, so this first asks for an "o" inside "o"; when there is none,
    // the fallback takes the record's own "o".
    JsonRead::Node conditions = JsonRead::Member(JsonRead::Member(node, key), "o");
    // A key of its own that the record lacks falls back to the record's main obtains.
    if (!JsonRead::IsPresent(conditions))
        conditions = JsonRead::Member(node, "o");
    // A nested "o" that is present but not an array gives null here, without trying the record's
    // own.
    if (!JsonRead::IsPresent(conditions) || !conditions->IsArray())
        return nullptr;
    return std::make_shared<Obtains>(
        Serialization::Json::JsonSerializableExtension::ReadEntityDic<Api::ObtainType, Condition>(
            std::static_pointer_cast<SimpleJson::JSONArray>(conditions), context));
}

std::shared_ptr<Obtains> Obtains::Parse(Serialization::Binary::BinaryReader& reader,
                                        Serialization::ISerializationContext* context)
{
    // A false flag ends the field; no count follows it.
    if (!reader.ReadBoolean())
        return nullptr;
    const int32_t count = reader.ReadByte();
    return std::make_shared<Obtains>(
        Serialization::Binary::BinarySerializableExtension::ReadEntityDic<Api::ObtainType, Condition>(
            reader, count, context));
}

void Obtains::Write(Serialization::Binary::BinaryWriter& writer, const std::shared_ptr<Obtains>& obtains)
{
    writer.WriteBool(obtains != nullptr);
    if (!obtains)
        return;
    // Obtains without a map are written as an empty one. They read back with an empty map, so
    // ConditionsCount stays 0 but GetConditions is no longer null.
    const Conditions none;
    Serialization::Binary::BinarySerializableExtension::WriteEntityDic<uint8_t>(
        writer, obtains->_conditions ? *obtains->_conditions : none, "Obtains._conditions");
}

std::shared_ptr<Condition> Obtains::Get(Api::ObtainType type) const
{
    if (!_conditions)
        return nullptr;
    const auto found = _conditions->find(type);
    return found != _conditions->end() ? found->second : nullptr;
}

std::string Obtains::ToString() const
{
    // With only a money condition, real is 'DictionaryInfo.Condition' and virtual is ''.
    const auto text = [](const std::shared_ptr<Condition>& condition)
    {
        return condition ? std::string("DictionaryInfo.Condition") : std::string();
    };
    return Format("Obtains:\n    real='{0}',\n    virtual='{1}'", text(Real()), text(Virtual()));
}
}  // namespace DictionaryInfo
