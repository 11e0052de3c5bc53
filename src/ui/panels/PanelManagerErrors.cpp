/*
 * Turns a request for an error screen into a warning in the log and a stored record.
 */
#include <utility>

#include "platform/engine/Log.h"
#include "ui/panels/PanelManager.h"

void PanelManager::ShowError(const std::string& caption, const std::string& text,
                             const std::string& errorCode, const std::string& buttonText,
                             EmptyHandler buttonAction, const std::string& additionalMessage)
{
    // An error ends the opening state, whichever panel had set it.
    IsPanelOpening = false;
    // Nothing is drawn: the log shows the screen.
    Engine::Log::Warning("Error screen: " + caption + " [" + errorCode + "] " + text +
                         (additionalMessage.empty() ? std::string() : " (" + additionalMessage + ")"));
    // The action is moved into the record and is not called here.
    _shownErrors.push_back(
        {caption, text, errorCode, buttonText, std::move(buttonAction), additionalMessage});
}
