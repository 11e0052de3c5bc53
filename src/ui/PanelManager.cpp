/*
 * Creates the single PanelManager on first request and keeps the errors it was told to show, in
 * order of arrival.
 */
#include "ui/PanelManager.h"

#include <memory>
#include <utility>

#include "platform/core/StaticState.h"
#include "platform/engine/Log.h"

namespace
{
std::unique_ptr<PanelManager>& Manager()
{
    // The holder is allocated and not freed, so no destructor runs at program exit. The reset
    // below destroys the manager; the next Instance() call builds a new one, and pointers taken
    // earlier dangle.
    static std::unique_ptr<PanelManager>* manager = new std::unique_ptr<PanelManager>;
    return *manager;
}

STATIC_STATE_RESET(PanelManager, [] { Manager().reset(); });
}  // namespace

PanelManager* PanelManager::Instance()
{
    auto& manager = Manager();
    if (!manager)
        manager = std::make_unique<PanelManager>();
    return manager.get();
}

void PanelManager::ShowError(const std::string& caption, const std::string& text,
                             const std::string& errorCode, const std::string& buttonText,
                             EmptyHandler buttonAction, const std::string& additionalMessage)
{
    IsPanelOpening = false;
    Engine::Log::Warning("Error screen: " + caption + " [" + errorCode + "] " + text +
                         (additionalMessage.empty() ? std::string() : " (" + additionalMessage + ")"));
    // The button action is only stored here, not run.
    _shownErrors.push_back(
        {caption, text, errorCode, buttonText, std::move(buttonAction), additionalMessage});
}
