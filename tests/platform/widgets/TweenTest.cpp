#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/widgets/Tweens.h"
#include "platform/widgets/UIWidget.h"
#include "support/FrameDriver.h"

using Engine::SceneObject;
using Toolkit::TweenPosition;
using Toolkit::UITweener;

namespace
{
class TweenTest : public ::testing::Test
{
protected:
    TestSupport::FrameDriver frames;
    SceneObject* object = SceneObject::Create("T");

    TweenPosition* Tween(UITweener::Style style, float duration = 1)
    {
        auto* tween = object->AddComponent<TweenPosition>();
        tween->from = {0, 0, 0};
        tween->to = {100, 0, 0};
        tween->style = style;
        tween->duration = duration;
        return tween;
    }
    float X() const { return object->GetTransform().LocalPosition().x; }
    std::vector<float> Run(int count, double frameTime)
    {
        std::vector<float> xs;
        for (int i = 0; i < count; ++i)
        {
            frames.RunFrames(1, frameTime);
            xs.push_back(X());
        }
        return xs;
    }
};

void ExpectNear(const std::vector<float>& actual, const std::vector<float>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-3) << "frame " << i;
}

TEST_F(TweenTest, OnceRunsToTheEndAndFinishesOnce)
{
    auto* tween = Tween(UITweener::Style::Once);
    int finished = 0, oneShot = 0;
    tween->onFinished.Add(
        [&]
        {
            EXPECT_EQ(UITweener::current, tween);
            ++finished;
        });
    tween->AddOnFinished([&] { ++oneShot; });
    // The first frame starts the clock (Start) and counts its own time (Update).
    ExpectNear(Run(6, 0.25), {25, 50, 75, 100, 100, 100});
    EXPECT_FALSE(tween->Enabled());
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(oneShot, 1);
    tween->PlayReverse();
    ExpectNear(Run(5, 0.25), {75, 50, 25, 0, 0});
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(oneShot, 1);
}

TEST_F(TweenTest, LoopAndPingPong)
{
    Tween(UITweener::Style::Loop);
    ExpectNear(Run(4, 0.4), {40, 80, 20, 60});
    Engine::Object::DestroyImmediate(object->GetComponent<TweenPosition>());
    Tween(UITweener::Style::PingPong);
    ExpectNear(Run(7, 0.4), {40, 80, 80, 40, 0, 40, 80});
}

TEST_F(TweenTest, DelayAndScaledTime)
{
    auto* tween = Tween(UITweener::Style::Once);
    tween->delay = 0.5f;
    // The clock starts in the first frame; the first frame at or past the delay counts.
    ExpectNear(Run(5, 0.25), {0, 0, 25, 50, 75});
    // Scaled time stops with a time scale of 0.
    tween->ignoreTimeScale = false;
    Engine::Time::SetTimeScale(0);
    ExpectNear(Run(2, 0.25), {75, 75});
    Engine::Time::SetTimeScale(1);
}

TEST_F(TweenTest, AZeroDurationFinishesAtOnce)
{
    auto* tween = Tween(UITweener::Style::Once, 0);
    int finished = 0;
    tween->onFinished.Add([&] { ++finished; });
    frames.RunFrames(1);
    EXPECT_EQ(X(), 100);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(tween->Enabled());
    // Begin with no duration samples the end and leaves the tween off.
    SceneObject* other = SceneObject::Create("O");
    auto* begun = TweenPosition::Begin(*other, 0, {7, 8, 0});
    EXPECT_FALSE(begun->Enabled());
    EXPECT_EQ(other->GetTransform().LocalPosition(), Engine::Vector3(7, 8, 0));
}

TEST_F(TweenTest, MethodsShapeTheFactor)
{
    struct Case
    {
        UITweener::Method method;
        bool steeper;
        float factor;
        float value;
    };
    const Case cases[] = {
        {UITweener::Method::Linear, false, 0.5f, 50},
        {UITweener::Method::EaseIn, false, 0.5f, 29.2893f},
        {UITweener::Method::EaseIn, true, 0.5f, 8.5786f},
        {UITweener::Method::EaseOut, false, 0.5f, 70.7107f},
        {UITweener::Method::EaseOut, true, 0.5f, 91.4214f},
        {UITweener::Method::EaseInOut, false, 0.25f, 9.0845f},
        {UITweener::Method::EaseInOut, false, 0.5f, 50},
        {UITweener::Method::BounceOut, false, 0.5f, 76.5625f},
        {UITweener::Method::BounceIn, false, 0.5f, 23.4375f},
        {UITweener::Method::Linear, false, 1.5f, 100},  // the factor is clamped
    };
    auto* tween = Tween(UITweener::Style::Once);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.method));
        tween->method = c.method;
        tween->steeperCurves = c.steeper;
        tween->Sample(c.factor, false);
        EXPECT_NEAR(X(), c.value, 1e-3);
    }
    // A curve that overshoots overshoots the value.
    tween->method = UITweener::Method::Linear;
    tween->animationCurve = Toolkit::AnimationCurve({{0, 0, 0, 0}, {0.5f, 1.2f, 0, 0}, {1, 1, 0, 0}});
    tween->Sample(0.5f, false);
    EXPECT_NEAR(X(), 120, 1e-3);
}

TEST_F(TweenTest, ResetToBeginningAndToggle)
{
    auto* tween = Tween(UITweener::Style::Once);
    Run(2, 0.25);
    tween->ResetToBeginning();
    EXPECT_EQ(X(), 0);
    EXPECT_FALSE(tween->IsStarted());
    // The restarted clock counts from the next frame.
    ExpectNear(Run(2, 0.25), {0, 25});
    tween->Toggle();
    EXPECT_EQ(tween->GetDirection(), UITweener::Direction::Reverse);
    ExpectNear(Run(2, 0.25), {0, 0});
    EXPECT_FALSE(tween->Enabled());
}
}  // namespace
