/*
 * Shows a connection failure to the player, or logs it while there is no panel manager. The
 * caption and text come from the language once it is loaded and from the defaults before that, so
 * a missing language file can itself be reported. Resource failures take the same route.
 */
#include "app/Game.h"
#include "data/User.h"
#include "localization/LanguageDefaults.h"
#include "localization/texts/Language.h"
#include "localization/texts/XMessage.h"
#include "platform/core/Format.h"
#include "platform/engine/Log.h"
#include "ui/panels/PanelManager.h"

void Game::ConnectionError(const std::string& code, const std::string& message)
{
    std::string caption;
    std::string text;
    if (Language::IsLoaded())
    {
        // An absent text becomes an empty string rather than stopping the report.
        const auto& texts = *Language::Message;
        caption = texts.ErrorConnection().value_or("");
        text = texts.ThereWasErrorOfConnectingToServerUnfortunatelyGameCantFunctionWithoutActiveConnection()
                   .value_or("") +
               "\n\n" + texts.TryToRestartItInAFewMinutesOrContactSupport().value_or("");
    }
    else
    {
        const auto& texts = *LanguageDefaults::Common;
        caption = texts.ConnectionError().value_or("");
        text = texts.DefaultConnectionErrorDescription1().value_or("") + "\n\n" +
               texts.DefaultConnectionErrorDescription2().value_or("");
    }
    if (PanelManager* panels = PanelManager::Instance())
        panels->ShowError(caption, text, code, "", nullptr, message);
    else
        Engine::Log::Error("Game: connection error before the interface exists: " + caption + " [" + code +
                           "] " + message);
}

void Game::BundleLoadError(const std::string& path)
{
    // The fixed phrase fills the code slot and the file the message, so the log line ends with
    // "[Failed to load resources] File: 'path'.".
    ConnectionError("Failed to load resources", Format("File: '{0}'.", path));
}
