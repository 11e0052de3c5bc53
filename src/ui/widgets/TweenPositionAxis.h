#pragma once

#include "platform/engine/Ref.h"
#include "platform/engine/RoutineHost.h"
#include "platform/widgets/UIRect.h"
#include "platform/widgets/UITweener.h"

// One component of the position (local, or world with worldSpace), unclamped. An anchored
// rectangle on the object is moved with its anchors instead, so they keep it where it went.
class TweenPositionAxis : public Toolkit::UITweener
{
public:
    float from = 0;
    float to = 0;
    bool worldSpace = false;

    static void DescribeFields(Toolkit::FieldList& fields);

    float value() const;
    void setValue(float v);
    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }
    void SetCurrentValueToStart() override { setValue(from); }
    void SetCurrentValueToEnd() override { setValue(to); }

protected:
    explicit TweenPositionAxis(int axis) : _axis(axis) {}
    void Awake() override { mRect = GetComponent<Toolkit::UIRect>(); }
    void OnUpdate(float factor, bool finished) override;

    Engine::Ref<Toolkit::UIRect> mRect;

private:
    int _axis;
};

class TweenPositionX : public TweenPositionAxis
{
public:
    TweenPositionX() : TweenPositionAxis(0) {}
};

class TweenPositionY : public TweenPositionAxis
{
public:
    TweenPositionY() : TweenPositionAxis(1) {}
};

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
