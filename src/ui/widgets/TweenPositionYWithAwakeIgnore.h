#pragma once

#include "ui/widgets/TweenPositionAxis.h"

// A TweenPositionY that does not move its object until it is first played forward.
class TweenPositionYWithAwakeIgnore : public TweenPositionY
{
public:
    void PlayForward() override;

protected:
    void OnUpdate(float factor, bool finished) override;

private:
    bool _isInitialized = false;
};
