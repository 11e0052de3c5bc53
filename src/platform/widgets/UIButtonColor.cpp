/*
 * Tints a target widget by pointer state. Awake picks the target and records its colour; enabling,
 * disabling and pointer events then go through the virtual SetState, so a subclass can add to each
 * transition.
 */
#include "platform/widgets/UIButtonColor.h"

#include "platform/widgets/BoxCollider.h"
#include "platform/widgets/ComponentRegistry.h"
#include "platform/widgets/UICamera.h"
#include "platform/widgets/UIWidget.h"

namespace Toolkit
{
TOOLKIT_COMPONENT(UIButtonColor);

void UIButtonColor::DescribeFields(FieldList& fields)
{
    fields.Add("tweenTarget", &UIButtonColor::tweenTarget);
    fields.Add("hover", &UIButtonColor::hover);
    fields.Add("pressed", &UIButtonColor::pressed);
    fields.Add("disabledColor", &UIButtonColor::disabledColor);
    fields.Add("duration", &UIButtonColor::duration);
}

UIWidget* UIButtonColor::TargetWidget() const
{
    Engine::SceneObject* target = tweenTarget ? tweenTarget.Get() : Owner();
    return target ? target->GetComponent<UIWidget>() : nullptr;
}

void UIButtonColor::Awake()
{
    if (!tweenTarget)
        tweenTarget = Owner();
    // Read before a state is applied, or a tint could be taken for the normal colour.
    if (UIWidget* widget = TargetWidget())
        _defaultColor = widget->GetColor();
    _initialized = true;
}

void UIButtonColor::OnEnable()
{
    SetState(IsEnabled() ? State::Normal : State::Disabled, true);
}

void UIButtonColor::OnDisable()
{
    // Before Awake the default colour is still white, and restoring it would paint the target
    // white.
    if (_initialized && tweenTarget)
        SetState(State::Normal, true);
}

bool UIButtonColor::IsEnabled() const
{
    if (!Enabled())
        return false;
    auto* box = Owner()->GetComponent<BoxCollider>();
    return !box || box->Enabled();
}

void UIButtonColor::SetIsEnabled(bool enabled)
{
    if (auto* box = Owner()->GetComponent<BoxCollider>())
        box->SetEnabled(enabled);
    else
        SetEnabled(enabled);
    // Comes last, so Disabled remains even if disabling the component runs OnDisable, which sets
    // Normal.
    SetState(enabled ? State::Normal : State::Disabled, false);
}

void UIButtonColor::SetState(State state, bool instant)
{
    (void)instant;
    _state = state;
    UIWidget* widget = TargetWidget();
    if (!widget)
        return;
    switch (state)
    {
        case State::Normal:
            widget->SetColor(_defaultColor);
            break;
        case State::Hover:
            widget->SetColor(hover);
            break;
        case State::Pressed:
            widget->SetColor(pressed);
            break;
        case State::Disabled:
            widget->SetColor(disabledColor);
            break;
    }
}

void UIButtonColor::OnPress(bool isPressed)
{
    if (!IsEnabled())
        return;
    // UICamera keeps the hovered object during a pointer's drag, so a release elsewhere first
    // gives Hover; the OnHover(false) that follows makes it Normal.
    if (isPressed)
        SetState(State::Pressed, false);
    else
        SetState(UICamera::HoveredObject() == Owner() ? State::Hover : State::Normal, false);
}

void UIButtonColor::OnHover(bool over)
{
    // A pressed button keeps its pressed colour until the release, whatever the hover does.
    if (!IsEnabled() || _state == State::Pressed)
        return;
    SetState(over ? State::Hover : State::Normal, false);
}
}  // namespace Toolkit
