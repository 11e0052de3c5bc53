/*
 * Plays numbered sprite frames as a timed routine. OnEnable looks for a sprite if none is set and
 * may start Play, which replaces a running routine with a new Run. Run walks the frames through
 * SetFrame and ends in Play again or in Stop. Stop, which also runs on disable, puts the sprite
 * back on the default frame.
 */
#include "ui/widgets/UIAdvancedSpriteAnimation.h"

#include "platform/core/Format.h"
#include "platform/engine/Time.h"
#include "platform/widgets/ComponentRegistry.h"

TOOLKIT_COMPONENT(UIAdvancedSpriteAnimation);

void UIAdvancedSpriteAnimation::DescribeFields(Toolkit::FieldList& fields)
{
    fields.Add("sprite", &UIAdvancedSpriteAnimation::sprite);
    fields.Add("frameNameFormat", &UIAdvancedSpriteAnimation::frameNameFormat);
    fields.Add("numFrames", &UIAdvancedSpriteAnimation::numFrames);
    fields.Add("defaultFrame", &UIAdvancedSpriteAnimation::defaultFrame);
    fields.Add("fps", &UIAdvancedSpriteAnimation::fps);
    fields.Add("firstFrame", &UIAdvancedSpriteAnimation::firstFrame);
    fields.Add("delayBeforePlay", &UIAdvancedSpriteAnimation::delayBeforePlay);
    fields.Add("delayAfterPlay", &UIAdvancedSpriteAnimation::delayAfterPlay);
    fields.Add("loop", &UIAdvancedSpriteAnimation::loop);
    fields.Add("playAtEnable", &UIAdvancedSpriteAnimation::playAtEnable);
}

void UIAdvancedSpriteAnimation::OnEnable()
{
    if (!sprite)
        sprite = GetComponentInChildren<UISprite>();
    if (playAtEnable)
        Play();
}

void UIAdvancedSpriteAnimation::Play()
{
    StopRoutine(_routine);
    _routine = {};
    if (!sprite)
        return;
    // Run waits for framedelay only when fps is not 0, so the same test guards the division here
    // and the wait there.
    if (fps != 0)
        framedelay = 1.0f / static_cast<float>(fps);
    _routine = StartRoutine(Run());
}

void UIAdvancedSpriteAnimation::Stop()
{
    StopRoutine(_routine);
    _routine = {};
    if (sprite)
        SetFrame(defaultFrame);
}

void UIAdvancedSpriteAnimation::SetFrame(int32_t frame)
{
    UISprite* target = sprite.Get();
    if (frame == currentFrame || !target)
        return;
    if (target->Enabled())
    {
        target->SetSpriteName(Format(frameNameFormat, frame));
        currentFrame = frame;
    }
    else
        currentFrame = defaultFrame;
}

Engine::Routine UIAdvancedSpriteAnimation::Run()
{
    co_await Engine::Seconds(delayBeforePlay);
    // numFrames is the last frame number, included, and not a count: firstFrame 5 with numFrames
    // 30 shows 26 frames.
    for (int32_t frame = firstFrame; frame <= numFrames; ++frame)
    {
        SetFrame(frame);
        if (fps != 0)
            co_await Engine::Seconds(framedelay);
        else
            co_await Engine::EndOfFrame();
    }
    co_await Engine::Seconds(delayAfterPlay);
    if (loop)
        Play();
    else
        Stop();
}
