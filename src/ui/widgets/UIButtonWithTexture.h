#pragma once

#include "platform/engine/Color.h"
#include "platform/engine/Ref.h"
#include "platform/widgets/UIButton.h"
#include "ui/widgets/UISprite.h"

// A button that also recolours one extra sprite (an icon over its background) by its state.
class UIButtonWithTexture : public Toolkit::UIButton
{
public:
    Engine::Ref<UISprite> UiSpriteOnButton;
    Engine::Color normalSpriteColor = Engine::Color::White();
    Engine::Color hoverSpriteColor = Engine::Color::White();
    Engine::Color pressedSpriteColor = Engine::Color::White();
    Engine::Color disabledSpriteColor = Engine::Color::White();

    static void DescribeFields(Toolkit::FieldList& fields);
    // The extra sprite's colour first, then the button's own state (colour and sprite).
    void SetState(State state, bool instant) override;
};
