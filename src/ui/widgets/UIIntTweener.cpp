/*
 * Turns the tween factor into a whole number between from and to and hands it to the subclass
 * through setValue.
 */
#include "ui/widgets/UIIntTweener.h"

#include "platform/core/MathEx.h"
#include "platform/widgets/ComponentRegistry.h"

void UIIntTweener::DescribeFields(Toolkit::FieldList& fields)
{
    Toolkit::UITweener::DescribeFields(fields);
    fields.Add("from", &UIIntTweener::from);
    fields.Add("to", &UIIntTweener::to);
}

void UIIntTweener::OnUpdate(float factor, bool)
{
    const double f = MathEx::Clamp01(factor);
    setValue(MathEx::RoundToInt(static_cast<double>(from) + static_cast<double>(to - from) * f));
}
