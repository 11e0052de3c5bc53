/*
 * Runs a vertical tween in phases by exchanging from, to and style. With fromCurrentPosition, the
 * first PlayForward prepares a single run from startY to the configured start, and its finish
 * callback switches to the cycle between the two saved ends. The phases overwrite from and to, so
 * the configured ends are kept apart in _originalFrom and _originalTo.
 */
#include "ui/widgets/TweenPingPongByYWithStartPosition.h"

#include "platform/engine/SceneObject.h"
#include "platform/widgets/ComponentRegistry.h"

TOOLKIT_COMPONENT(TweenPingPongByYWithStartPosition);

void TweenPingPongByYWithStartPosition::DescribeFields(Toolkit::FieldList& fields)
{
    TweenPositionAxis::DescribeFields(fields);
    fields.Add("fromCurrentPosition", &TweenPingPongByYWithStartPosition::fromCurrentPosition);
}

void TweenPingPongByYWithStartPosition::Awake()
{
    TweenPositionY::Awake();
    // Has to happen before a phase replaces from and to, and before the tween moves the object
    // away from its starting height.
    _originalFrom = from;
    _originalTo = to;
    startY = Owner()->GetTransform().LocalPosition().y;
}

void TweenPingPongByYWithStartPosition::PlayForward()
{
    // Once the lead-in run has been prepared, later calls go straight to the cycle, until
    // ResetToBeginning clears the flag.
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
    // The sample above moves the object, so the starting height is put back after it.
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
    // With both ends equal to the current height, the sample interpolates to that same height and
    // the object stays put. The real ends are restored afterwards.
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
    // The way back is a forward run with new ends: at a height of 80 with a startY of 20, it goes
    // from 80 to 20.
    from = value();
    to = startY;
    Play(true);
}
