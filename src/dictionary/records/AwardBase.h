#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>

#include "dictionary/records/IPresent.h"
#include "dictionary/serialization/FamilySerializer.h"
#include "dictionary/serialization/SerializableRecord.h"

namespace DictionaryInfo
{
// One present the design data promises: a type code, an amount and the fields of its kind. Money,
// resources, loyalty and valor points and alliance resources keep their amount as a double
// (`ValueAsDouble`, with `Value` cut toward zero); every other kind as a 64-bit integer.
class AwardBase : public IPresent, public ISerializable
{
public:
    class Serializer;

    AwardBase() = default;
    explicit AwardBase(Api::PresentType type) : _type(type) {}
    // Takes the type and both amounts of another award.
    void CopyAmounts(const AwardBase& other)
    {
        _type = other._type;
        _value = other._value;
        _valueAsDouble = other._valueAsDouble;
    }

    Api::PresentType Type() const override { return _type; }
    int64_t Value() const override { return _value; }
    double ValueAsDouble() const override { return _valueAsDouble; }
    int32_t JewelryType() const override { return 0; }
    int32_t MaterialId() const override { return 0; }
    int32_t ArmorId() const override { return 0; }
    int32_t ArmorEnchantLevel() const override { return 0; }
    Api::MaterialClassType MaterialClassType() const override { return Api::MaterialClassType::Undefined; }
    int32_t ItemId() const override { return 0; }
    Api::UnitId UnitId() const override { return Api::UnitId{}; }
    Api::ResourceType Resource() const override { return Api::ResourceType::Undefined; }
    Api::AllianceResourceType AllianceResource() const override
    {
        return Api::AllianceResourceType::Undefined;
    }
    int32_t RuneType() const override { return 0; }
    int32_t RuneFragmentType() const override { return 0; }
    int32_t SkinId() const override { return 0; }
    int32_t PassId() const override { return 0; }
    int32_t AchievementId() const override { return 0; }
    bool IsCounselor() const override { return false; }
    int32_t MegaRunePresetId() const override { return 0; }
    int32_t Level() const override { return 0; }
    // Awards are never summed or copied as presents; the server's present records are.
    void Aggregate(const IPresent& other) override;
    std::shared_ptr<IPresent> Clone() const override;

    // "Present {type name}, value {Value}".
    std::string ToString() const;

protected:
    // The code (read by the serializer), then the amount under the kind's JSON key.
    template <class V>
    void Describe(V& v, std::string_view amountKey)
    {
        namespace Form = Serialization::Form;
        v.Code(_type, Form::U8, Serialization::StatName::Fixed("AwardBase.Type"));
        if (IsDoubleValue(_type))
            v.Double(_valueAsDouble, amountKey);
        else
            v.Int(_value, Form::I64, amountKey, Serialization::StatName::Fixed("AwardBase.Value"));
        if constexpr (V::IsReading)
            std::tie(_value, _valueAsDouble) = SetAndValidateValues(_type, _value, _valueAsDouble);
    }

    void SetAmounts(int64_t value, double valueAsDouble)
    {
        _value = value;
        _valueAsDouble = valueAsDouble;
    }

private:
    Api::PresentType _type = Api::PresentType::Undefined;
    int64_t _value = 0;
    double _valueAsDouble = 0;
};

// Reads an award of any kind: the code ("p", or "t" when the object has no "p"; one byte in the
// binary form), then that kind's amount and fields. A code no kind accepts drops the element in
// JSON and fails the read in the binary form, where the element's end cannot be found.
class AwardBase::Serializer : public Serialization::FamilySerializer<AwardBase, AwardBase::Serializer>
{
public:
    static constexpr std::string_view FamilyName = "award";

    // The kind of the code, or null for a code no kind accepts.
    static std::shared_ptr<AwardBase> Create(int32_t code);
    static int32_t ReadJsonCode(const Serialization::Json::JsonRead::Node& data);

    std::string_view TypeName() const override { return "Serializer"; }
};
}  // namespace DictionaryInfo
