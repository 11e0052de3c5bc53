/*
 * Blends a float in a straight line between two ends and hands each result to the derived tween's
 * setter.
 */
#pragma once

#include "platform/core/MathEx.h"
#include "platform/widgets/FieldList.h"
#include "ui/framework/UITweener.h"

// A float tween: from + (to - from) × the factor limited to 0..1.
class UIFloatTweener : public UITweener<float>
{
public:
    static void DescribeFields(Toolkit::FieldList& fields)
    {
        Toolkit::UITweener::DescribeFields(fields);
        fields.Add("from", &UIFloatTweener::from);
        fields.Add("to", &UIFloatTweener::to);
    }

protected:
    // From 10 to 20, a factor of 0.25 sets 12.5, and an overshooting 1.2 is held at 20.
    void OnUpdate(float factor, bool) override { setValue(from + (to - from) * MathEx::Clamp01(factor)); }
};
