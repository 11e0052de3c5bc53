/*
 * Keeps a cap widget at the moving edge of a progress bar's fill. Each frame the bar's value is
 * compared with the last one handled; on a change, the filled length is worked out from the
 * filler's width, the cap's draw region is cut to match and the cap is moved to the edge. The bar,
 * the filler and the cap must all be present, otherwise nothing is touched.
 */
#include "ui/widgets/SliderEndView.h"

#include "platform/core/MathEx.h"
#include "platform/widgets/ComponentRegistry.h"

TOOLKIT_COMPONENT(SliderEndView);

namespace
{
// The part of the cap beyond a fill of f units: the right (1 - f / cw) of it.
Engine::Vector4 CapRegion(float f, float capWidth)
{
    // With a cap 20 wide and a fill of 5 the region runs from 0.75 to 1; from a fill of 20 on it
    // starts at 0 and covers the whole cap. For a fill that is not negative, the comparison also
    // keeps a zero width out of the division.
    return {f < capWidth ? 1 - f / capWidth : 0.0f, 0, 1, 1};
}
}  // namespace

void SliderEndView::DescribeFields(Toolkit::FieldList& fields)
{
    fields.Add("ProgressBar", &SliderEndView::ProgressBar);
    fields.Add("ProgressBarFiller", &SliderEndView::ProgressBarFiller);
    fields.Add("_xoffset", &SliderEndView::_xoffset);
}

void SliderEndView::Start()
{
    widget = GetComponent<Toolkit::UIWidget>();
    Toolkit::UIProgressBar* bar = ProgressBar.Get();
    Toolkit::UIWidget* filler = ProgressBarFiller.Get();
    Toolkit::UIWidget* cap = widget.Get();
    if (!bar || !filler || !cap)
        return;
    _lastValue = bar->Value();
    cap->SetDrawRegion(
        CapRegion(_lastValue * static_cast<float>(filler->Width()), static_cast<float>(cap->Width())));
    Update();
}

void SliderEndView::Update()
{
    Toolkit::UIProgressBar* bar = ProgressBar.Get();
    Toolkit::UIWidget* filler = ProgressBarFiller.Get();
    Toolkit::UIWidget* cap = widget.Get();
    if (!bar || !filler || !cap)
        return;
    const float value = bar->Value();
    if (MathEx::Approximately(value, _lastValue))
        return;
    _lastValue = value;
    const auto fw = static_cast<float>(filler->Width());
    const bool rightToLeft = bar->GetFillDirection() == Toolkit::UIProgressBar::FillDirection::RightToLeft;
    float e, f;
    Engine::Transform& t = cap->Owner()->GetTransform();
    if (rightToLeft)
    {
        t.SetLocalScale({-1, 1, 1});
        // With a filler 200 wide and a value of 0.25, the edge lies at 150 and the filled length
        // is 50.
        e = (1 - value) * fw;
        f = fw - e;
    }
    else
        e = f = value * fw;
    cap->SetDrawRegion(CapRegion(f, static_cast<float>(cap->Width())));
    const Engine::Vector3 fp = filler->Owner()->GetTransform().LocalPosition();
    const float x = e + fp.x + (rightToLeft ? -_xoffset : _xoffset);
    t.SetLocalPosition({static_cast<float>(MathEx::ToInt32(x)), fp.y, 0});
}
