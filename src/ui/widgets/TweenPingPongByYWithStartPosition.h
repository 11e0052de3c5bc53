#pragma once

#include "ui/widgets/TweenPositionAxis.h"

// A TweenPositionY that first moves from where its object stood to `from`, once, and then
// ping-pongs between `from` and `to`; played back, it returns to where the object stood.
class TweenPingPongByYWithStartPosition : public TweenPositionY
{
public:
    bool fromCurrentPosition = true;

    static void DescribeFields(Toolkit::FieldList& fields);

    void PlayForward() override;
    void PlayReverse() override;
    void ResetToBeginning() override;
    void ResetToEnding() override;
    float StartY() const { return startY; }

protected:
    void Awake() override;

private:
    void PingPongCycle();

    float startY = 0;
    bool _isInitialized = false;
    float _originalFrom = 0;
    float _originalTo = 0;
};
