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
