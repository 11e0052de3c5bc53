/*
 * Connects a progress bar's value to the float tween base. The bar is found on first use and kept;
 * without one, reads give 0 and writes are dropped.
 */
#include "ui/widgets/TweenSliderValue.h"

#include "platform/widgets/ComponentRegistry.h"

TOOLKIT_COMPONENT(TweenSliderValue);

Toolkit::UIProgressBar* TweenSliderValue::Slider() const
{
    if (!mSlider)
        mSlider = GetComponent<Toolkit::UIProgressBar>();
    return mSlider.Get();
}

float TweenSliderValue::value() const
{
    const Toolkit::UIProgressBar* slider = Slider();
    return slider ? slider->Value() : 0.0f;
}

void TweenSliderValue::setValue(float v)
{
    if (Toolkit::UIProgressBar* slider = Slider())
        slider->SetValue(v);
}
