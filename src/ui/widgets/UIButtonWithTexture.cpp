/*
 * Registers the extra sprite and its four colours beside the button's own fields and applies the
 * colour that belongs to a new state. SetState picks the colour, writes it to the sprite if one is
 * set, and then hands the state to the base button.
 */
#include "ui/widgets/UIButtonWithTexture.h"

#include "platform/widgets/ComponentRegistry.h"

TOOLKIT_COMPONENT(UIButtonWithTexture);

void UIButtonWithTexture::DescribeFields(Toolkit::FieldList& fields)
{
    Toolkit::UIButton::DescribeFields(fields);
    fields.Add("UiSpriteOnButton", &UIButtonWithTexture::UiSpriteOnButton);
    fields.Add("normalSpriteColor", &UIButtonWithTexture::normalSpriteColor);
    fields.Add("hoverSpriteColor", &UIButtonWithTexture::hoverSpriteColor);
    fields.Add("pressedSpriteColor", &UIButtonWithTexture::pressedSpriteColor);
    fields.Add("disabledSpriteColor", &UIButtonWithTexture::disabledSpriteColor);
}

void UIButtonWithTexture::SetState(State state, bool instant)
{
    const Engine::Color* color = nullptr;
    switch (state)
    {
        case State::Normal:
            color = &normalSpriteColor;
            break;
        case State::Hover:
            color = &hoverSpriteColor;
            break;
        case State::Pressed:
            color = &pressedSpriteColor;
            break;
        case State::Disabled:
            color = &disabledSpriteColor;
            break;
    }
    // A state outside the four cases changes nothing, and the base button is not told of it
    // either.
    if (!color)
        return;
    if (UISprite* sprite = UiSpriteOnButton.Get())
        sprite->SetColor(*color);
    Toolkit::UIButton::SetState(state, instant);
}
