/*
 * Lets the base slider refresh first, then shows the same value on a second widget, through the
 * fill amount of a filled sprite or the draw region of anything else.
 */
#include "ui/widgets/AnimatedProgressBar.h"

#include "platform/widgets/ComponentRegistry.h"
#include "platform/widgets/UIBasicSprite.h"

TOOLKIT_COMPONENT(AnimatedProgressBar);

void AnimatedProgressBar::DescribeFields(Toolkit::FieldList& fields)
{
    Toolkit::UIProgressBar::DescribeFields(fields);
    fields.Add("mFG2", &AnimatedProgressBar::mFG2);
}

void AnimatedProgressBar::ForceUpdate()
{
    Toolkit::UISlider::ForceUpdate();
    Toolkit::UIWidget* second = mFG2.Get();
    if (!second)
        return;
    const float v = Value();
    auto* sprite = dynamic_cast<Toolkit::UIBasicSprite*>(second);
    // The draw region holds the left, bottom, right and top fractions. At 0.3 a horizontal bar
    // shows 0 to 0.3 of the width, or 0.7 to 1 when inverted.
    if (sprite && sprite->GetType() == Toolkit::UIBasicSprite::Type::Filled)
    {
        sprite->SetFillDirection(IsHorizontal() ? Toolkit::UIBasicSprite::FillDirection::Horizontal
                                                : Toolkit::UIBasicSprite::FillDirection::Vertical);
        sprite->SetInvert(IsInverted());
        sprite->SetFillAmount(v);
    }
    else if (IsHorizontal())
        second->SetDrawRegion(IsInverted() ? Engine::Vector4(1 - v, 0, 1, 1) : Engine::Vector4(0, 0, v, 1));
    else
        second->SetDrawRegion(IsInverted() ? Engine::Vector4(0, 1 - v, 1, 1) : Engine::Vector4(0, 0, 1, v));
}
