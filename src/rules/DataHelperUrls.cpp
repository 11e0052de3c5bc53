/*
 * Holds the service addresses as global state and fills the two per-language maps from JSON. The
 * initialisers and Restore set the same values separately, so a default changed in one has to be
 * changed in the other. Both setters merge into their map, and nothing here but the reset empties
 * it.
 */
#include "rules/DataHelperUrls.h"

#include "net/JSONArray.h"
#include "platform/core/StaticState.h"

namespace DataHelper
{
namespace
{
constexpr const char* SupportPortal = "https://support.norveks.example/";
constexpr const char* GroupPage = "https://social.norveks.example/norveks";

void Restore()
{
    FBGroupnUrl = GroupPage;
    HelpUrlRu = SupportPortal;
    HelpUrlEn = SupportPortal;
    QuestionUrlEn = SupportPortal;
    QuestionUrlRu = SupportPortal;
    SupportTiketSystemEnabled = false;
    SupportTiketSystemUrl.clear();
    SupportConversationSystemUrl.clear();
    HelpURLs.clear();
    QuestionURLs.clear();
}

void MapLanguages(const SimpleJson::JSONNodePtr& node, std::unordered_map<std::string, std::string>& target)
{
    // A null or non-array node leaves the earlier entries in place.
    if (SimpleJson::JSONNode::IsNull(node) || !node->IsArray())
        return;
    for (const auto& element : *node->AsArray())
    {
        if (SimpleJson::JSONNode::IsNull(element) || !element->IsObject())
            continue;
        // Without a "lang" text the address goes under the empty key; without a "url" text an
        // empty address replaces the earlier one.
        target[SimpleJson::JSONNode::ToText(element->Get("lang")).value_or("")] =
            SimpleJson::JSONNode::ToText(element->Get("url")).value_or("");
    }
}
}  // namespace

std::string FBGroupnUrl = GroupPage;
std::string HelpUrlRu = SupportPortal;
std::string HelpUrlEn = SupportPortal;
std::string QuestionUrlEn = SupportPortal;
std::string QuestionUrlRu = SupportPortal;
bool SupportTiketSystemEnabled = false;
std::string SupportTiketSystemUrl;
std::string SupportConversationSystemUrl;
std::unordered_map<std::string, std::string> HelpURLs;
std::unordered_map<std::string, std::string> QuestionURLs;

STATIC_STATE_RESET(DataHelperUrls, Restore);

void SetNewHelpURL(const SimpleJson::JSONNodePtr& node)
{
    MapLanguages(node, HelpURLs);
}

void SetNewnewQuestionURL(const SimpleJson::JSONNodePtr& node)
{
    MapLanguages(node, QuestionURLs);
}
}  // namespace DataHelper
