#pragma once

#include <cstdint>

#include "platform/engine/Behaviour.h"
#include "platform/widgets/AnimationCurve.h"
#include "platform/widgets/FieldList.h"

// Base of the components that set a value from the screen's aspect ratio through a curve.
class AspectRatioValueModifier : public Engine::Behaviour
{
public:
    enum class OffsetDirection : int32_t
    {
        ToMax = 0,
        ToMin = 1,
    };

    static void DescribeFields(Toolkit::FieldList& fields)
    {
        fields.Add("_aspetcCurve", &AspectRatioValueModifier::_aspetcCurve);
        fields.Add("_direction", &AspectRatioValueModifier::_direction);
    }

protected:
    // From the aspect ratio to a factor 0..1.
    Toolkit::AnimationCurve _aspetcCurve;
    OffsetDirection _direction = OffsetDirection::ToMax;
};
