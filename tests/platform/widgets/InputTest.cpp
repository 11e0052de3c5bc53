/*
 * Feeds pointer input into small widget scenes and checks which object is hit, what it is told and
 * in which order. A test places widgets, runs one frame, and then either asks UICamera for the
 * object under a point or moves the scripted pointer. In the hit and drag tests a Recorder on each
 * widget writes its notifications to the fixture's one log, which is compared as a whole or
 * filtered. The button tests read states and colours instead, and the last two destroy objects
 * from inside click handlers.
 */
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UiScene.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/widgets/IEventReceiver.h"
#include "platform/widgets/UIButton.h"
#include "platform/widgets/UIEventListener.h"
#include "platform/widgets/UIPanel.h"
#include "support/FrameDriver.h"
#include "support/LogCapture.h"
#include "support/PointerDriver.h"

using Engine::Ref;
using Engine::SceneObject;
using TestSupport::UiScene;

namespace
{
// Writes every notification of its object into a shared log.
class Recorder : public Engine::Behaviour, public Toolkit::IEventReceiver
{
public:
    // The log is borrowed, so it has to outlive the notifications sent to this component.
    explicit Recorder(std::vector<std::string>* log) : _log(log) {}
    void OnPress(bool p) override { Write(p ? "press" : "release"); }
    void OnClick() override { Write("click"); }
    void OnDragStart() override { Write("dragstart"); }
    // The distance is dropped, so the log tells how many drag steps arrived but not how far they
    // went.
    void OnDrag(Engine::Vector2) override { Write("drag"); }
    void OnDragEnd() override { Write("dragend"); }
    // The cast keeps entries short and exact: 2.0 is written as "scroll 2" and not as "scroll
    // 2.000000".
    void OnScroll(float d) override { Write("scroll " + std::to_string(static_cast<int>(d))); }
    void OnHover(bool h) override { Write(h ? "hover" : "unhover"); }
    void OnSelect(bool s) override { Write(s ? "select" : "deselect"); }

private:
    // The owner's name comes first, which lets several objects share one log and still be told
    // apart.
    void Write(const std::string& what) { _log->push_back(Owner()->Name() + " " + what); }
    std::vector<std::string>* _log;
};

class InputTest : public ::testing::Test
{
protected:
    TestSupport::FrameDriver frames;
    // Takes a reference to the frame driver, which must therefore be declared, and so constructed,
    // before it.
    TestSupport::PointerDriver pointer{frames};
    UiScene scene;
    std::vector<std::string> log;

    // Adds a widget with a Recorder under the given parent, or under the scene's root when the
    // parent is null. Positions are centres: x 0 with width 100 covers -50 to 50.
    SceneObject* Receiver(const std::string& name, float x, float y, int32_t w, int32_t h, int32_t depth,
                          SceneObject* parent = nullptr)
    {
        auto* widget = UiScene::AddWidget(parent ? parent : scene.root, name, x, y, w, h, depth);
        widget->Owner()->AddComponent<Recorder>(&log);
        return widget->Owner();
    }
};

TEST_F(InputTest, TheHighestDepthIsHit)
{
    SceneObject* back = Receiver("back", 0, 0, 200, 200, 1);
    SceneObject* front = Receiver("front", 0, 0, 100, 100, 5);
    frames.RunFrames(1);
    // Front covers x -50 to 50 and back covers -100 to 100. So 0 lies in both and depth 5 beats 1,
    // 80 lies in back alone, and 150 lies in neither.
    EXPECT_EQ(Toolkit::UICamera::Raycast(UiScene::Screen(0, 0)), front);
    EXPECT_EQ(Toolkit::UICamera::Raycast(UiScene::Screen(80, 0)), back);
    EXPECT_EQ(Toolkit::UICamera::Raycast(UiScene::Screen(150, 0)), nullptr);
    // A panel's depth weighs a thousand widget depths.
    auto* panel = back->AddComponent<Toolkit::UIPanel>();
    // Back now weighs 1 * 1000 + 1 = 1001 against front's 5, so the order of the first check is
    // turned round.
    panel->SetDepth(1);
    EXPECT_EQ(Toolkit::UICamera::Raycast(UiScene::Screen(0, 0)), back);
    // Inactive objects and disabled colliders are not hit.
    back->SetActive(false);
    EXPECT_EQ(Toolkit::UICamera::Raycast(UiScene::Screen(0, 0)), front);
    front->GetComponent<Toolkit::BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(Toolkit::UICamera::Raycast(UiScene::Screen(0, 0)), nullptr);
}

TEST_F(InputTest, HitsStayInsideTheClipRegionAndFollowTheScroll)
{
    SceneObject* list = SceneObject::Create("List", scene.root);
    auto* panel = list->AddComponent<Toolkit::UIPanel>();
    panel->SetClipping(Toolkit::UIPanel::Clipping::SoftClip);
    // The region is centred like the widgets, so it covers x -100 to 100 and y -50 to 50.
    panel->SetBaseClipRegion({0, 0, 200, 100});
    SceneObject* item = Receiver("item", 120, 0, 60, 40, 0, list);
    frames.RunFrames(1);
    // The item lies right of the region's edge at x 100.
    EXPECT_EQ(Toolkit::UICamera::Raycast(UiScene::Screen(120, 0)), nullptr);
    // Scrolling by -80 moves the item's centre from 120 to 40, inside the region. It now covers 10
    // to 70, so the old point at 120 misses it.
    panel->SetScrollPosition({-80, 0});
    EXPECT_EQ(Toolkit::UICamera::Raycast(UiScene::Screen(40, 0)), item);
    EXPECT_EQ(Toolkit::UICamera::Raycast(UiScene::Screen(120, 0)), nullptr);
}

TEST_F(InputTest, AClosedGateHoldsTheCameraBack)
{
    SceneObject* button = Receiver("button", 0, 0, 100, 100, 0);
    frames.RunFrames(1);
    auto gate = std::make_shared<Toolkit::InputGate>();
    scene.events->AddGate(gate);
    gate->SetOpen(false);
    // A closed gate hides objects from the static query too, not just from the notifications
    // tested next.
    EXPECT_EQ(Toolkit::UICamera::Raycast(UiScene::Screen(0, 0)), nullptr);
    // Without the gate a tap would at least log a hover and a press, so an empty log shows that
    // nothing got through.
    pointer.Tap(button);
    EXPECT_TRUE(log.empty());
    gate->SetOpen(true);
    EXPECT_EQ(Toolkit::UICamera::Raycast(UiScene::Screen(0, 0)), button);
    gate.reset();  // a gate that died no longer counts
    EXPECT_EQ(Toolkit::UICamera::Raycast(UiScene::Screen(0, 0)), button);
}

TEST_F(InputTest, TheDragThresholdSeparatesClickFromDrag)
{
    SceneObject* button = Receiver("b", 0, 0, 200, 200, 0);
    frames.RunFrames(1);
    const Engine::Vector2 p = pointer.PointOf(button);
    // Within the threshold (40 pixels): still a click.
    pointer.Drag(p, {p.x + 30, p.y}, 3);
    // Three steps of 10 pixels end at 30, so no drag starts. Selection follows the press directly,
    // and the click comes after the release.
    EXPECT_EQ(log, (std::vector<std::string>{"b hover", "b press", "b select", "b release", "b click"}));
    log.clear();
    pointer.Drag(p, {p.x + 60, p.y}, 3);
    // The steps reach 20, 40 and 60 pixels. Exactly 40 is still within the threshold, so the drag
    // starts at the third step and logs a single "drag". Hover and select are absent because the
    // pointer never left the object and it is already selected. The drag replaces the click, and
    // its end follows the release.
    EXPECT_EQ(log, (std::vector<std::string>{"b press", "b dragstart", "b drag", "b release", "b dragend"}));
    log.clear();
    pointer.Wheel(p, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"b scroll 2"}));
}

TEST_F(InputTest, DragsStayWithThePressedObject)
{
    SceneObject* a = Receiver("a", -100, 0, 100, 100, 0);
    Receiver("b", 100, 0, 100, 100, 0);
    frames.RunFrames(1);
    // The pointer starts at the centre of "a", which covers -150 to -50, and is let go over "b",
    // which covers 50 to 150.
    pointer.Drag(UiScene::Screen(-100, 0), UiScene::Screen(100, 0), 4);
    std::vector<std::string> pressedOnly;
    for (const auto& entry : log)
    {
        // Hover, press and select entries are left out, as they may go to either object. Clicks
        // are kept, so an unwanted click at the end of the drag would fail the comparison.
        if (entry.find("drag") != std::string::npos || entry.find("click") != std::string::npos)
            pressedOnly.push_back(entry);
    }
    // Four steps of 50 pixels: the first one passes the threshold already.
    EXPECT_EQ(pressedOnly,
              (std::vector<std::string>{"a dragstart", "a drag", "a drag", "a drag", "a drag", "a dragend"}));
    (void)a;
}

TEST_F(InputTest, AButtonShowsItsStates)
{
    auto* widget = UiScene::AddWidget(scene.root, "button", 0, 0, 100, 100, 0);
    auto* button = widget->Owner()->AddComponent<Toolkit::UIButton>();
    frames.RunFrames(1);
    using State = Toolkit::UIButtonColor::State;
    EXPECT_EQ(button->GetState(), State::Normal);
    const Engine::Vector2 p = pointer.PointOf(widget->Owner());
    pointer.HoverAt(p);
    EXPECT_EQ(button->GetState(), State::Hover);
    EXPECT_EQ(widget->GetColor(), button->hover);
    pointer.Press(p);
    EXPECT_EQ(button->GetState(), State::Pressed);
    EXPECT_EQ(widget->GetColor(), button->pressed);
    pointer.Release();
    // The pointer is still over the button after the release, so it falls back to Hover and not to
    // Normal.
    EXPECT_EQ(button->GetState(), State::Hover);
    // The point lies outside the widget's -50 to 50, which ends the hover and brings back the
    // widget's own white.
    pointer.HoverAt(UiScene::Screen(300, 300));
    EXPECT_EQ(button->GetState(), State::Normal);
    EXPECT_EQ(widget->GetColor(), Engine::Color::White());
    button->SetIsEnabled(false);
    EXPECT_EQ(button->GetState(), State::Disabled);
    int clicks = 0;
    // The handler is added while the button is disabled, so a count of 0 means that the tap never
    // reached it.
    button->onClick.Add([&] { ++clicks; });
    pointer.TapAt(p);
    EXPECT_EQ(clicks, 0);
}

// A panel with a close button and a sibling; the button's click closes the panel it is on and
// another handler destroys the sibling at once, while the event camera is still notifying.
TEST_F(InputTest, AClickMayCloseItsOwnPanelAndDestroyASibling)
{
    TestSupport::LogCapture capture;
    SceneObject* panel = SceneObject::Create("Panel", scene.root);
    panel->AddComponent<Toolkit::UIPanel>();
    auto* closeWidget = UiScene::AddWidget(panel, "Close", 0, 0, 100, 100, 2);
    SceneObject* sibling = UiScene::AddWidget(panel, "Sibling", 200, 0, 100, 100, 1)->Owner();
    SceneObject* close = closeWidget->Owner();
    auto* button = close->AddComponent<Toolkit::UIButton>();
    auto* listener = Toolkit::UIEventListener::Get(*close);
    // A Ref turns false once its object is destroyed, so the pointers can be checked afterwards
    // without touching dead memory.
    Ref<SceneObject> panelRef(panel), siblingRef(sibling);
    std::vector<std::string> ran;
    button->onClick.Add(
        [&]
        {
            ran.push_back("sibling");
            Engine::Object::DestroyImmediate(siblingRef.Get());
        });
    button->onClick.Add(
        [&]
        {
            ran.push_back("close");
            // The button is a child of this panel, so it dies while its own handler list is being
            // called. The two handlers after this one must run nevertheless.
            Engine::Object::DestroyImmediate(panelRef.Get());
        });
    button->onClick.Add(
        [&]
        {
            ran.push_back("throws");
            // The exception must be caught for this handler alone and logged, so that the next
            // handler still runs.
            throw std::runtime_error("handler failed");
        });
    button->onClick.Add([&] { ran.push_back("after"); });
    listener->onClick.Add([&](SceneObject*) { ran.push_back("listener"); });
    frames.RunFrames(1);
    ASSERT_TRUE(pointer.Tap(close));
    // The panel went at once: the listener on the dead button is not called.
    EXPECT_EQ(ran, (std::vector<std::string>{"sibling", "close", "throws", "after"}));
    EXPECT_FALSE(panelRef);
    EXPECT_FALSE(siblingRef);
    EXPECT_TRUE(capture.Contains(Engine::LogType::Exception, "handler failed"));
    // More frames run with the object that was just hovered and clicked gone, so the event camera
    // has to cope with its last target having died.
    frames.RunFrames(3);
    EXPECT_EQ(Toolkit::UICamera::Raycast(UiScene::Screen(0, 0)), nullptr);
}

TEST_F(InputTest, AHandlerMayDestroyASiblingAtTheEndOfTheFrame)
{
    SceneObject* panel = SceneObject::Create("Panel", scene.root);
    auto* closeWidget = UiScene::AddWidget(panel, "Close", 0, 0, 100, 100, 2);
    SceneObject* sibling = UiScene::AddWidget(panel, "Sibling", 200, 0, 100, 100, 1)->Owner();
    auto* button = closeWidget->Owner()->AddComponent<Toolkit::UIButton>();
    Ref<SceneObject> panelRef(panel), siblingRef(sibling);
    bool siblingAliveInHandler = false;
    button->onClick.Add(
        [&]
        {
            // Destroy takes effect at the end of the frame, in contrast to DestroyImmediate, so
            // the Ref is still true two lines further down. Destroying the panel also covers the
            // sibling, which is thus marked twice.
            Engine::Object::Destroy(siblingRef.Get());
            Engine::Object::Destroy(panelRef.Get());
            siblingAliveInHandler = static_cast<bool>(siblingRef);
        });
    frames.RunFrames(1);
    ASSERT_TRUE(pointer.Tap(closeWidget->Owner()));
    EXPECT_TRUE(siblingAliveInHandler);
    // No frames are run here after the tap, so the tap itself has to carry the frame through to
    // the point where destroyed objects go.
    EXPECT_FALSE(siblingRef);
    EXPECT_FALSE(panelRef);
}
}  // namespace
