#include "dictionary/records/RatioCollection.h"

#include <string>

#include "net/JSONArray.h"
#include "platform/core/MathEx.h"

namespace DictionaryInfo
{
namespace JsonRead = Serialization::Json::JsonRead;

double RatioCollection::RoundRatio(double ratio)
{
    return MathEx::Round(ratio * 10000.0) / 10000.0;
}

void RatioCollection::ReadRatios(const JsonRead::Node& node)
{
    Ratios.clear();
    const auto ratios = JsonRead::Array(JsonRead::Member(node, "ratio"), "ratio");
    Ratios.reserve(static_cast<size_t>(ratios->Count()));
    for (const auto& element : *ratios)
    {
        const auto kind = static_cast<Api::RatioType>(JsonRead::Int(JsonRead::Member(element, "k")));
        Ratios.insert_or_assign(kind, RoundRatio(JsonRead::Double(JsonRead::Member(element, "v"))));
    }
}

void RatioCollection::ReadRatios(Serialization::Binary::BinaryReader& reader)
{
    Ratios.clear();
    const int32_t count = reader.ReadByte();
    reader.CheckCount(count, 9);
    Ratios.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
    {
        const auto kind = static_cast<Api::RatioType>(reader.ReadByte());
        Ratios.insert_or_assign(kind, RoundRatio(reader.ReadDouble()));
    }
}

void RatioCollection::WriteRatios(Serialization::Binary::BinaryWriter& writer,
                                  std::string_view className) const
{
    const std::string prefix = std::string(className) + ".Ratios.";
    writer.Write<uint8_t>(static_cast<int64_t>(Ratios.size()), prefix + "Count");
    for (const auto& [kind, ratio] : Ratios)
    {
        writer.Write<uint8_t>(kind, prefix + "Key");
        writer.WriteDouble(ratio);
    }
}
}  // namespace DictionaryInfo
