#include "data/LocalizationContainerData.h"

#include "net/JSONArray.h"
#include "net/JSONClass.h"

namespace Data
{
std::optional<std::string> LocalizationContainerData::Get(std::string_view language) const
{
    if (_data->IsObject())
        return GetCachedString(language);
    if (!_data->IsArray())
        return std::nullopt;
    for (const SimpleJson::JSONNodePtr& item : static_cast<const SimpleJson::JSONArray&>(*_data).Items())
    {
        if (!item || !item->IsObject())
            continue;
        const auto& entry = static_cast<const SimpleJson::JSONClass&>(*item);
        SimpleJson::JSONNodePtr code;
        if (entry.TryGetValue("l", code))
        {
            if (code && code->Value() == language)
            {
                SimpleJson::JSONNodePtr text;
                return entry.TryGetValue("t", text) && text ? text->Value() : std::string();
            }
            continue;
        }
        if (entry.Count() == 1)
        {
            const auto& [key, text] = entry.Items().front();
            if (key == language)
                return text ? text->Value() : std::string();
        }
    }
    return std::nullopt;
}
}  // namespace Data
