#pragma once

#include "ui/widgets/UiClipper.h"

// A clipper for its own transform, bound to the widget on its object or the nearest above.
class UITransformClipper : public UiClipper
{
protected:
    void Awake() override;
};
