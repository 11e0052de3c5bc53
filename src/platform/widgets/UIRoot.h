#pragma once

#include <cstdint>

#include "platform/engine/Behaviour.h"
#include "platform/widgets/FieldList.h"

namespace Toolkit
{
// The root of an interface hierarchy, scaled so that its units map to screen pixels: with
// Flexible one unit is one pixel; with Constrained the interface is `manualHeight` units high
// (or `manualWidth` wide with fitWidth) whatever the screen.
class UIRoot : public Engine::Behaviour
{
public:
    enum class Scaling : int32_t
    {
        Flexible = 0,
        Constrained = 1,
        ConstrainedOnMobiles = 2,
    };

    Scaling scalingStyle = Scaling::Flexible;
    int32_t manualWidth = 768;
    int32_t manualHeight = 1334;
    bool fitWidth = false;
    bool fitHeight = true;

    static void DescribeFields(FieldList& fields);

    // Screen pixels per interface unit.
    float PixelsPerUnit() const;
    // The interface height in units.
    float ActiveHeight() const;
    // Applies the scale to the root's transform now.
    void UpdateScale();

protected:
    void Awake() override { UpdateScale(); }
    void Update() override { UpdateScale(); }
};
}  // namespace Toolkit
