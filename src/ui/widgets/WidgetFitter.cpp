/*
 * Resizes or rescales WidgetToFit from this widget's own size each time anchoring runs. Fit picks
 * the governing axis from FitType, and FitByHeight or FitByWidth derives the other axis from
 * OriginalSize, keeping its proportions. Both divide by OriginalSize, so they depend on Fit having
 * rejected sizes that are not positive.
 */
#include "ui/widgets/WidgetFitter.h"

#include "platform/core/MathEx.h"
#include "platform/widgets/ComponentRegistry.h"

TOOLKIT_COMPONENT(WidgetFitter);

void WidgetFitter::DescribeFields(Toolkit::FieldList& fields)
{
    Toolkit::UIWidget::DescribeFields(fields);
    fields.Add("FitType", &WidgetFitter::FitType);
    fields.Add("OriginalSize", &WidgetFitter::OriginalSize);
    fields.Add("WidgetToFit", &WidgetFitter::WidgetToFit);
    fields.Add("FitViaScale", &WidgetFitter::FitViaScale);
}

void WidgetFitter::OnAnchor()
{
    Toolkit::UIWidget::OnAnchor();
    Fit();
}

namespace
{
void SetScale(Toolkit::UIWidget& widget, Engine::Vector3 scale)
{
    Engine::Transform& t = widget.Owner()->GetTransform();
    // Written only on a difference, so fitting again with the same result leaves the transform
    // alone.
    if (!(t.LocalScale() == scale))
        t.SetLocalScale(scale);
}

void SetSize(Toolkit::UIWidget& widget, float width, float height)
{
    // Rounded before comparing, since widget sizes are whole numbers.
    const int32_t w = MathEx::RoundToInt(width);
    const int32_t h = MathEx::RoundToInt(height);
    if (widget.Width() != w)
        widget.SetWidth(w);
    if (widget.Height() != h)
        widget.SetHeight(h);
}
}  // namespace

void WidgetFitter::FitByHeight(Toolkit::UIWidget& fitted)
{
    const auto own = static_cast<float>(Height());
    // For a design size of 400 by 200 and an own height of 100, scaling keeps 400 by 200 at scale
    // 0.5, while sizing gives 200 by 100 at scale 1.
    if (FitViaScale)
    {
        const float s = own / OriginalSize.y;
        SetScale(fitted, {s, s, 1});
        SetSize(fitted, OriginalSize.x, OriginalSize.y);
    }
    else
    {
        // Clears a scale left from fitting via scale, which would otherwise multiply the new size.
        SetScale(fitted, {1, 1, 1});
        SetSize(fitted, OriginalSize.x * own / OriginalSize.y, own);
    }
}

void WidgetFitter::FitByWidth(Toolkit::UIWidget& fitted)
{
    const auto own = static_cast<float>(Width());
    if (FitViaScale)
    {
        const float s = own / OriginalSize.x;
        SetScale(fitted, {s, s, 1});
        SetSize(fitted, OriginalSize.x, OriginalSize.y);
    }
    else
    {
        SetScale(fitted, {1, 1, 1});
        SetSize(fitted, own, OriginalSize.y * own / OriginalSize.x);
    }
}

void WidgetFitter::Fit()
{
    Toolkit::UIWidget* fitted = WidgetToFit.Get();
    // Without a design size there is nothing to fit to (and nothing to divide by).
    if (!fitted || !(OriginalSize.x > 0) || !(OriginalSize.y > 0))
        return;
    const auto w = static_cast<float>(Width()), h = static_cast<float>(Height());
    const float rx = w / OriginalSize.x, ry = h / OriginalSize.y;
    switch (FitType)
    {
        case FitOptions::FitHeight:
            return FitByHeight(*fitted);
        case FitOptions::FitWidth:
            return FitByWidth(*fitted);
        case FitOptions::FitMinimal:
            // Uses the larger ratio, so the fitted widget covers this one: 300 by 100 with a 100
            // by 100 design gives 300 by 300. FitMaximal takes the smaller ratio and gives 100 by
            // 100, which stays inside.
            return rx > ry ? FitByWidth(*fitted) : FitByHeight(*fitted);
        case FitOptions::FitMaximal:
            return rx > ry ? FitByHeight(*fitted) : FitByWidth(*fitted);
        // The aspects compared crosswise (w / h against x / y), so a height of 0 divides by nothing.
        case FitOptions::CorrectFitMin:
            // The smaller ratio governs here, so the result stays inside, unlike FitMinimal;
            // CorrectFitMax covers.
            return w * OriginalSize.y < OriginalSize.x * h ? FitByWidth(*fitted) : FitByHeight(*fitted);
        case FitOptions::CorrectFitMax:
            return w * OriginalSize.y > OriginalSize.x * h ? FitByWidth(*fitted) : FitByHeight(*fitted);
    }
}
