#pragma once

#include <cstdint>

#include "ui/widgets/AspectRatioValueModifier.h"

// Sets every gap of the vertical layout on its object from the screen's aspect ratio, at start.
class WidgetVerticalLayoutSpacingModifier : public AspectRatioValueModifier
{
public:
    int32_t minSpacing = 0;
    int32_t maxSpacing = 338;

    static void DescribeFields(Toolkit::FieldList& fields);
    void Apply();

protected:
    void Start() override { Apply(); }
};
