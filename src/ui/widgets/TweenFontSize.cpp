/*
 * Connects a label's font size to the integer tween base, which reads and writes it through value
 * and setValue. Without a label, reads give 0 and writes are dropped.
 */
#include "ui/widgets/TweenFontSize.h"

#include "platform/widgets/ComponentRegistry.h"

TOOLKIT_COMPONENT(TweenFontSize);

UILabel* TweenFontSize::Label() const
{
    // Searches again for as long as no label is held.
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
