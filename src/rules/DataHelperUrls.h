#pragma once

#include <string>
#include <unordered_map>

#include "net/JSONNode.h"

// The service addresses the main content manifest sets: help, support questions, the fan group
// and the support-ticket system. Until a manifest sets them the help and question addresses
// lead to the operator's support portal and the group address to its group page. A static-state
// reset restores these defaults.
namespace DataHelper
{
extern std::string FBGroupnUrl;
extern std::string HelpUrlRu;
extern std::string HelpUrlEn;
extern std::string QuestionUrlEn;
extern std::string QuestionUrlRu;
extern bool SupportTiketSystemEnabled;
extern std::string SupportTiketSystemUrl;
extern std::string SupportConversationSystemUrl;
// Language code to address.
extern std::unordered_map<std::string, std::string> HelpURLs;
extern std::unordered_map<std::string, std::string> QuestionURLs;

// For each element of the array, in order, maps its "lang" text to its "url" text; a later
// element replaces an earlier one of the same language.
void SetNewHelpURL(const SimpleJson::JSONNodePtr& node);
void SetNewnewQuestionURL(const SimpleJson::JSONNodePtr& node);
}  // namespace DataHelper
