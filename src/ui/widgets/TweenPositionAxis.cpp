#include "ui/widgets/TweenPositionAxis.h"

#include "platform/engine/SceneObject.h"
#include "platform/widgets/ComponentRegistry.h"
#include "platform/widgets/WidgetMath.h"

TOOLKIT_COMPONENT(TweenPositionX);
TOOLKIT_COMPONENT(TweenPositionY);
TOOLKIT_COMPONENT(TweenPositionYWithAwakeIgnore);
TOOLKIT_COMPONENT(TweenPingPongByYWithStartPosition);
TOOLKIT_COMPONENT(TweenPositionFromAnchor);

void TweenPositionAxis::DescribeFields(Toolkit::FieldList& fields)
{
    Toolkit::UITweener::DescribeFields(fields);
    fields.Add("from", &TweenPositionAxis::from);
    fields.Add("to", &TweenPositionAxis::to);
    fields.Add("worldSpace", &TweenPositionAxis::worldSpace);
}

float TweenPositionAxis::value() const
{
    const Engine::Transform& t = Owner()->GetTransform();
    const Engine::Vector3 p = worldSpace ? t.Position() : t.LocalPosition();
    return _axis == 0 ? p.x : p.y;
}

void TweenPositionAxis::setValue(float v)
{
    Engine::Transform& t = Owner()->GetTransform();
    Toolkit::UIRect* rect = mRect.Get();
    if (!rect || !rect->IsAnchored() || worldSpace)
    {
        Engine::Vector3 p = worldSpace ? t.Position() : t.LocalPosition();
        (_axis == 0 ? p.x : p.y) = v;
        if (worldSpace)
            t.SetPosition(p);
        else
            t.SetLocalPosition(p);
        return;
    }
    const Engine::Vector3 p = t.LocalPosition();
    Toolkit::WidgetMath::MoveRect(*rect, _axis == 0 ? v - p.x : 0.0f, _axis == 1 ? v - p.y : 0.0f);
}

void TweenPositionAxis::OnUpdate(float factor, bool)
{
    setValue(from + (to - from) * factor);
}

void TweenPositionYWithAwakeIgnore::PlayForward()
{
    _isInitialized = true;
    TweenPositionY::PlayForward();
}

void TweenPositionYWithAwakeIgnore::OnUpdate(float factor, bool finished)
{
    if (_isInitialized)
        TweenPositionY::OnUpdate(factor, finished);
}

void TweenPingPongByYWithStartPosition::DescribeFields(Toolkit::FieldList& fields)
{
    TweenPositionAxis::DescribeFields(fields);
    fields.Add("fromCurrentPosition", &TweenPingPongByYWithStartPosition::fromCurrentPosition);
}

void TweenPingPongByYWithStartPosition::Awake()
{
    TweenPositionY::Awake();
    _originalFrom = from;
    _originalTo = to;
    startY = Owner()->GetTransform().LocalPosition().y;
}

void TweenPingPongByYWithStartPosition::PlayForward()
{
    if (!fromCurrentPosition || _isInitialized)
    {
        style = Style::PingPong;
        from = _originalFrom;
        to = _originalTo;
    }
    else
    {
        style = Style::Once;
        from = startY;
        to = _originalFrom;
        AddOnFinished([this] { PingPongCycle(); });
        _isInitialized = true;
    }
    Play(true);
}

void TweenPingPongByYWithStartPosition::PingPongCycle()
{
    style = Style::PingPong;
    from = _originalFrom;
    to = _originalTo;
    // The base reset: the cycle starts at `from`, where the first run ended.
    Toolkit::UITweener::ResetToBeginning();
    Play(true);
}

void TweenPingPongByYWithStartPosition::ResetToBeginning()
{
    _started = false;
    Sample(GetDirection() == Direction::Reverse ? 1.0f : 0.0f, false);
    from = _originalFrom;
    to = _originalTo;
    _isInitialized = false;
    style = Style::PingPong;
    if (fromCurrentPosition)
    {
        Engine::Transform& t = Owner()->GetTransform();
        Engine::Vector3 p = t.LocalPosition();
        p.y = startY;
        t.SetLocalPosition(p);
    }
}

void TweenPingPongByYWithStartPosition::ResetToEnding()
{
    _started = false;
    const float savedFrom = from, savedTo = to;
    from = to = value();
    Sample(GetDirection() == Direction::Reverse ? 0.0f : 1.0f, false);
    from = savedFrom;
    to = savedTo;
}

void TweenPingPongByYWithStartPosition::PlayReverse()
{
    if (!fromCurrentPosition)
    {
        Play(false);
        return;
    }
    style = Style::Once;
    from = value();
    to = startY;
    Play(true);
}

void TweenPositionFromAnchor::Awake()
{
    TweenPositionY::Awake();
    SetEnabled(false);
    _delay.StartRoutine(Delayed());
}

Engine::Routine TweenPositionFromAnchor::Delayed()
{
    co_await Engine::NextFrame();
    co_await Engine::NextFrame();
    StartFromAnchor();
}

void TweenPositionFromAnchor::StartFromAnchor()
{
    Toolkit::UIRect* rect = mRect.Get();
    if (!rect || IsDestroyMarked())
        return;
    to = Owner()->GetTransform().LocalPosition().y;
    SetTweenFactor(0);
    for (Toolkit::UIRect::AnchorPoint* anchor :
         {&rect->leftAnchor, &rect->rightAnchor, &rect->topAnchor, &rect->bottomAnchor})
        anchor->target = nullptr;
    rect->ResetAnchors();
    Play(true);
}
