#include <gtest/gtest.h>

#include "UiScene.h"
#include "platform/engine/SceneObject.h"
#include "platform/widgets/UIPanel.h"
#include "platform/widgets/UIWidget.h"
#include "platform/widgets/WidgetMath.h"
#include "support/FrameDriver.h"

using Engine::SceneObject;
using Engine::Vector3;
using Toolkit::UIWidget;
using Pivot = Toolkit::UIWidget::Pivot;

namespace
{
TEST(WidgetTest, PivotsGiveTheCornersOfTheRectangle)
{
    struct Case
    {
        Pivot pivot;
        float x0, y0;
    };
    // A 100 × 40 widget at the origin: where its bottom-left corner is for each pivot.
    const Case cases[] = {
        {Pivot::TopLeft, 0, -40},  {Pivot::Top, -50, -40},    {Pivot::TopRight, -100, -40},
        {Pivot::Left, 0, -20},     {Pivot::Center, -50, -20}, {Pivot::Right, -100, -20},
        {Pivot::BottomLeft, 0, 0}, {Pivot::Bottom, -50, 0},   {Pivot::BottomRight, -100, 0},
    };
    SceneObject* object = SceneObject::Create("W");
    auto* widget = object->AddComponent<UIWidget>();
    widget->SetDimensions(100, 40);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.pivot));
        object->GetTransform().SetLocalPosition({});
        // Set the pivot on a fresh widget so SetPivot's keep-in-place shift does not apply.
        auto* w = SceneObject::Create("P")->AddComponent<UIWidget>();
        w->SetDimensions(100, 40);
        w->SetPivot(c.pivot);
        w->Owner()->GetTransform().SetLocalPosition({});
        const auto corners = w->LocalCorners();
        EXPECT_EQ(corners[0], Vector3(c.x0, c.y0, 0));
        EXPECT_EQ(corners[2], Vector3(c.x0 + 100, c.y0 + 40, 0));
    }
}

TEST(WidgetTest, ChangingThePivotKeepsTheRectangleInPlace)
{
    auto* widget = SceneObject::Create("W")->AddComponent<UIWidget>();
    widget->SetDimensions(100, 40);
    const auto before = widget->WorldCorners();
    widget->SetPivot(Pivot::TopLeft);
    const auto after = widget->WorldCorners();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(before[i], after[i]);
    EXPECT_EQ(widget->Owner()->GetTransform().LocalPosition(), Vector3(-50, 20, 0));
}

TEST(WidgetTest, AnchorsPlaceTheSidesOnTheTarget)
{
    TestSupport::FrameDriver frames;
    SceneObject* parent = SceneObject::Create("Parent");
    auto* frame = parent->AddComponent<UIWidget>();
    frame->SetDimensions(400, 200);
    SceneObject* child = SceneObject::Create("Child", parent);
    auto* inner = child->AddComponent<UIWidget>();
    inner->SetPivot(Pivot::BottomLeft);
    inner->SetAnchor(parent, 10, 20, -30, -40);
    frames.RunFrames(1);
    // Parent spans x -200..200, y -100..100.
    EXPECT_EQ(child->GetTransform().LocalPosition(), Vector3(-190, -80, 0));
    EXPECT_EQ(inner->Width(), 360);
    EXPECT_EQ(inner->Height(), 140);
    frame->SetDimensions(200, 100);
    frames.RunFrames(1);
    EXPECT_EQ(inner->Width(), 160);
    EXPECT_EQ(inner->Height(), 40);
    // Half-way anchors: the left side on the target's centre line.
    inner->leftAnchor.relative = 0.5f;
    inner->leftAnchor.absolute = 0;
    inner->ResetAndUpdateAnchors();
    EXPECT_EQ(child->GetTransform().LocalPosition().x, 0.0f);
    EXPECT_EQ(inner->Width(), 70);
}

TEST(WidgetTest, SizesStayDefinedAndFollowTheAspectRule)
{
    auto* widget = SceneObject::Create("W")->AddComponent<UIWidget>();
    widget->SetDimensions(-5, 0);
    EXPECT_EQ(widget->Width(), 0);
    EXPECT_EQ(widget->Height(), 0);
    const auto corners = widget->LocalCorners();
    EXPECT_EQ(corners[0], corners[2]);
    widget->SetAspectRatio(2);
    widget->SetKeepAspectRatio(UIWidget::AspectRatioSource::BasedOnWidth);
    widget->SetWidth(101);
    EXPECT_EQ(widget->Height(), 50);  // 50.5 rounds to even
    widget->SetAspectRatio(0);        // taken as 1
    EXPECT_EQ(widget->Height(), 101);
}

TEST(WidgetTest, RelativeBoundsOfEveryWidgetBelowANode)
{
    SceneObject* container = SceneObject::Create("Container");
    container->GetTransform().SetLocalPosition({1000, 0, 0});
    auto* a = SceneObject::Create("A", container)->AddComponent<UIWidget>();
    a->SetPivot(Pivot::BottomLeft);
    a->Owner()->GetTransform().SetLocalPosition({0, 0, 0});
    a->SetDimensions(100, 50);
    auto* b = SceneObject::Create("B", container)->AddComponent<UIWidget>();
    b->SetPivot(Pivot::BottomLeft);
    b->Owner()->GetTransform().SetLocalPosition({150, -20, 0});
    b->SetDimensions(100, 30);
    const Engine::Bounds bounds =
        Toolkit::WidgetMath::CalculateRelativeWidgetBounds(container->GetTransform(), *container);
    EXPECT_EQ(bounds.Min(), Vector3(0, -20, 0));
    EXPECT_EQ(bounds.Max(), Vector3(250, 50, 0));
    b->SetEnabled(false);
    const Engine::Bounds only =
        Toolkit::WidgetMath::CalculateRelativeWidgetBounds(container->GetTransform(), *container);
    EXPECT_EQ(only.Size(), Vector3(100, 50, 0));
    SceneObject* empty = SceneObject::Create("Empty");
    EXPECT_EQ(Toolkit::WidgetMath::CalculateRelativeWidgetBounds(empty->GetTransform(), *empty).Size(),
              Vector3());
}

TEST(WidgetTest, OnScreenTest)
{
    TestSupport::UiScene scene;
    auto* widget = TestSupport::UiScene::AddWidget(scene.root, "W", 0, 0, 100, 100, 0, false);
    EXPECT_TRUE(widget->IsOnScreen(*scene.camera));
    // Half a screen (375 pixels) plus the widget's half width to the right: just off.
    widget->Owner()->GetTransform().SetLocalPosition({426, 0, 0});
    EXPECT_FALSE(widget->IsOnScreen(*scene.camera));
    widget->Owner()->GetTransform().SetLocalPosition({420, 0, 0});
    EXPECT_TRUE(widget->IsOnScreen(*scene.camera));
}

TEST(WidgetTest, ClipRegionAndScrollPosition)
{
    TestSupport::UiScene scene;
    SceneObject* list = SceneObject::Create("List", scene.root);
    auto* panel = list->AddComponent<Toolkit::UIPanel>();
    panel->SetClipping(Toolkit::UIPanel::Clipping::SoftClip);
    panel->SetBaseClipRegion({0, 0, 200, 100});
    auto* item = TestSupport::UiScene::AddWidget(list, "Item", 0, 0, 50, 20);
    EXPECT_TRUE(item->IsVisible());
    EXPECT_EQ(panel->ClipCount(), 1);
    item->Owner()->GetTransform().SetLocalPosition({200, 0, 0});
    EXPECT_FALSE(item->IsVisible());

    // The scroll position moves what the panel draws and tells the widget.
    Vector3 told;
    int calls = 0;
    item->Scrolled.Add(
        [&](UIWidget*, Vector3 offset)
        {
            told = offset;
            ++calls;
        });
    panel->SetScrollPosition({-150, 0});
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(told, Vector3(-150, 0, 0));
    EXPECT_TRUE(item->IsVisible());
    panel->SetScrollPosition({-150, 0});
    EXPECT_EQ(calls, 1);

    // A region of size 0 shows nothing and divides by nothing.
    panel->SetBaseClipRegion({0, 0, 0, 0});
    EXPECT_FALSE(item->IsVisible());
    EXPECT_FALSE(panel->IsVisible(Vector3(0, 0, 0)));
}
}  // namespace
