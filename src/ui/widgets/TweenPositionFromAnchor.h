#pragma once

#include "platform/engine/Routine.h"
#include "platform/engine/RoutineHost.h"
#include "ui/widgets/TweenPositionAxis.h"

// A TweenPositionY that waits two frames for the anchors to place its object, then frees the
// rectangle from its anchors and plays from `from` to where the anchors had put it.
class TweenPositionFromAnchor : public TweenPositionY
{
protected:
    void Awake() override;

private:
    Engine::Routine Delayed();
    void StartFromAnchor();

    // Hosts the delayed start while the tween itself is disabled.
    Engine::RoutineHost _delay;
};
