#pragma once

#include "platform/engine/Ref.h"
#include "platform/widgets/Tweens.h"
#include "platform/widgets/UIWidget.h"

// A position tween whose configured heights count from the bottom edge of the screen (in
// interface units): when the object wakes, both y values are moved down by the screen height.
class TweenScreenBottomPosition : public Toolkit::TweenPosition
{
protected:
    void Awake() override;
};
