#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "dictionary/records/ApiEnums.h"
#include "dictionary/records/Condition.h"
#include "dictionary/serialization/BinaryReader.h"
#include "dictionary/serialization/BinaryWriter.h"
#include "dictionary/serialization/JsonRead.h"
#include "dictionary/serialization/OrderedMap.h"

namespace DictionaryInfo
{
// The alternative ways of obtaining something, one condition per obtain type: for resources
// (`Virtual`), for money (`Real`), for free with a VIP status, in a special way.
class Obtains
{
public:
    using Conditions = Serialization::OrderedMap<Api::ObtainType, std::shared_ptr<Condition>>;

    // Without conditions at all.
    Obtains() = default;
    explicit Obtains(Conditions conditions) : _conditions(std::move(conditions)) {}

    // The obtains of a record's JSON object: the member "o" of the node under `key`, else the
    // record's own "o"; null when neither is an array.
    static std::shared_ptr<Obtains> Parse(const Serialization::Json::JsonRead::Node& node,
                                          Serialization::ISerializationContext* context,
                                          std::string_view key);
    // opt<entities<Condition>[uint8]>: a presence flag, then the conditions.
    static std::shared_ptr<Obtains> Parse(Serialization::Binary::BinaryReader& reader,
                                          Serialization::ISerializationContext* context);
    static void Write(Serialization::Binary::BinaryWriter& writer, const std::shared_ptr<Obtains>& obtains);

    // Null when there is no condition of the type.
    std::shared_ptr<Condition> Get(Api::ObtainType type) const;
    std::shared_ptr<Condition> Virtual() const { return Get(Api::ObtainType::Resources); }
    std::shared_ptr<Condition> Real() const { return Get(Api::ObtainType::Money); }
    std::shared_ptr<Condition> Special() const { return Get(Api::ObtainType::Special); }
    int32_t ConditionsCount() const { return _conditions ? static_cast<int32_t>(_conditions->size()) : 0; }
    // Null without conditions.
    const Conditions* GetConditions() const { return _conditions ? &*_conditions : nullptr; }

    // "Obtains:\n    real='…',\n    virtual='…'", a condition given by its class name.
    std::string ToString() const;

private:
    std::optional<Conditions> _conditions;
};
}  // namespace DictionaryInfo
