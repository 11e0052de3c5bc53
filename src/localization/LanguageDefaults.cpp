/*
 * Keeps one start-up text document and the group objects that read from it. The groups hold no
 * texts themselves: each accessor looks its key up in Json at the moment of the call. Init parses
 * and installs in one go, while Parse and Install can be called apart so that parsing runs off the
 * main thread.
 */
#include "localization/LanguageDefaults.h"

#include "localization/LanguageDocument.h"
#include "net/JSONClass.h"
#include "platform/core/StaticState.h"
#include "platform/engine/Log.h"

std::string LanguageDefaults::currentLang;
SimpleJson::JSONNodePtr LanguageDefaults::Json;
std::shared_ptr<LanguageDefaults::XCommon> LanguageDefaults::Common;
std::shared_ptr<LanguageDefaults::XUpdate> LanguageDefaults::Update;
std::shared_ptr<LanguageDefaults::XProgress> LanguageDefaults::Progress;
std::shared_ptr<LanguageDefaults::XCommunity> LanguageDefaults::Community;
std::shared_ptr<LanguageDefaults::XFreeSpace> LanguageDefaults::FreeSpace;
std::shared_ptr<LanguageDefaults::XMaintenance> LanguageDefaults::Maintenance;
std::shared_ptr<LanguageDefaults::XDownloadSize> LanguageDefaults::DownloadSize;
std::shared_ptr<LanguageDefaults::XGameMaintenance> LanguageDefaults::GameMaintenance;

namespace
{
void MakeGroups()
{
    LanguageDefaults::Common = std::make_shared<LanguageDefaults::XCommon>();
    LanguageDefaults::Update = std::make_shared<LanguageDefaults::XUpdate>();
    LanguageDefaults::Progress = std::make_shared<LanguageDefaults::XProgress>();
    LanguageDefaults::Community = std::make_shared<LanguageDefaults::XCommunity>();
    LanguageDefaults::FreeSpace = std::make_shared<LanguageDefaults::XFreeSpace>();
    LanguageDefaults::Maintenance = std::make_shared<LanguageDefaults::XMaintenance>();
    LanguageDefaults::DownloadSize = std::make_shared<LanguageDefaults::XDownloadSize>();
    LanguageDefaults::GameMaintenance = std::make_shared<LanguageDefaults::XGameMaintenance>();
}

void Reset()
{
    LanguageDefaults::currentLang.clear();
    LanguageDefaults::Json = std::make_shared<SimpleJson::JSONClass>();
    MakeGroups();
}

// Must stay below the static members: within one source file they are constructed in order, and
// Reset assigns to them.
const bool initialized = (Reset(), true);
STATIC_STATE_RESET(LanguageDefaults, Reset);
}  // namespace

void LanguageDefaults::Init(std::string_view content, const std::string& lang)
{
    // Install makes the same check, but making it here first also saves the parse.
    if (lang == currentLang)
        return;
    std::string error;
    auto document = Parse(content, error);
    // A failed parse is only logged here; the null document still goes to Install, which records
    // the code.
    if (!document)
        Engine::Log::Error("LanguageDefaults: " + error + "; the start-up texts in use are kept");
    Install(lang, std::move(document));
}

SimpleJson::JSONNodePtr LanguageDefaults::Parse(std::string_view content, std::string& error)
{
    return LanguageDocument::Parse(content, error);
}

void LanguageDefaults::Install(const std::string& lang, SimpleJson::JSONNodePtr document)
{
    if (lang == currentLang)
        return;
    // Taken before the null check, so a failed document also counts as tried.
    currentLang = lang;
    if (!document)
        return;
    Json = std::move(document);
    MakeGroups();
}
