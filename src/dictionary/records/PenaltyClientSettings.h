#pragma once

#include <optional>
#include <string>

#include "dictionary/serialization/SerializableRecord.h"

namespace DictionaryInfo
{
// The images of the penalty competition. Without a "Penalty" node all six stay unset; an unset
// image is written as the empty string.
class PenaltyClientSettings : public ISerializable
{
public:
    std::optional<std::string> MapCompetitionIcon;
    std::optional<std::string> AttackImage;
    std::optional<std::string> DefenseImage;
    std::optional<std::string> WinnerImage;
    std::optional<std::string> LoserImage;
    std::optional<std::string> ReportWinnerImage;

    template <class V>
    void Describe(V& v)
    {
        if constexpr (V::IsJson)
        {
            if (!Serialization::Json::JsonRead::IsPresent(v.Data()))
                return;
        }
        Text(v, MapCompetitionIcon, "MapCompetitionIcon");
        Text(v, AttackImage, "AttackImage");
        Text(v, DefenseImage, "DefenseImage");
        Text(v, WinnerImage, "WinImage");
        Text(v, LoserImage, "LoseImage");
        Text(v, ReportWinnerImage, "ReportWinnerImage");
    }
    SERIALIZABLE_RECORD(PenaltyClientSettings)

private:
    // Present: its text (a missing member gives ""). Written: unset as "".
    template <class V>
    static void Text(V& v, std::optional<std::string>& value, std::string_view json)
    {
        std::string text = value.value_or(std::string());
        v.String(text, json);
        if constexpr (V::IsReading)
            value = std::move(text);
    }
};
}  // namespace DictionaryInfo
