/*
 * Declares a scale tween whose two small subclasses fix the axis at construction, 0 for x and 1
 * for y. Their Begin functions share BeginAxis, which finds or adds the tween on an object, sets
 * its ends and launches the run. The current scale and the two ends are exchanged through value
 * and setValue.
 */
#pragma once

#include "platform/engine/Ref.h"
#include "platform/widgets/UITable.h"
#include "platform/widgets/UITweener.h"

// One component of the local scale (unclamped); a write equal to the last one is skipped. With
// updateTable, the nearest table above re-lays out after each sample; without one the flag is
// cleared.
class TweenScaleAxis : public Toolkit::UITweener
{
public:
    float from = 1;
    float to = 1;
    bool updateTable = false;

    static void DescribeFields(Toolkit::FieldList& fields);

    float value() const;
    void setValue(float v);
    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }
    void SetCurrentValueToStart() override { setValue(from); }
    void SetCurrentValueToEnd() override { setValue(to); }

protected:
    explicit TweenScaleAxis(int axis) : _axis(axis) {}
    void OnUpdate(float factor, bool finished) override;
    // T has to be one of the concrete axis classes. A tween of that type already on the object is
    // reused, and null is returned if none can be added.
    template <class T>
    static T* BeginAxis(Engine::SceneObject& object, float duration, float target)
    {
        T* tween = object.GetComponent<T>();
        if (!tween)
            tween = object.AddComponent<T>();
        if (!tween)
            return nullptr;
        // Starting from the present scale lets a run begun in the middle of another go on without
        // a jump: at 0.6 with a target of 1 it goes from 0.6 to 1.
        tween->from = tween->value();
        tween->to = target;
        tween->BeginRun(duration, 0);
        return tween;
    }

private:
    int _axis;
    // Holds a written value only once _hasLast is set; until then setValue ignores it.
    float lastValue = 0;
    bool _hasLast = false;
    // Set by the first table search, so that later samples do not repeat it.
    bool _tableLooked = false;
    Engine::Ref<Toolkit::UITable> mTable;
};

class TweenScaleX : public TweenScaleAxis
{
public:
    TweenScaleX() : TweenScaleAxis(0) {}
    static TweenScaleX* Begin(Engine::SceneObject& object, float duration, float target)
    {
        return BeginAxis<TweenScaleX>(object, duration, target);
    }
};

class TweenScaleY : public TweenScaleAxis
{
public:
    TweenScaleY() : TweenScaleAxis(1) {}
    static TweenScaleY* Begin(Engine::SceneObject& object, float duration, float target)
    {
        return BeginAxis<TweenScaleY>(object, duration, target);
    }
};
