#pragma once

#include <string>
#include <vector>

#include "platform/core/Handlers.h"

// Opens, stacks and closes the interface's panels. For now only the error screen of the start-up,
// which is recorded (and logged, as nothing is drawn); the panel manager completes it.
class PanelManager
{
public:
    struct ErrorScreen
    {
        std::string caption;
        std::string text;
        std::string errorCode;
        std::string buttonText;
        EmptyHandler buttonAction;
        std::string additionalMessage;
    };

    // Made on first use.
    static PanelManager* Instance();

    // Set while a panel is being opened.
    bool IsPanelOpening = false;

    void ShowError(const std::string& caption, const std::string& text, const std::string& errorCode,
                   const std::string& buttonText, EmptyHandler buttonAction,
                   const std::string& additionalMessage);

    // The error screens shown, first first.
    const std::vector<ErrorScreen>& ShownErrors() const { return _shownErrors; }

private:
    std::vector<ErrorScreen> _shownErrors;
};
