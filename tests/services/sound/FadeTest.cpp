/*
 * Follows volume fades from StartFade to their callback. A fade takes its first step inside
 * StartFade and further steps on each frame, then stops at its target and reports done; a new fade
 * first reports the old one as cancelled. Tests drive time with FrameDriver and record these
 * reports in a list, which shows both outcome and order. AnimatedSound sits on top and decides
 * which requests reach the fader.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "services/sound/AnimatedSound.h"
#include "services/sound/FadeAnimator.h"
#include "support/FrameDriver.h"

using namespace Social::Sound;
using namespace Social::Sound::SoundAnimations;
using testing::ElementsAre;

namespace
{
// The meaning of change depends on step: with PerSecond it is a rate, with Time it is the duration
// in seconds.
FadeOptions Options(FadeType type, float to, float change, FadeStepType step, float delay = 0.f)
{
    FadeOptions options;
    options.Type = type;
    options.VolumeTo = to;
    options.ChangeValue = change;
    options.ChangeType = step;
    options.Delay = delay;
    return options;
}

class FadeTest : public testing::Test
{
protected:
    TestSupport::FrameDriver _driver;
    FadeAnimator _fader;
    std::vector<std::string> _log;

    // Works on a copy of the options, so shared presets do not keep the callback. Each end of a
    // fade adds its name with ":done" or ":cancelled" to the log.
    FadeOptions Logged(FadeOptions options, const std::string& name)
    {
        return options.WithCallback([this, name](FadeAnimator*, bool cancelled)
                                    { _log.push_back(name + (cancelled ? ":cancelled" : ":done")); });
    }
};
}  // namespace

TEST_F(FadeTest, PresetsAndTheirText)
{
    // The text holds type, target, change and step. The delay is not part of it and is checked on
    // its own below.
    EXPECT_EQ(FadeOptions::SoundFadeIn.ToString(), "FadeIn:0.9:0.4:PerSecond");
    EXPECT_EQ(FadeOptions::MusicFadeOut.ToString(), "FadeOut:0.05:-0.5:PerSecond");
    EXPECT_FLOAT_EQ(FadeOptions::MusicFadeIn.ChangeValue, 0.85f);
    EXPECT_FLOAT_EQ(FadeOptions::SoundFadeOut.VolumeTo, 0.675f);
    EXPECT_FLOAT_EQ(FadeOptions::SoundFadeIn.Delay, 0.3f);
    EXPECT_FLOAT_EQ(FadeOptions::RorerodBattleMusicFadeOut.ChangeValue, -0.36f);
    EXPECT_FLOAT_EQ(FadeOptions::RorerodBattleMusicFadeIn.ChangeValue, 0.54f);
    EXPECT_EQ(FadeOptions::GetMusicFadeOptionFromBool(false).ToString(),
              FadeOptions::MusicFadeOut.ToString());
}

TEST_F(FadeTest, PerSecondStepsFollowTheFrameTime)
{
    _fader.SetVolume(0.f);
    // One frame runs first so that a last frame time of 0.1 s exists: 0.85 * 0.1 = 0.085.
    _driver.RunFrames(1, 0.1);
    _fader.StartFade(Logged(FadeOptions::MusicFadeIn, "in"));
    // The first step runs inside StartFade, with the last frame's time.
    EXPECT_NEAR(_fader.Volume(), 0.085f, 1e-5f);
    _driver.RunFor(0.4, 0.1);
    // Four more steps make five in all, 5 * 0.085 = 0.425.
    EXPECT_NEAR(_fader.Volume(), 0.85f * 0.5f, 0.01f);
    _driver.RunFor(1.0, 0.1);
    // A full further second would pass 0.9, so the last step is cut at the target.
    EXPECT_FLOAT_EQ(_fader.Volume(), 0.9f);
    EXPECT_THAT(_log, ElementsAre("in:done"));
    EXPECT_FALSE(_fader.IsAnimating());
    // Once a fade has ended, its options are back at their defaults.
    EXPECT_FLOAT_EQ(_fader.Options().VolumeTo, 0.f);
}

TEST_F(FadeTest, ANewFadeCancelsTheRunningOneFirst)
{
    _fader.SetVolume(0.f);
    _fader.StartFade(Logged(FadeOptions::MusicFadeIn, "first"));
    _driver.RunFor(0.5);
    _fader.StartFade(Logged(FadeOptions::MusicFadeOut, "second"));
    // The cancel report comes from within StartFade, before another frame has run.
    EXPECT_THAT(_log, ElementsAre("first:cancelled"));
    _driver.RunFor(1.0);
    EXPECT_THAT(_log, ElementsAre("first:cancelled", "second:done"));
    EXPECT_FLOAT_EQ(_fader.Volume(), 0.05f);
}

TEST_F(FadeTest, AStartFromTheCancelCallbackIsDropped)
{
    _fader.SetVolume(0.f);
    // This callback tries to start a fade while the replacement is being started. The attempt is
    // dropped without a report, so the log never names "from-callback".
    _fader.StartFade(FadeOptions::MusicFadeIn.WithCallback(
        [this](FadeAnimator* animator, bool cancelled)
        {
            if (cancelled)
                animator->StartFade(Logged(FadeOptions::MusicFadeOut, "from-callback"));
        }));
    _fader.StartFade(Logged(Options(FadeType::In, 0.2f, 1.f, FadeStepType::PerSecond), "replacement"));
    _driver.RunFor(1.0);
    EXPECT_THAT(_log, ElementsAre("replacement:done"));
    EXPECT_FLOAT_EQ(_fader.Volume(), 0.2f);
}

TEST_F(FadeTest, ATargetReachedAfterTheDelayEndsWithoutTouchingTheVolume)
{
    _fader.SetVolume(0.95f);
    int changes = 0;
    _fader.Changed.Add([&] { ++changes; });
    _fader.StartFade(Logged(Options(FadeType::In, 0.9f, 0.1f, FadeStepType::PerSecond, 0.2f), "reached"));
    // Although the volume is already past the target, the fade waits out its 0.2 s delay before it
    // reports.
    EXPECT_TRUE(_log.empty());
    _driver.RunFor(0.25);
    EXPECT_THAT(_log, ElementsAre("reached:done"));
    // A fade in does not pull a louder volume down to 0.9, and listeners of Changed hear nothing.
    EXPECT_FLOAT_EQ(_fader.Volume(), 0.95f);
    EXPECT_EQ(changes, 0);
}

TEST_F(FadeTest, ATimedFadeIsLinearAndEndsExactly)
{
    _fader.SetVolume(0.f);
    _fader.StartFade(Logged(Options(FadeType::In, 1.f, 2.f, FadeStepType::Time), "timed"));
    _driver.RunFor(1.0, 0.1);
    // Halfway through 2 s the volume is about 0.5. One frame of 0.1 s moves it by 0.05, so the
    // tolerance allows for one step.
    EXPECT_NEAR(_fader.Volume(), 0.5f, 0.06f);
    _driver.RunFor(1.2, 0.1);
    EXPECT_FLOAT_EQ(_fader.Volume(), 1.f);
    EXPECT_THAT(_log, ElementsAre("timed:done"));
}

TEST_F(FadeTest, ATimedFadeOfNoDurationEndsAtOnce)
{
    _fader.SetVolume(0.f);
    _fader.StartFade(Logged(Options(FadeType::In, 0.7f, 0.f, FadeStepType::Time), "instant"));
    // No frame has run: a duration of zero sets the target and reports done inside StartFade.
    EXPECT_FLOAT_EQ(_fader.Volume(), 0.7f);
    EXPECT_THAT(_log, ElementsAre("instant:done"));
}

TEST_F(FadeTest, SoundFadeOutCrossesItsTargetInOneStep)
{
    _fader.SetVolume(0.9f);
    _fader.StartFade(FadeOptions::SoundFadeOut);
    // The step made inside StartFade already reaches the target and stops there, without going
    // below it.
    EXPECT_FLOAT_EQ(_fader.Volume(), 0.675f);
}

TEST_F(FadeTest, AnimateIgnoresRequestsDuringAFadeOutButRestartsAFadeIn)
{
    auto onOff = std::make_shared<VolumeLimiter>();
    Engine::SceneObject* root = Engine::SceneObject::Create("AudioListener");
    AnimatedSound sound(root, onOff, nullptr, SoundManagerGroupType::Undefined);
    sound.Animator()->SetVolume(0.9f);
    sound.Animate(FadeOptions::MusicFadeOut);
    // Fading from 0.9 to 0.05 at 0.5 per second takes 1.7 s, so the fade out is still running when
    // the next request arrives and is over after the 2 s below.
    _driver.RunFrames(1);
    sound.Animate(Options(FadeType::In, 1.f, 0.1f, FadeStepType::PerSecond));
    EXPECT_EQ(sound.Animator()->Options().Type, FadeType::Out);
    _driver.RunFor(2.0);
    sound.Animate(Options(FadeType::In, 1.f, 0.01f, FadeStepType::PerSecond));
    sound.Animate(Options(FadeType::In, 0.5f, 0.02f, FadeStepType::PerSecond));
    // During a fade in the later request wins, so the target is 0.5 and no longer 1.
    EXPECT_FLOAT_EQ(sound.Animator()->Options().VolumeTo, 0.5f);
    // The group sounds at the lower of the on/off limit and the fader.
    onOff->SetVolume(0.01f);
    EXPECT_FLOAT_EQ(sound.SoundGroup().Volume(), 0.01f);
}
TEST_F(FadeTest, AFadeEndingWithinTheLimiterThresholdOfItsTargetStillEnds)
{
    // From 0.9 at -0.5 per second in 1/60 s frames the last step lands a few millionths above 0.05,
    // too close for the limiter to move the volume onto the target.
    _fader.SetVolume(0.9f);
    _fader.StartFade(Logged(FadeOptions::MusicFadeOut, "out"));
    _driver.RunFor(2.0);
    EXPECT_NEAR(_fader.Volume(), 0.05f, 1e-5f);
    // The end must not depend on the volume being exactly equal to the target, or this fade would
    // never report done.
    EXPECT_THAT(_log, ElementsAre("out:done"));
    EXPECT_FALSE(_fader.IsAnimating());
}
