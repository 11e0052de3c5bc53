/*
 * Swaps the sprite on a button's target as its state changes and runs the click handlers. SetState
 * lets UIButtonColor apply the colour first, then hands the state's sprite name to SetSprite.
 * Awake fills in a missing normal name from the target, because that name is the fallback for the
 * other states.
 */
#include "platform/widgets/UIButton.h"

#include <exception>

#include "platform/engine/Log.h"
#include "platform/widgets/ComponentRegistry.h"
#include "platform/widgets/UIBasicSprite.h"

namespace Toolkit
{
TOOLKIT_COMPONENT(UIButton);

UIButton* UIButton::current = nullptr;

void UIButton::DescribeFields(FieldList& fields)
{
    UIButtonColor::DescribeFields(fields);
    fields.Add("normalSprite", &UIButton::normalSprite);
    fields.Add("hoverSprite", &UIButton::hoverSprite);
    fields.Add("pressedSprite", &UIButton::pressedSprite);
    fields.Add("disabledSprite", &UIButton::disabledSprite);
}

UIBasicSprite* UIButton::TargetSprite() const
{
    Engine::SceneObject* target = tweenTarget ? tweenTarget.Get() : Owner();
    return target ? target->GetComponent<UIBasicSprite>() : nullptr;
}

void UIButton::Awake()
{
    UIButtonColor::Awake();
    if (normalSprite.empty())
    {
        if (UIBasicSprite* sprite = TargetSprite())
            normalSprite = sprite->SpriteName();
    }
}

void UIButton::SetSprite(const std::string& name)
{
    UIBasicSprite* sprite = TargetSprite();
    if (!sprite)
        return;
    // With no hover name set, hovering shows the normal sprite; if that is empty too, the current
    // sprite stays.
    const std::string& chosen = name.empty() ? normalSprite : name;
    if (!chosen.empty() && sprite->SpriteName() != chosen)
        sprite->SetSpriteName(chosen);
}

void UIButton::SetState(State state, bool instant)
{
    UIButtonColor::SetState(state, instant);
    switch (state)
    {
        case State::Normal:
            SetSprite(normalSprite);
            break;
        case State::Hover:
            SetSprite(hoverSprite);
            break;
        case State::Pressed:
            SetSprite(pressedSprite);
            break;
        case State::Disabled:
            SetSprite(disabledSprite);
            break;
    }
}

void UIButton::OnClick()
{
    // The static pointer doubles as a lock across all buttons: a click raised from inside a
    // handler is dropped.
    if (!IsEnabled() || current)
        return;
    current = this;
    // The destructor clears the lock however the function is left, even by an exception.
    struct Reset
    {
        ~Reset() { UIButton::current = nullptr; }
    } reset;
    // A handler may close the button's panel; the rest still run this once.
    onClick.Invoke();
}
}  // namespace Toolkit
