#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/widgets/BoxCollider.h"
#include "platform/widgets/Display.h"
#include "platform/widgets/Texture.h"
#include "platform/widgets/UIButton.h"
#include "platform/widgets/UITexture.h"
#include "support/FrameDriver.h"
#include "ui/framework/PaymentHack.h"
#include "ui/panels/PanelManager.h"
#include "ui/screen/Screen.h"
#include "ui/widgets/ButtonDisabledBinding.h"
#include "ui/widgets/MaxSizeFitter.h"
#include "ui/widgets/NguiChildCentering.h"
#include "ui/widgets/SizeHeightLimiter.h"
#include "ui/widgets/UITextureTiling.h"
#include "ui/widgets/UIWidgetColumn.h"
#include "ui/widgets/WidgetFitter.h"
#include "ui/widgets/WidgetHorizontalLayout.h"
#include "ui/widgets/WidgetVerticalLayout.h"

using Engine::SceneObject;
using Engine::Vector3;
using Toolkit::UIWidget;
using Pivot = UIWidget::Pivot;

namespace
{
UIWidget* Member(SceneObject* parent, int32_t w, int32_t h, Pivot pivot)
{
    auto* widget = SceneObject::Create("M", parent)->AddComponent<UIWidget>();
    widget->SetPivot(pivot);
    widget->Owner()->GetTransform().SetLocalPosition({});
    widget->SetDimensions(w, h);
    return widget;
}

float X(const UIWidget* w)
{
    return w->Owner()->GetTransform().LocalPosition().x;
}
float Y(const UIWidget* w)
{
    return w->Owner()->GetTransform().LocalPosition().y;
}

class LayoutTest : public ::testing::Test
{
protected:
    TestSupport::FrameDriver frames;
    SceneObject* row = SceneObject::Create("Row");
};

TEST_F(LayoutTest, HorizontalRowsTable)
{
    auto* layout = row->AddComponent<WidgetHorizontalLayout>();
    auto* a = Member(row, 100, 10, Pivot::Left);
    auto* b = Member(row, 50, 10, Pivot::Left);
    layout->List = {a, b};
    layout->Spacing = {10};
    layout->Reposition(true);
    EXPECT_EQ(X(a), -80);
    EXPECT_EQ(X(b), 30);

    // Limited with reduced spacing: the gap disappears and the row is 150 wide.
    layout->IsLimited = true;
    layout->ReduceSpacing = true;
    layout->MaxWidth = 150;
    layout->Reposition(true);
    EXPECT_EQ(X(a), -75);
    EXPECT_EQ(X(b), 25);

    // Flexible: the flexible member takes what is left.
    layout->ReduceSpacing = false;
    layout->MaxWidth = 300;
    b->SetWidth(40);
    layout->Spacing = {20};
    layout->Flexible = {false, true};
    layout->Reposition(true);
    EXPECT_EQ(b->Width(), 180);
    EXPECT_EQ(X(a), -150);
    EXPECT_EQ(X(b), -30);
}

TEST_F(LayoutTest, HorizontalSkipsLeadingGapsAndFollowsChanges)
{
    auto* layout = row->AddComponent<WidgetHorizontalLayout>();
    layout->Pivot = WidgetHorizontalLayout::PivotType::Left;
    layout->SkipDisabledWidget = true;
    auto* first = Member(row, 30, 10, Pivot::Left);
    auto* a = Member(row, 100, 10, Pivot::Left);
    auto* b = Member(row, 50, 10, Pivot::Center);
    layout->List = {first, a, b};
    layout->Spacing = {7, 10};
    first->Owner()->SetActive(false);
    frames.RunFrames(1);
    EXPECT_EQ(X(a), 0);  // no gap before the first placed widget
    EXPECT_EQ(X(b), 110 + 25);
    a->SetWidth(60);
    frames.RunFrames(1);
    EXPECT_EQ(X(b), 70 + 25);
}

TEST_F(LayoutTest, VerticalMovesOnlyWhenForced)
{
    auto* layout = row->AddComponent<WidgetVerticalLayout>();
    auto* a = Member(row, 10, 20, Pivot::TopLeft);
    auto* b = Member(row, 10, 20, Pivot::TopLeft);
    auto* c = Member(row, 10, 20, Pivot::TopLeft);
    layout->List = {a, b, c};
    layout->Spacing = {5, 5};
    frames.RunFrames(1);
    EXPECT_EQ(Y(a), 0);
    EXPECT_EQ(Y(b), -25);
    EXPECT_EQ(Y(c), -50);
    a->SetHeight(40);
    frames.RunFrames(2);
    EXPECT_EQ(Y(b), -25);
    // Disabling a member is a forced layout; with SkipDisabledWidget it drops out.
    layout->SkipDisabledWidget = true;
    b->Owner()->SetActive(false);
    EXPECT_EQ(Y(c), -45);
}

TEST_F(LayoutTest, ColumnCellsAndParentSize)
{
    auto* own = row->AddComponent<UIWidget>();
    auto* column = row->AddComponent<UIWidgetColumn>();
    column->AlignmentType = UIWidgetColumn::Alignment::Vertical;
    column->Spacing = 10;
    column->AdjustParentSize = true;
    std::vector<SceneObject*> children;
    for (int i = 0; i < 3; ++i)
        children.push_back(SceneObject::Create("C", row));
    int repositioned = 0;
    column->OnReposition.Add([&] { ++repositioned; });
    frames.RunFrames(1);
    EXPECT_EQ(children[0]->GetTransform().LocalPosition().y, 0);
    EXPECT_EQ(children[1]->GetTransform().LocalPosition().y, -210);
    EXPECT_EQ(children[2]->GetTransform().LocalPosition().y, -420);
    EXPECT_EQ(own->Height(), 620);
    const int before = repositioned;
    children[1]->SetActive(false);
    EXPECT_GT(repositioned, before);
    EXPECT_EQ(children[2]->GetTransform().LocalPosition().y, -210);
}

TEST_F(LayoutTest, ChildCenteringAndFitters)
{
    row->AddComponent<NguiChildCentering>();
    auto* a = Member(row, 100, 10, Pivot::Center);
    auto* b = Member(row, 50, 10, Pivot::Left);
    frames.RunFrames(1);
    EXPECT_EQ(X(a), -25);
    EXPECT_EQ(X(b), 25);

    SceneObject* frame = SceneObject::Create("Fitter");
    SceneObject* anchorTarget = SceneObject::Create("Target");
    anchorTarget->AddComponent<UIWidget>()->SetDimensions(300, 100);
    auto* fitter = frame->AddComponent<WidgetFitter>();
    auto* fitted = SceneObject::Create("Fitted")->AddComponent<UIWidget>();
    fitter->WidgetToFit = fitted;
    fitter->OriginalSize = {100, 100};
    fitter->SetAnchor(anchorTarget);
    frames.RunFrames(1);
    EXPECT_EQ(fitter->Width(), 300);
    EXPECT_EQ(fitted->Width(), 300);
    EXPECT_EQ(fitted->Height(), 300);
    fitter->FitViaScale = true;
    fitter->FitType = WidgetFitter::FitOptions::FitHeight;
    fitter->Fit();
    EXPECT_EQ(fitted->Owner()->GetTransform().LocalScale(), Vector3(1, 1, 1));
    EXPECT_EQ(fitted->Width(), 100);
    // No design size: nothing to fit to.
    fitter->OriginalSize = {0, 0};
    fitter->Fit();
    EXPECT_EQ(fitted->Width(), 100);
}

TEST_F(LayoutTest, MaxSizeFitterAndHeightLimiter)
{
    auto* self = row->AddComponent<UIWidget>();
    self->SetDimensions(10, 20);
    auto* fitter = row->AddComponent<MaxSizeFitter>();
    fitter->FitToMaxWidth = true;
    fitter->ContentWidgets = {Member(row, 80, 5, Pivot::Center), Member(row, 120, 7, Pivot::Center), nullptr};
    frames.RunFrames(1);
    EXPECT_EQ(self->Width(), 120);
    EXPECT_EQ(self->Height(), 20);

    // H = 800 pixels at scale 1: min(900, 800 - 100) = 700, at least 400.
    Toolkit::Display::SetSize(750, 800);
    Screen::InvalidateScreenSizeCache();
    SceneObject* limited = SceneObject::Create("Limited");
    limited->SetActive(false);
    auto* widget = limited->AddComponent<UIWidget>();
    auto* limiter = limited->AddComponent<SizeHeightLimiter>();
    limiter->MaxHeight = 900;
    limiter->MinHeight = 400;
    limiter->ScreenBottomOffset = 100;
    limited->SetActive(true);
    EXPECT_EQ(widget->Height(), 700);
    // With the panel manager's scale 2, H is 400: the minimum holds.
    SceneObject::Create("Panels")->AddComponent<PanelManager>()->Scale = 2;
    SceneObject* second = SceneObject::Create("Second");
    second->SetActive(false);
    auto* w2 = second->AddComponent<UIWidget>();
    auto* l2 = second->AddComponent<SizeHeightLimiter>();
    l2->MaxHeight = 900;
    l2->MinHeight = 400;
    l2->ScreenBottomOffset = 100;
    second->SetActive(true);
    EXPECT_EQ(w2->Height(), 400);
}

TEST_F(LayoutTest, TextureTilingKeepsOneTexelPerUnit)
{
    auto texture = std::make_shared<Toolkit::Texture>("t", 64, 64);
    SceneObject* object = SceneObject::Create("Tiled");
    auto* widget = object->AddComponent<Toolkit::UITexture>();
    widget->SetMainTexture(texture);
    widget->SetUvRect({0.25f, 0.5f, 1, 1});
    widget->SetDimensions(256, 128);
    object->AddComponent<UITextureTiling>();
    EXPECT_EQ(widget->UvRect(), Engine::Rect(0.25f, 0.5f, 4, 2));
    widget->SetDimensions(128, 128);
    frames.RunFrames(1);
    EXPECT_EQ(widget->UvRect(), Engine::Rect(0.25f, 0.5f, 2, 2));
    // An unchanged size writes nothing.
    widget->UpdateGeometry();
    frames.RunFrames(1);
    EXPECT_FALSE(widget->HasChanged());

    SceneObject* padded = SceneObject::Create("Padded");
    auto* paddedWidget = padded->AddComponent<Toolkit::UITexture>();
    paddedWidget->SetMainTexture(std::make_shared<Toolkit::Texture>("p", 128, 64));
    paddedWidget->SetDimensions(100, 50);
    auto* tiling = padded->AddComponent<UITextureTilingWithPOTCorrection>();
    tiling->StoreOriginalSize(100, 50);
    paddedWidget->SetDimensions(200, 100);
    frames.RunFrames(1);
    EXPECT_EQ(paddedWidget->UvRect().width, 2);
    EXPECT_EQ(paddedWidget->UvRect().height, 2);

    // A texture of no size leaves the rectangle alone.
    SceneObject* empty = SceneObject::Create("Empty");
    auto* emptyWidget = empty->AddComponent<Toolkit::UITexture>();
    emptyWidget->SetMainTexture(std::make_shared<Toolkit::Texture>("e", 0, 0));
    empty->AddComponent<UITextureTiling>();
    EXPECT_EQ(emptyWidget->UvRect(), Engine::Rect(0, 0, 1, 1));
}

TEST_F(LayoutTest, ButtonDisabledBindingAndPaymentHack)
{
    SceneObject* object = SceneObject::Create("Button");
    object->AddComponent<Toolkit::BoxCollider>();
    auto* button = object->AddComponent<Toolkit::UIButton>();
    auto* binding = object->AddComponent<ButtonDisabledBinding>();
    binding->ApplyNewValue(false);
    EXPECT_FALSE(button->IsEnabled());
    binding->ApplyNewValue(true);
    EXPECT_TRUE(button->IsEnabled());

    object->AddComponent<PaymentHack>();
    frames.RunFrames(1);
    EXPECT_EQ(object->GetComponent<PaymentHack>(), nullptr);
}
}  // namespace
