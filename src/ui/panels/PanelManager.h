#pragma once

#include <string>
#include <vector>

#include "platform/core/Handlers.h"
#include "platform/engine/Behaviour.h"
#include "platform/widgets/FieldList.h"

// The panel manager: opens, stacks and closes every panel. What exists of it so far is its
// presence (the sound service plays nothing before it exists) and the interface scale.
class PanelManager : public Engine::Behaviour
{
public:
    // The live panel manager, or null.
    static PanelManager* Instance();

    // Device pixels per interface unit.
    float Scale = 1;

    static void DescribeFields(Toolkit::FieldList& fields);

    // Set while a panel is being opened.
    bool IsPanelOpening = false;

    // The error screen (PanelManagerErrors.cpp): recorded and logged until the dialog exists.
    struct ErrorScreen
    {
        std::string caption;
        std::string text;
        std::string errorCode;
        std::string buttonText;
        EmptyHandler buttonAction;
        std::string additionalMessage;
    };
    void ShowError(const std::string& caption, const std::string& text, const std::string& errorCode,
                   const std::string& buttonText, EmptyHandler buttonAction,
                   const std::string& additionalMessage);
    const std::vector<ErrorScreen>& ShownErrors() const { return _shownErrors; }
    // Scale of the live manager, 1 without one; never 0 or less, so dividing by it is safe.
    static float CurrentScale();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::vector<ErrorScreen> _shownErrors;
};
