#pragma once

#include "platform/engine/Ref.h"
#include "platform/widgets/Tweens.h"
#include "platform/widgets/UIWidget.h"

// A position tween between offsets from pivot points of two widgets (an end without a widget
// is its offset as it stands), both ends computed anew at every sample.
class WidgetRelativeTweenPosition : public Toolkit::TweenPosition
{
public:
    Engine::Ref<Toolkit::UIWidget> FromWidget;
    Toolkit::UIWidget::Pivot FromPivot = Toolkit::UIWidget::Pivot::Center;
    Engine::Ref<Toolkit::UIWidget> ToWidget;
    Toolkit::UIWidget::Pivot ToPivot = Toolkit::UIWidget::Pivot::Center;

    static void DescribeFields(Toolkit::FieldList& fields);

protected:
    void OnUpdate(float factor, bool finished) override;

private:
    Engine::Vector3 End(const Toolkit::UIWidget* widget, Toolkit::UIWidget::Pivot pivot,
                        Engine::Vector3 offset) const;
};
