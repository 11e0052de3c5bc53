#pragma once

#include <cstdint>

#include "dictionary/records/ApiEnums.h"
#include "dictionary/serialization/OrderedMap.h"
#include "dictionary/serialization/SerializableRecord.h"

namespace DictionaryInfo
{
// The price multipliers of one ratio level, by ratio kind (resources, time, money, experience,
// power). Each multiplier is kept to 4 decimals, a tie to even; users take 1 for a missing kind.
class RatioCollection : public ISerializable
{
public:
    int32_t Id = 0;
    Serialization::OrderedMap<Api::RatioType, double> Ratios;

    // To 4 decimals, a tie to even.
    static double RoundRatio(double ratio);

    template <class V>
    void Describe(V& v)
    {
        v.Int(Id, Serialization::Form::U8, "ratioLevel", "Id");
        if constexpr (V::IsJson)
            ReadRatios(v.Data());
        else if constexpr (V::IsReading)
            ReadRatios(v.Reader());
        else
            WriteRatios(v.Writer(), v.ClassName());
    }
    SERIALIZABLE_RECORD(RatioCollection)

private:
    // "ratio": objects with "k" (the kind) and "v" (the multiplier); a later kind replaces.
    void ReadRatios(const Serialization::Json::JsonRead::Node& node);
    // A uint8 count, then per kind its uint8 code and the float64 multiplier.
    void ReadRatios(Serialization::Binary::BinaryReader& reader);
    void WriteRatios(Serialization::Binary::BinaryWriter& writer, std::string_view className) const;
};
}  // namespace DictionaryInfo
