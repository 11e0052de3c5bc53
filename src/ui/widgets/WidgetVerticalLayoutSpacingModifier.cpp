/*
 * Reads the screen's aspect ratio through a curve, turns the result into one gap size, writes it
 * over the gaps of the vertical layout on the same object, and forces a new layout.
 */
#include "ui/widgets/WidgetVerticalLayoutSpacingModifier.h"

#include "platform/core/MathEx.h"
#include "platform/widgets/ComponentRegistry.h"
#include "ui/screen/Screen.h"
#include "ui/widgets/WidgetVerticalLayout.h"

TOOLKIT_COMPONENT(WidgetVerticalLayoutSpacingModifier);

void WidgetVerticalLayoutSpacingModifier::DescribeFields(Toolkit::FieldList& fields)
{
    AspectRatioValueModifier::DescribeFields(fields);
    fields.Add("minSpacing", &WidgetVerticalLayoutSpacingModifier::minSpacing);
    fields.Add("maxSpacing", &WidgetVerticalLayoutSpacingModifier::maxSpacing);
}

void WidgetVerticalLayoutSpacingModifier::Apply()
{
    auto* layout = GetComponent<WidgetVerticalLayout>();
    if (!layout)
        return;
    const float k = _aspetcCurve.Evaluate(Screen::Aspect());
    // With the default range of 0 to 338, a curve value of 0.5 gives 169; a value of 1 gives 338
    // towards the maximum and 0 the other way.
    const int32_t f = MathEx::ToInt32(static_cast<double>(k) * static_cast<double>(maxSpacing - minSpacing));
    for (int32_t& gap : layout->Spacing)
        gap = _direction == OffsetDirection::ToMax ? minSpacing + f : maxSpacing - f;
    layout->Reposition(true);
}
