#include <memory>

#include <gtest/gtest.h>

#include "platform/engine/SceneObject.h"
#include "platform/widgets/Animation.h"
#include "platform/widgets/Display.h"
#include "platform/widgets/UIPanel.h"
#include "platform/widgets/UIProgressBar.h"
#include "platform/widgets/UITable.h"
#include "platform/widgets/UIWidget.h"
#include "support/FrameDriver.h"
#include "ui/controls/UIListBox.h"
#include "ui/screen/Screen.h"
#include "ui/text/UILabel.h"
#include "ui/widgets/TweenAnimationDelay.h"
#include "ui/widgets/TweenFontSize.h"
#include "ui/widgets/TweenListBoxPosition.h"
#include "ui/widgets/TweenPingPongByYWithStartPosition.h"
#include "ui/widgets/TweenPositionAxis.h"
#include "ui/widgets/TweenPositionFromAnchor.h"
#include "ui/widgets/TweenPositionYWithAwakeIgnore.h"
#include "ui/widgets/TweenScaleAxis.h"
#include "ui/widgets/TweenScreenBottomPosition.h"
#include "ui/widgets/TweenScrollPosition.h"
#include "ui/widgets/TweenSliderValue.h"
#include "ui/widgets/UIIntTweener.h"
#include "ui/widgets/WidgetRelativeTweenPosition.h"

using Engine::SceneObject;
using Engine::Vector3;
using Style = Toolkit::UITweener::Style;

namespace
{
class ExtraTweensTest : public ::testing::Test
{
protected:
    TestSupport::FrameDriver frames;

    // An object that wakes only when `Activate` is called, so fields can be set first.
    SceneObject* Sleeping(const char* name)
    {
        SceneObject* object = SceneObject::Create(name);
        object->SetActive(false);
        return object;
    }
    float Y(SceneObject* o) const { return o->GetTransform().LocalPosition().y; }
};

TEST_F(ExtraTweensTest, IntegerTweensRoundHalfToEven)
{
    SceneObject* object = SceneObject::Create("Label");
    auto* label = object->AddComponent<UILabel>();
    auto* tween = object->AddComponent<TweenFontSize>();
    tween->from = 0;
    tween->to = 3;
    tween->Sample(0.5f, false);
    EXPECT_EQ(label->fontSize(), 2);
    tween->to = 1;
    tween->Sample(0.5f, false);
    EXPECT_EQ(label->fontSize(), 0);
    tween->Sample(2, false);  // clamped
    EXPECT_EQ(label->fontSize(), 1);
}

TEST_F(ExtraTweensTest, SliderValue)
{
    SceneObject* object = SceneObject::Create("Slider");
    auto* bar = object->AddComponent<Toolkit::UIProgressBar>();
    auto* tween = object->AddComponent<TweenSliderValue>();
    tween->from = 0.2f;
    tween->to = 0.6f;
    tween->Sample(0.5f, false);
    EXPECT_FLOAT_EQ(bar->Value(), 0.4f);
}

TEST_F(ExtraTweensTest, ScaleTweensRelayTheTableAbove)
{
    SceneObject* lonely = SceneObject::Create("Lonely");
    auto* tween = lonely->AddComponent<TweenScaleX>();
    tween->updateTable = true;
    tween->from = 1;
    tween->to = 3;
    tween->Sample(0.5f, false);
    EXPECT_FLOAT_EQ(lonely->GetTransform().LocalScale().x, 2);
    EXPECT_FALSE(tween->updateTable);

    SceneObject* tableObject = SceneObject::Create("Table");
    auto* table = tableObject->AddComponent<Toolkit::UITable>();
    SceneObject* cell = SceneObject::Create("Cell", tableObject);
    auto* y = cell->AddComponent<TweenScaleY>();
    y->updateTable = true;
    const int before = table->RepositionCount();
    y->from = 1;
    y->to = 2;
    y->Sample(0.5f, false);
    EXPECT_FLOAT_EQ(cell->GetTransform().LocalScale().y, 1.5f);
    EXPECT_EQ(table->RepositionCount(), before + 1);
    EXPECT_TRUE(y->updateTable);
}

TEST_F(ExtraTweensTest, ScrollPositionBeginWithoutDurationJumps)
{
    SceneObject* object = SceneObject::Create("List");
    auto* panel = object->AddComponent<Toolkit::UIPanel>();
    auto* tween = TweenScrollPosition::Begin(*object, 0, {0, 120});
    EXPECT_EQ(panel->ScrollPosition(), Engine::Vector2(0, 120));
    EXPECT_FALSE(tween->Enabled());
    TweenScrollPosition::Begin(*object, 1, {0, 0});
    frames.RunFrames(1, 0.5);
    EXPECT_EQ(panel->ScrollPosition(), Engine::Vector2(0, 60));
}

TEST_F(ExtraTweensTest, ListBoxPositionStartsWhereTheListStandsAndEndsOnTarget)
{
    SceneObject* object = Sleeping("List");
    auto* list = object->AddComponent<UIListBox>();
    list->ScrollVariant = 3;
    auto* tween = object->AddComponent<TweenListBoxPosition>();
    tween->to = {0, 333};
    tween->duration = 1;
    tween->SetEnabled(false);
    object->SetActive(true);
    list->ScrollToPosition({0, 100});
    tween->PlayForward();
    frames.RunFrames(1, 0.5);
    EXPECT_EQ(list->ScrollAbsolutePosition().y, 216);  // 100 + 233 × 0.5 = 216.5, to even
    frames.RunFrames(3, 0.5);
    EXPECT_EQ(list->ScrollAbsolutePosition(), (UIListBox::Position{0, 333}));
    EXPECT_FALSE(tween->Enabled());
}

TEST_F(ExtraTweensTest, AwakeIgnoreDoesNotMoveBeforeThePlay)
{
    SceneObject* object = Sleeping("Y");
    object->GetTransform().SetLocalPosition({0, 40, 0});
    auto* tween = object->AddComponent<TweenPositionYWithAwakeIgnore>();
    tween->from = 0;
    tween->to = 100;
    object->SetActive(true);
    frames.RunFrames(3);
    EXPECT_EQ(Y(object), 40);
    tween->PlayForward();
    EXPECT_LT(Y(object), 10);  // from 0 towards 100, by the time that has passed
}

TEST_F(ExtraTweensTest, PingPongFromTheStartPosition)
{
    SceneObject* object = Sleeping("P");
    object->GetTransform().SetLocalPosition({0, -50, 0});
    auto* tween = object->AddComponent<TweenPingPongByYWithStartPosition>();
    tween->from = 0;
    tween->to = 100;
    tween->duration = 1;
    tween->SetEnabled(false);
    object->SetActive(true);
    tween->PlayForward();
    EXPECT_EQ(Y(object), -50);
    frames.RunFrames(2, 0.5);
    EXPECT_EQ(Y(object), 0);  // the first run reached `from`
    frames.RunFrames(1, 0.5);
    EXPECT_EQ(tween->style, Style::PingPong);
    frames.RunFrames(2, 0.5);
    EXPECT_EQ(Y(object), 100);
    frames.RunFrames(2, 0.5);
    EXPECT_EQ(Y(object), 0);
    tween->PlayReverse();
    frames.RunFrames(3, 0.5);
    EXPECT_EQ(Y(object), -50);
}

TEST_F(ExtraTweensTest, PositionTweenMovesAnAnchoredRectWithItsAnchors)
{
    SceneObject* target = SceneObject::Create("Target");
    target->AddComponent<Toolkit::UIWidget>()->SetDimensions(200, 200);
    SceneObject* object = Sleeping("Rect");
    auto* rect = object->AddComponent<Toolkit::UIWidget>();
    rect->SetAnchor(target);
    auto* tween = object->AddComponent<TweenPositionX>();
    tween->from = 0;
    tween->to = 30;
    tween->SetEnabled(false);
    object->SetActive(true);
    frames.RunFrames(1);
    tween->Sample(1, false);
    EXPECT_EQ(rect->leftAnchor.absolute, 30);
    frames.RunFrames(1);
    EXPECT_EQ(object->GetTransform().LocalPosition().x, 30);
}

TEST_F(ExtraTweensTest, PositionFromAnchorPlaysToTheAnchoredPlace)
{
    SceneObject* target = SceneObject::Create("Target");
    target->AddComponent<Toolkit::UIWidget>()->SetDimensions(200, 200);
    target->GetTransform().SetLocalPosition({0, 300, 0});
    SceneObject* object = Sleeping("Rect");
    auto* rect = object->AddComponent<Toolkit::UIWidget>();
    rect->SetAnchor(target);
    auto* tween = object->AddComponent<TweenPositionFromAnchor>();
    tween->from = -500;
    tween->duration = 1;
    object->SetActive(true);
    EXPECT_FALSE(tween->Enabled());
    frames.RunFrames(2, 0.25);
    // The anchors had placed it at 300; now it is free and plays from `from`.
    EXPECT_TRUE(tween->Enabled());
    EXPECT_FALSE(rect->IsAnchored());
    EXPECT_EQ(tween->to, 300);
    EXPECT_EQ(Y(object), -500);
    frames.RunFrames(6, 0.25);
    EXPECT_EQ(Y(object), 300);
}

TEST_F(ExtraTweensTest, ScreenBottomPositionCountsFromTheBottomEdge)
{
    Toolkit::Display::SetSize(750, 1334);
    Screen::InvalidateScreenSizeCache();
    SceneObject* object = Sleeping("Bottom");
    auto* tween = object->AddComponent<TweenScreenBottomPosition>();
    tween->from = {5, 100, 1};
    tween->to = {7, 200, 2};
    object->SetActive(true);
    EXPECT_EQ(tween->from, Vector3(7, -1234, 2));
    EXPECT_EQ(tween->to, Vector3(7, -1134, 2));
}

TEST_F(ExtraTweensTest, RelativePositionBetweenWidgetPivots)
{
    auto* a = SceneObject::Create("A")->AddComponent<Toolkit::UIWidget>();
    a->SetDimensions(100, 40);  // centre pivot at the origin
    auto* b = SceneObject::Create("B")->AddComponent<Toolkit::UIWidget>();
    b->Owner()->GetTransform().SetLocalPosition({300, 0, 0});
    b->SetDimensions(50, 50);
    auto* tween = SceneObject::Create("T")->AddComponent<WidgetRelativeTweenPosition>();
    tween->FromWidget = a;
    tween->FromPivot = Toolkit::UIWidget::Pivot::Right;
    tween->ToWidget = b;
    tween->ToPivot = Toolkit::UIWidget::Pivot::Top;
    tween->from = {0, 0, 0};
    tween->to = {0, 10, 0};
    tween->Sample(0, false);
    EXPECT_EQ(tween->Owner()->GetTransform().LocalPosition(), Vector3(50, 0, 0));
    tween->Sample(1, false);
    EXPECT_EQ(tween->Owner()->GetTransform().LocalPosition(), Vector3(300, 35, 0));
}

TEST_F(ExtraTweensTest, AnimationDelayHoldsTheFirstFrameThenPlays)
{
    SceneObject* object = Sleeping("Anim");
    auto* animation = object->AddComponent<Toolkit::Animation>();
    animation->clip = std::make_shared<Toolkit::AnimationClip>("show", 2.0f);
    auto* tween = object->AddComponent<TweenAnimationDelay>();
    tween->delay = 0.5f;
    tween->duration = 0.5f;
    object->SetActive(true);
    frames.RunFrames(1, 0.25);
    EXPECT_FALSE(animation->IsPlaying());
    EXPECT_GE(animation->SampleCount(), 1);
    frames.RunFrames(6, 0.25);
    EXPECT_TRUE(animation->IsPlaying("show"));
    EXPECT_FALSE(tween->Enabled());
}
}  // namespace
