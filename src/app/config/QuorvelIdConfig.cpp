/*
 * Builds the password page address for a language. The client's language code is first mapped to
 * the page's own code, which then selects the signature and fills the language place. The template
 * comes from the configuration when its parts are complete, otherwise from the caller.
 */
#include "app/config/QuorvelIdConfig.h"

#include "app/CoreBase.h"
#include "app/Parameters.h"
#include "app/config/UrlTemplate.h"

namespace Configs
{
std::string QuorvelIdConfig::GetLang(std::string_view languageCode) const
{
    if (const std::shared_ptr<TextMap> fixes = FixLangs())
    {
        std::string fixed = fixes->Get(languageCode);
        if (!fixed.empty())
            return fixed;
    }
    return std::string(languageCode);
}

std::string QuorvelIdConfig::GetRestorePasswordUrl(std::string_view languageCode,
                                                   std::string_view fallbackTemplate) const
{
    const std::string code = GetLang(languageCode);
    const std::shared_ptr<TextMap> signatures = LangSignatures();
    const std::string signature = signatures ? signatures->Get(code) : std::string();
    const std::string host = Host();
    const std::string appId = AppId();
    std::string url = Url();
    // One missing part rejects the configured template as a whole, even when Url is set. The parts
    // that do exist are still filled into the fallback below.
    if (url.empty() || signature.empty() || host.empty() || appId.empty())
        url = std::string(fallbackTemplate);
    if (url.empty())
        return {};
    url = UrlTemplate::ReplaceAll(std::move(url), "{host}", host);
    url = UrlTemplate::ReplaceAll(std::move(url), "{lang}", UrlTemplate::Encode(code));
    url = UrlTemplate::ReplaceAll(std::move(url), "{sourceId}", SourceId);
    url = UrlTemplate::ReplaceAll(std::move(url), "{appId}", appId);
    return UrlTemplate::ReplaceAll(std::move(url), "{signature}", signature);
}

std::string QuorvelIdConfig::GetRestorePasswordUrl(std::string_view languageCode) const
{
    const Parameters* params = CoreBase::Params();
    // Without parameters the fallback is empty. The temporary string lives until the call returns,
    // so the view passed in stays valid.
    return GetRestorePasswordUrl(languageCode, params ? params->QuorvelIdResorePasswordUrl : std::string());
}
}  // namespace Configs
