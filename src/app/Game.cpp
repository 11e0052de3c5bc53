#include "app/Game.h"

#include "app/CoreBase.h"
#include "data/User.h"
#include "localization/LanguageDefaults.h"
#include "localization/texts/Language.h"
#include "localization/texts/XMessage.h"
#include "platform/core/Format.h"
#include "ui/PanelManager.h"

Game* Game::Current()
{
    CoreBase* root = CoreBase::Instance();
    return root ? root->GetComponent<Game>() : nullptr;
}

void Game::ConnectionError(const std::string& code, const std::string& message)
{
    std::string caption;
    std::string text;
    if (Language::IsLoaded())
    {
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
    PanelManager::Instance()->ShowError(caption, text, code, "", nullptr, message);
}

void Game::BundleLoadError(const std::string& path)
{
    ConnectionError("Failed to load resources", Format("File: '{0}'.", path));
}
