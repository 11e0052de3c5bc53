#include "ui/widgets/UIIntTweener.h"

#include "platform/core/MathEx.h"
#include "platform/widgets/ComponentRegistry.h"

TOOLKIT_COMPONENT(TweenFontSize);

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

UILabel* TweenFontSize::Label() const
{
    if (!mLabel)
        mLabel = GetComponent<UILabel>();
    return mLabel.Get();
}

int32_t TweenFontSize::value() const
{
    const UILabel* label = Label();
    return label ? label->fontSize() : 0;
}

void TweenFontSize::setValue(int32_t v)
{
    if (UILabel* label = Label())
        label->SetFontSize(v);
}
