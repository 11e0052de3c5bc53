#pragma once

#include <cstdint>

#include "platform/engine/Behaviour.h"
#include "platform/widgets/FieldList.h"

// Turns its object at a constant speed about one or all of its own axes.
class Rotation : public Engine::Behaviour
{
public:
    enum class RotationAxis : int32_t
    {
        All = 0,
        Y = 1,
        X = 2,
        Z = 3,
    };

    RotationAxis axis = RotationAxis::All;
    // Degrees per second.
    float speedRot = 0.3f;

    static void DescribeFields(Toolkit::FieldList& fields);

protected:
    void Update() override;
};
