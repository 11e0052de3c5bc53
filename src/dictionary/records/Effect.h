#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/core/ByteSerializer.h"
#include "dictionary/records/ApiEnums.h"
#include "dictionary/serialization/FamilySerializer.h"
#include "dictionary/serialization/SerializableRecord.h"

namespace DictionaryInfo
{
// The design record of one kind of bonus: which bonus, in which display category, on which
// targets. Effects carry no amounts; levels and the like name an effect by id beside the amount.
// Effects that give the same bonus to the same targets share their `EffectHash`.
class Effect : public ISerializable
{
public:
    class Serializer;

    Effect() = default;
    explicit Effect(Api::EffectType type) : Type(type) {}

    int32_t Id = 0;
    Api::EffectType Type = Api::EffectType::Undefined;
    Api::EffectBonusType BonusType{};
    Api::EffectCategory Category{};
    // Derived from the bonus type once it is read.
    bool IsPercentBonus = true;
    int32_t GroupId = 0;
    // Set by the serializer from the values of AppendHashValues.
    int32_t EffectHash = 0;

    // False for the bonus types that count (open slot 18, serial attack count 19, open unit 56).
    bool ReadIsPercentBonus() const;

    // The values that shape the hash, in order: the type and bonus, then each kind's targets; a
    // list adds its values, an empty list a single 0. Id, category and group stay out.
    virtual void AppendHashValues(std::vector<int32_t>& values) const;
    // The count of values, then h * 37 + value for each, wrapping in 32 bits.
    int32_t ComputeEffectHash() const;

    // The class's name, as the platform's default text of an object gives it.
    std::string ToString() const;

    template <class V>
    void Describe(V& v)
    {
        namespace Form = Serialization::Form;
        using Serialization::StatName;
        v.Code(Type, Form::U8, StatName::Fixed("Effect.Type"));
        v.Int(Id, Form::I16, "_id", StatName::Fixed("Effect.Id"));
        v.Int(BonusType, Form::U8, "bonusType", StatName::Fixed("Effect.BonusType"));
        v.Int(Category, Form::U8, "category", StatName::Fixed("Effect.Category"));
        v.Int(GroupId, Form::U8, "groupId", StatName::Fixed("Effect.GroupId"));
        if constexpr (V::IsReading)
            IsPercentBonus = ReadIsPercentBonus();
    }
    SERIALIZABLE_RECORD(Effect)

protected:
    enum class JsonOrder
    {
        // As stored.
        File,
        // Ascending.
        Sorted,
        // Ascending, and a list of a single 0 reads as empty.
        SortedWithoutLoneZero,
    };

    // list<uint8>[uint8] through the byte value serializer; the JSON reader alone reorders.
    template <class V, class E>
    static void ByteList(V& v, std::vector<E>& list, std::string_view json, std::string_view name,
                         JsonOrder order)
    {
        std::vector<int32_t> values;
        if constexpr (V::IsWriting)
        {
            values.reserve(list.size());
            for (const E value : list)
                values.push_back(static_cast<int32_t>(value));
        }
        v.List(values, Serialization::Form::With<ByteSerializer>, Serialization::Form::U8, json, name);
        if constexpr (V::IsReading)
        {
            if constexpr (V::IsJson)
            {
                if (order == JsonOrder::SortedWithoutLoneZero && values.size() == 1 && values[0] == 0)
                    values.clear();
                if (order != JsonOrder::File)
                    std::sort(values.begin(), values.end());
            }
            list.clear();
            list.reserve(values.size());
            for (const int32_t value : values)
                list.push_back(static_cast<E>(value));
        }
    }

    template <class E>
    static void AppendList(std::vector<int32_t>& values, const std::vector<E>& list)
    {
        if (list.empty())
        {
            values.push_back(0);
            return;
        }
        for (const E value : list)
            values.push_back(static_cast<int32_t>(value));
    }
};

// Reads an effect of any kind: the code ("t"; one byte in the binary form), the base fields, then
// that kind's targets, and sets the effect's hash. Codes 1 and 10 make a plain effect. A code no
// kind accepts drops the element in JSON and fails the read in the binary form, where the
// element's end cannot be found. The hash is computed from the effect's own fields, so any
// number of threads may read effects at once.
class Effect::Serializer : public Serialization::FamilySerializer<Effect, Effect::Serializer>
{
public:
    using Base = Serialization::FamilySerializer<Effect, Effect::Serializer>;
    static constexpr std::string_view FamilyName = "effect";

    static std::shared_ptr<Effect> Create(int32_t code);

    Value Deserialize(const Serialization::Json::JsonRead::Node& data,
                      Serialization::ISerializationContext* context, bool& success) const override;
    Value Deserialize(Serialization::Binary::BinaryReader& reader,
                      Serialization::ISerializationContext* context, bool& success) const override;

    std::string_view TypeName() const override { return "Serializer"; }
};
}  // namespace DictionaryInfo
