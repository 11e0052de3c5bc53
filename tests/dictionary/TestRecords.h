#pragma once

// Records built for the tests of the serialization framework only. The real award, price and
// requirement families live with their tables; these reproduce just enough of their forms to
// check the framework against known bytes.

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dictionary/core/ByteSerializer.h"
#include "dictionary/core/IconSerializer.h"
#include "dictionary/core/IntDoublePairSerializer.h"
#include "dictionary/core/PointSerializer.h"
#include "dictionary/records/Point.h"
#include "dictionary/serialization/FamilySerializer.h"
#include "dictionary/serialization/OrderedMap.h"
#include "dictionary/serialization/SerializableRecord.h"

namespace TestRecords
{
namespace Form = Serialization::Form;
using Serialization::StatName;
using Serialization::Json::JsonRead::Node;

// ---- A requirement-like family: code 7 and code 11 -------------------------------------------

enum class RequirementType : int32_t
{
    Undefined = 0,
    CounselorSkill = 7,
    HeroLevel = 11,
};

class RequirementBase : public DictionaryInfo::ISerializable
{
public:
    RequirementType Type = RequirementType::Undefined;
    RequirementType Id() const { return Type; }

    template <class V>
    void Describe(V& v)
    {
        v.Code(Type, Form::U8, "Type");
    }
};

class HumanLevelRequirement : public RequirementBase
{
public:
    int32_t Level = 0;

    template <class V>
    void Describe(V& v)
    {
        RequirementBase::Describe(v);
        v.Int(Level, Form::U8, "l", "Level");
    }
    SERIALIZABLE_RECORD(HumanLevelRequirement)
};

class HumanSkillRequirement : public HumanLevelRequirement
{
public:
    int32_t SkillId = 0;

    template <class V>
    void Describe(V& v)
    {
        HumanLevelRequirement::Describe(v);
        v.Int(SkillId, Form::I16, "s", StatName::Fixed("HumanSkillRequirement.SkillId"));
    }
    SERIALIZABLE_RECORD(HumanSkillRequirement)
};

class CounselorSkillRequirement : public HumanSkillRequirement
{
public:
    int32_t CounselorId = 0;

    template <class V>
    void Describe(V& v)
    {
        HumanSkillRequirement::Describe(v);
        v.Int(CounselorId, Form::U8, "c", "CounselorId");
    }
    SERIALIZABLE_RECORD(CounselorSkillRequirement)
};

class RequirementSerializer : public Serialization::FamilySerializer<RequirementBase, RequirementSerializer>
{
public:
    static constexpr std::string_view FamilyName = "requirement";

    static std::shared_ptr<RequirementBase> Create(int32_t code)
    {
        std::shared_ptr<RequirementBase> kind;
        switch (code)
        {
            case 7:
                kind = std::make_shared<CounselorSkillRequirement>();
                break;
            case 11:
                kind = std::make_shared<HumanLevelRequirement>();
                break;
            default:
                return nullptr;
        }
        kind->Type = static_cast<RequirementType>(code);
        return kind;
    }

    std::string_view TypeName() const override { return "Serializer"; }
};

// ---- An award-like family: the amount is a double for some codes, an int64 for others -------

enum class PresentType : int32_t
{
    Undefined = 0,
    Xp = 1,
    Money = 2,
    Resource = 4,
};

class AwardBase : public DictionaryInfo::ISerializable
{
public:
    PresentType Type = PresentType::Undefined;
    int64_t Value = 0;
    double ValueAsDouble = 0;

    static bool IsDoubleValue(PresentType type)
    {
        return type == PresentType::Money || type == PresentType::Resource;
    }

    // Toward zero, saturating; positive infinity gives the smallest value.
    static int64_t Truncate(double value)
    {
        if (std::isnan(value))
            return 0;
        if (value >= 9223372036854775808.0)
            return std::isinf(value) ? std::numeric_limits<int64_t>::min()
                                     : std::numeric_limits<int64_t>::max();
        if (value < -9223372036854775808.0)
            return std::numeric_limits<int64_t>::min();
        return static_cast<int64_t>(value);
    }

    template <class V>
    void Describe(V& v, std::string_view amountKey)
    {
        v.Code(Type, Form::U8, StatName::Fixed("AwardBase.Type"));
        if (IsDoubleValue(Type))
        {
            v.Double(ValueAsDouble, amountKey);
            if constexpr (V::IsReading)
                Value = Truncate(ValueAsDouble);
        }
        else
        {
            v.Int(Value, Form::I64, amountKey, StatName::Fixed("AwardBase.Value"));
            if constexpr (V::IsReading)
                ValueAsDouble = static_cast<double>(Value);
        }
    }
};

class XpAward : public AwardBase
{
public:
    template <class V>
    void Describe(V& v)
    {
        AwardBase::Describe(v, "xp");
    }
    SERIALIZABLE_RECORD(XpAward)
};

class MoneyAward : public AwardBase
{
public:
    template <class V>
    void Describe(V& v)
    {
        AwardBase::Describe(v, "money");
    }
    SERIALIZABLE_RECORD(MoneyAward)
};

class ResourceAward : public AwardBase
{
public:
    int32_t Resource = 0;

    template <class V>
    void Describe(V& v)
    {
        AwardBase::Describe(v, "v");
        v.Int(Resource, Form::U8, "r", "Resource");
    }
    SERIALIZABLE_RECORD(ResourceAward)
};

class AwardSerializer : public Serialization::FamilySerializer<AwardBase, AwardSerializer>
{
public:
    static constexpr std::string_view FamilyName = "award";

    static std::shared_ptr<AwardBase> Create(int32_t code)
    {
        std::shared_ptr<AwardBase> kind;
        switch (code)
        {
            case 1:
                kind = std::make_shared<XpAward>();
                break;
            case 2:
                kind = std::make_shared<MoneyAward>();
                break;
            case 4:
                kind = std::make_shared<ResourceAward>();
                break;
            default:
                return nullptr;
        }
        kind->Type = static_cast<PresentType>(code);
        return kind;
    }

    // "p", or "t" when the object has no "p".
    static int32_t ReadJsonCode(const Node& data)
    {
        using namespace Serialization::Json::JsonRead;
        const auto p = Member(data, "p");
        return Int(IsPresent(p) ? p : Member(data, "t"));
    }

    std::string_view TypeName() const override { return "Serializer"; }
};

// ---- A price-like family: one kind whose field depends on the code ---------------------------

class PriceBase : public DictionaryInfo::ISerializable
{
public:
    int32_t Type = 0;
    int64_t Value = 0;

    template <class V>
    void Describe(V& v)
    {
        v.Code(Type, Form::U8, StatName::Fixed("PriceBase.Type"));
        v.Int(Value, Form::I64, "v", StatName::Fixed("PriceBase.Value"));
    }
};

class ResourcePrice : public PriceBase
{
public:
    int32_t ResourceType = 0;
    int32_t AllianceResourceType = 0;

    template <class V>
    void Describe(V& v)
    {
        PriceBase::Describe(v);
        if (Type == 7)
            v.Int(AllianceResourceType, Form::U8, "r", "AllianceResourceType");
        else
            v.Int(ResourceType, Form::U8, "r", "ResourceType");
    }
    SERIALIZABLE_RECORD(ResourcePrice)
};

class PriceSerializer : public Serialization::FamilySerializer<PriceBase, PriceSerializer>
{
public:
    static constexpr std::string_view FamilyName = "price";

    static std::shared_ptr<PriceBase> Create(int32_t code)
    {
        if (code != 3 && code != 7)
            return nullptr;
        auto kind = std::make_shared<ResourcePrice>();
        kind->Type = code;
        return kind;
    }

    std::string_view TypeName() const override { return "Serializer"; }
};

// ---- Records that use every form --------------------------------------------------------------

enum class Kind : int32_t
{
    None = 0,
    First = 1,
    Big = 300,
};

// Read as int16 and written as uint16, as level ids are.
class Level : public DictionaryInfo::ISerializable
{
public:
    int32_t Id = 0;
    int64_t Xp = 0;

    template <class V>
    void Describe(V& v)
    {
        v.Int(Id, Form::I16, Form::U16, "lid", "Id");
        v.Int(Xp, Form::I64, "xp", "Xp");
    }
    SERIALIZABLE_RECORD(Level)
};

class Unit : public DictionaryInfo::ISerializable
{
public:
    int32_t Id = 0;
    std::string Name;

    template <class V>
    void Describe(V& v)
    {
        v.Int(Id, Form::U8, "i", "Id");
        v.String(Name, "n");
    }
    SERIALIZABLE_RECORD(Unit)
};

class EliteUnit : public Unit
{
public:
    int32_t Rank = 0;

    template <class V>
    void Describe(V& v)
    {
        Unit::Describe(v);
        v.Int(Rank, Form::I16, "rank", "Rank");
    }
    SERIALIZABLE_RECORD(EliteUnit)
};

class Building : public DictionaryInfo::ISerializable
{
public:
    int32_t Id = 0;
    int32_t Width = 0;
    int32_t Area = 0;
    int32_t Score = 0;
    int64_t Power = 0;
    Kind Category = Kind::None;
    float Scale = 0;
    double Ratio = 0;
    bool Movable = false;
    std::string Name;
    std::optional<std::string> Skin;
    Level Base;
    std::vector<std::shared_ptr<Level>> Levels;
    std::vector<std::shared_ptr<Unit>> Elites;
    std::vector<int32_t> Tags;
    Serialization::OrderedMap<int32_t, std::shared_ptr<Unit>> Units;
    Serialization::OrderedMap<int32_t, std::string> Icons;
    Serialization::SortedMap<int32_t, double> Multipliers;
    std::vector<int32_t> Ids;
    std::shared_ptr<Level> Next;
    std::shared_ptr<PriceBase> Price;
    Point Position;
    std::vector<std::shared_ptr<RequirementBase>> Requirements;

    template <class V>
    void Describe(V& v)
    {
        v.Int(Id, Form::U8, "i", "Id");
        v.Int(Width, Form::I16, "w", "Width");
        v.Int(Area, Form::U16, "a", "Area");
        v.Int(Score, Form::I32, "s", "Score");
        v.Int(Power, Form::I64, "pw", "Power");
        v.Int(Category, Form::I16, "k", "Category");
        v.Float(Scale, "sc");
        v.Double(Ratio, "ra");
        v.Bool(Movable, "m");
        v.String(Name, "n");
        v.String(Skin, "skin");
        v.Record(Base, "base");
        v.List(Levels, Form::U8, "levels", "Levels");
        v.List(Elites, Form::As<EliteUnit>, Form::U8, "elites", "Elites");
        v.List(Tags, Form::With<DictionaryInfo::ByteSerializer>, Form::U8, "tags", "Tags");
        v.Entities(Units, Form::I16, "units", "Units");
        v.Map(Icons, Form::With<DictionaryInfo::IconSerializer>, Form::U8, "icons", "Icons");
        v.Map(Multipliers, Form::With<DictionaryInfo::IntDoublePairSerializer>, Form::I32, "mult",
              "Multipliers");
        v.IntList(Ids, "ids", "Ids");
        v.Optional(Next, "next");
        v.Optional(Price, Form::With<PriceSerializer>, "price");
        v.Value(Position, Form::With<DictionaryInfo::PointSerializer>, "pos");
        v.List(Requirements, Form::With<RequirementSerializer>, Form::U8, "r", "Requirements");
    }
    SERIALIZABLE_RECORD(Building)
};

// A record whose JSON reader leaves it out when it has no "keep" member, and whose binary reader
// leaves it out when its flag is false.
class Optionally : public DictionaryInfo::ISerializable
{
public:
    int32_t Id = 0;
    bool Keep = false;

    template <class V>
    void Describe(V& v)
    {
        v.Int(Id, Form::U8, "i", "Id");
        v.Bool(Keep, "keep");
        if constexpr (V::IsReading)
        {
            if (!Keep)
                v.Reject();
        }
    }
    SERIALIZABLE_RECORD(Optionally)
};
// A building with every field set, near the limits of its widths.
inline std::shared_ptr<Building> FullBuilding()
{
    auto building = std::make_shared<Building>();
    building->Id = 255;
    building->Width = -32768;
    building->Area = 65535;
    building->Score = -2147483647 - 1;
    building->Power = 9000000000;
    building->Category = Kind::Big;
    building->Scale = 0.25f;
    building->Ratio = -1.5;
    building->Movable = true;
    building->Name = "Castle \xC3\xA9";
    building->Skin = "";
    building->Base.Id = 32767;
    building->Base.Xp = -5;
    for (int i = 1; i <= 2; ++i)
    {
        auto level = std::make_shared<Level>();
        level->Id = i;
        level->Xp = i * 100;
        building->Levels.push_back(level);
    }
    auto elite = std::make_shared<EliteUnit>();
    elite->Id = 9;
    elite->Name = "guard";
    elite->Rank = -3;
    building->Elites.push_back(elite);
    building->Tags = {0, 255, 7};
    for (int id : {4, 2})
    {
        auto unit = std::make_shared<Unit>();
        unit->Id = id;
        unit->Name = "u" + std::to_string(id);
        building->Units.insert_or_assign(id, unit);
    }
    building->Icons.insert_or_assign(1, "icon1");
    building->Icons.insert_or_assign(0, "");
    building->Multipliers[5] = 1.5;
    building->Multipliers[-1] = 0.5;
    building->Ids = {1, -1, 2147483647};
    building->Next = std::make_shared<Level>();
    building->Next->Id = 3;
    auto price = std::make_shared<ResourcePrice>();
    price->Type = 3;
    price->Value = 12;
    price->ResourceType = 2;
    building->Price = price;
    building->Position = Point(-300, 12, 0);
    auto requirement = std::make_shared<CounselorSkillRequirement>();
    requirement->Type = RequirementType::CounselorSkill;
    requirement->Level = 5;
    requirement->SkillId = 300;
    requirement->CounselorId = 2;
    building->Requirements.push_back(requirement);
    auto level = std::make_shared<HumanLevelRequirement>();
    level->Type = RequirementType::HeroLevel;
    level->Level = 30;
    building->Requirements.push_back(level);
    return building;
}
}  // namespace TestRecords
