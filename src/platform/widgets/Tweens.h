#pragma once

#include <cstdint>

#include "platform/engine/Color.h"
#include "platform/engine/Vector3.h"
#include "platform/widgets/UITweener.h"

namespace Toolkit
{
class UIWidget;
class UIPanel;

// From-to tweens of one value of their object; each writes from + (to - from) × factor.

// The local position (the world position with worldSpace).
class TweenPosition : public UITweener
{
public:
    Engine::Vector3 from;
    Engine::Vector3 to;
    bool worldSpace = false;

    static void DescribeFields(FieldList& fields);
    Engine::Vector3 Value() const;
    void SetValue(Engine::Vector3 value);
    static TweenPosition* Begin(Engine::SceneObject& object, float duration, Engine::Vector3 position);
    void SetStartToCurrentValue() override { from = Value(); }
    void SetEndToCurrentValue() override { to = Value(); }
    void SetCurrentValueToStart() override { SetValue(from); }
    void SetCurrentValueToEnd() override { SetValue(to); }

protected:
    void OnUpdate(float factor, bool finished) override;
};

// The local scale.
class TweenScale : public UITweener
{
public:
    Engine::Vector3 from = Engine::Vector3::One();
    Engine::Vector3 to = Engine::Vector3::One();

    static void DescribeFields(FieldList& fields);
    Engine::Vector3 Value() const;
    void SetValue(Engine::Vector3 value);
    static TweenScale* Begin(Engine::SceneObject& object, float duration, Engine::Vector3 scale);
    void SetStartToCurrentValue() override { from = Value(); }
    void SetEndToCurrentValue() override { to = Value(); }
    void SetCurrentValueToStart() override { SetValue(from); }
    void SetCurrentValueToEnd() override { SetValue(to); }

protected:
    void OnUpdate(float factor, bool finished) override;
};

// The local rotation, as Euler angles in degrees.
class TweenRotation : public UITweener
{
public:
    Engine::Vector3 from;
    Engine::Vector3 to;

    static void DescribeFields(FieldList& fields);

protected:
    void OnUpdate(float factor, bool finished) override;
};

// The alpha of the widget (or else the panel) on the object.
class TweenAlpha : public UITweener
{
public:
    float from = 1;
    float to = 1;

    static void DescribeFields(FieldList& fields);
    float Value() const;
    void SetValue(float value);
    static TweenAlpha* Begin(Engine::SceneObject& object, float duration, float alpha);
    void SetStartToCurrentValue() override { from = Value(); }
    void SetEndToCurrentValue() override { to = Value(); }

protected:
    void OnUpdate(float factor, bool finished) override;
};

// The colour of the widget on the object.
class TweenColor : public UITweener
{
public:
    Engine::Color from = Engine::Color::White();
    Engine::Color to = Engine::Color::White();

    static void DescribeFields(FieldList& fields);

protected:
    void OnUpdate(float factor, bool finished) override;
};

// The width of the widget on the object, rounded half to even.
class TweenWidth : public UITweener
{
public:
    int32_t from = 100;
    int32_t to = 100;

    static void DescribeFields(FieldList& fields);

protected:
    void OnUpdate(float factor, bool finished) override;
};

// The height of the widget on the object, rounded half to even.
class TweenHeight : public UITweener
{
public:
    int32_t from = 100;
    int32_t to = 100;

    static void DescribeFields(FieldList& fields);

protected:
    void OnUpdate(float factor, bool finished) override;
};
}  // namespace Toolkit
