#pragma once

#include "platform/engine/Ref.h"
#include "ui/text/UILabel.h"
#include "ui/widgets/UIIntTweener.h"

// The font size of the label on the object.
class TweenFontSize : public UIIntTweener
{
public:
    int32_t value() const override;
    void setValue(int32_t v) override;

private:
    UILabel* Label() const;
    mutable Engine::Ref<UILabel> mLabel;
};
