#pragma once

#include "platform/engine/Ref.h"
#include "platform/widgets/UIProgressBar.h"
#include "ui/framework/UIFloatTweener.h"

// The value of the slider on the object.
class TweenSliderValue : public UIFloatTweener
{
public:
    float value() const override;
    void setValue(float v) override;

private:
    Toolkit::UIProgressBar* Slider() const;
    mutable Engine::Ref<Toolkit::UIProgressBar> mSlider;
};
