#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <string_view>
#include "app/config/BaseConfig.h"
#include "data/DataField.h"

#include "app/config/TextMap.h"

namespace Configs
{
// Key "quorvelId": the own-account password page.
class QuorvelIdConfig : public BaseConfig
{
public:
    static constexpr const char* SourceId = "android";

    using BaseConfig::BaseConfig;

    DATA_FIELD(std::string, AppId, "appId")
    // With the places "{host}", "{lang}", "{sourceId}", "{appId}" and "{signature}".
    DATA_FIELD(std::string, Url, "url")
    DATA_FIELD(std::string, Host, "liveHost")
    // Language code to signature; null when the key is missing.
    DATA_RECORD(TextMap, LangSignatures, "signature")
    // Client language code to the one the page expects; null when the key is missing.
    DATA_RECORD(TextMap, FixLangs, "fixLangs")

    // The FixLangs entry for the code when it is not empty, else the code.
    std::string GetLang(std::string_view languageCode) const;
    std::string GetSourceId() const { return SourceId; }
    // The page address for the language. When Url, the signature, Host or AppId is empty, the
    // template is `fallbackTemplate` (the start parameter); an empty template gives "". The
    // language is URL-encoded; configuration values go in as they are; an empty value removes
    // its place.
    std::string GetRestorePasswordUrl(std::string_view languageCode, std::string_view fallbackTemplate) const;
    // The same with the start parameter QuorvelIdResorePasswordUrl as the fallback.
    std::string GetRestorePasswordUrl(std::string_view languageCode) const;
};
}  // namespace Configs
