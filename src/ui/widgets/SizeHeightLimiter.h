#pragma once

#include <cstdint>

#include "platform/engine/Behaviour.h"
#include "platform/widgets/FieldList.h"

// Limits the height of the widget on its object to what the screen leaves below it, once,
// when it wakes.
class SizeHeightLimiter : public Engine::Behaviour
{
public:
    int32_t MaxHeight = 0;
    int32_t MinHeight = 0;
    int32_t ScreenBottomOffset = 0;

    static void DescribeFields(Toolkit::FieldList& fields);

protected:
    void Awake() override;
};
