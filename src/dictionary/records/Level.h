#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "dictionary/records/ILevel.h"
#include "dictionary/records/Obtains.h"
#include "dictionary/records/ObtainsHelper.h"
#include "dictionary/serialization/JsonRead.h"
#include "dictionary/serialization/OrderedMap.h"
#include "dictionary/serialization/SerializableRecord.h"

namespace DictionaryInfo
{
// The common base of the level records: an id, experience, power, points, images per fraction and
// how the level is obtained. Derived levels describe these first, then their own fields; a level
// whose images take another form replaces the three image operations.
class Level : public ILevel, public ISerializable
{
public:
    struct Fraction
    {
        std::string Skin;
        std::string Icon;
        std::string PreviewIcon;
    };

    // Read as int16 and written as uint16: an id of 32768 or more writes but reads back negative.
    int32_t Id = 0;
    int64_t Xp = 0;
    int64_t Power = 0;
    int32_t Points = 0;
    Serialization::OrderedMap<int32_t, Fraction> Fractions;

    const std::shared_ptr<DictionaryInfo::Obtains>& Obtains() const override { return _obtains; }
    void SetObtains(std::shared_ptr<DictionaryInfo::Obtains> obtains) { _obtains = std::move(obtains); }

    // "levelSkins": objects with "fractionId" (0 when absent), "icon", "skin" and "previewIcon";
    // a later element of a fraction replaces an earlier one.
    virtual void ParseImages(const Serialization::Json::JsonRead::Node& node);
    // A uint8 count, then per fraction its uint8 id, the icon, the skin and the preview icon.
    virtual void ParseImages(Serialization::Binary::BinaryReader& reader);
    virtual void WriteImages(Serialization::Binary::BinaryWriter& writer) const;

    template <class V>
    void Describe(V& v)
    {
        DescribeHead(v);
        DescribeImages(v);
        DescribeObtains(v);
    }
    SERIALIZABLE_RECORD(Level)

protected:
    template <class V>
    void DescribeHead(V& v)
    {
        namespace Form = Serialization::Form;
        namespace JsonRead = Serialization::Json::JsonRead;
        using Serialization::StatName;
        // "lid", or "i" when the object has no "lid".
        std::string_view idKey = "lid";
        if constexpr (V::IsJson)
        {
            if (!JsonRead::IsPresent(JsonRead::Member(v.Data(), "lid")))
                idKey = "i";
        }
        v.Int(Id, Form::I16, Form::U16, idKey, StatName::Fixed("Level.Id"));
        v.Int(Xp, Form::I64, "xp", StatName::Fixed("Level.Xp"));
        v.Int(Power, Form::I64, "pw", StatName::Fixed("Level.Power"));
        v.Int(Points, Form::U8, "points", StatName::Fixed("Level.Points"));
    }

    template <class V>
    void DescribeImages(V& v)
    {
        if constexpr (V::IsJson)
            ParseImages(v.Data());
        else if constexpr (V::IsReading)
            ParseImages(v.Reader());
        else
            WriteImages(v.Writer());
    }

    template <class V>
    void DescribeObtains(V& v)
    {
        ObtainsHelper::Describe(v, _obtains, "o");
    }

private:
    std::shared_ptr<DictionaryInfo::Obtains> _obtains;
};
}  // namespace DictionaryInfo
