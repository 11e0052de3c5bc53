/*
 * Drives the smaller widget components through simulated frames and checks what they leave on
 * renderers, sprites and transforms. Most cases build a small scene by hand, let a frame pass so
 * that the components can start, then change an input and look again. Some effects are checked
 * without a further frame, because they must follow from the setter or event itself, while others
 * are expected only after the driver has advanced. Drag forwarding needs no frames at all: its
 * receivers write to a log that shows who was called and in what order.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/SceneObject.h"
#include "platform/widgets/AssetStore.h"
#include "platform/widgets/BoxCollider.h"
#include "platform/widgets/Material.h"
#include "platform/widgets/Renderer.h"
#include "platform/widgets/Shader.h"
#include "platform/widgets/Sprite.h"
#include "platform/widgets/UI2DSprite.h"
#include "platform/widgets/UIAtlas.h"
#include "platform/widgets/UIPanel.h"
#include "platform/widgets/UIWidget.h"
#include "support/FrameDriver.h"
#include "ui/widgets/AnimatedProgressBar.h"
#include "ui/widgets/LimitedSlider.h"
#include "ui/widgets/SliderEndView.h"
#include "ui/widgets/SmoothDamp.h"
#include "ui/widgets/SpriteFrameAnimation2D.h"
#include "ui/widgets/UIAdvancedSpriteAnimation.h"
#include "ui/widgets/UIButtonWithTexture.h"
#include "ui/widgets/UIDragScrollView.h"
#include "ui/widgets/UISprite.h"
#include "ui/widgets/UITransformClipper.h"
#include "ui/widgets/UITransformScrollProxy.h"
#include "ui/widgets/UiClipper.h"

using Engine::SceneObject;
using Engine::Vector3;
using Engine::Vector4;

namespace
{
// Gives each name an 8 × 8 record on a 64 × 64 texture. The records may overlap, because these
// cases compare sprite names and not geometry.
std::shared_ptr<Toolkit::UIAtlas> MakeAtlas(const std::vector<std::string>& names)
{
    auto atlas = std::make_shared<Toolkit::UIAtlas>("A");
    auto material = std::make_shared<Toolkit::Material>("A");
    material->SetMainTexture(std::make_shared<Toolkit::Texture>("A", 64, 64));
    atlas->SetSpriteMaterial(material);
    for (const auto& name : names)
        atlas->Add({.name = name, .width = 8, .height = 8});
    return atlas;
}

// --- Renderer clipping and scroll proxies

class ClipperTest : public ::testing::Test
{
protected:
    TestSupport::FrameDriver frames;
    std::shared_ptr<Toolkit::Shader> own = std::make_shared<Toolkit::Shader>("Particles/Additive 2");
    // The name is the effect's shader name as GetShaderName reduces it, "Particles/Additive",
    // between the prefix "HIDDEN/" and the suffix " UI Clipped". A change to one of the two names
    // breaks the match.
    std::shared_ptr<Toolkit::Shader> twin =
        std::make_shared<Toolkit::Shader>("HIDDEN/Particles/Additive UI Clipped");

    // The clipper can only find the twin in the asset store, so it is registered before a test
    // body runs.
    ClipperTest() { Toolkit::AssetStore::Register(twin); }

    // Hangs a mesh renderer with a new material on a child object. The caller adds the clipper to
    // the renderer's owner, so both sit on the same object.
    Toolkit::Renderer* AddEffect(SceneObject* parent)
    {
        SceneObject* effect = SceneObject::Create("Effect", parent);
        auto* renderer = effect->AddComponent<Toolkit::MeshRenderer>();
        renderer->SetSharedMaterial(std::make_shared<Toolkit::Material>("fx", own));
        return renderer;
    }
};

TEST_F(ClipperTest, ShaderNames)
{
    // The numeric suffix and the "HIDDEN/" prefix are both cut off. A name that consists only of
    // such a suffix is kept, since cutting it would leave nothing.
    EXPECT_EQ(UiClipper::GetShaderName("Particles/Additive 2"), "Particles/Additive");
    EXPECT_EQ(UiClipper::GetShaderName("HIDDEN/Unlit 0"), "Unlit 0");
    EXPECT_EQ(UiClipper::GetShaderName("A 3"), "A");
    EXPECT_EQ(UiClipper::GetShaderName(" 3"), " 3");
}

TEST_F(ClipperTest, ClipsToThePanelAndRestoresOnce)
{
    SceneObject* list = SceneObject::Create("List");
    auto* panel = list->AddComponent<Toolkit::UIPanel>();
    panel->SetClipping(Toolkit::UIPanel::Clipping::SoftClip);
    // The region is given as centre and full size, while the shader receives centre and half size:
    // 200 × 100 becomes 100 and 50.
    panel->SetBaseClipRegion({0, 0, 200, 100});
    SceneObject* item = SceneObject::Create("Item", list);
    item->AddComponent<Toolkit::UIWidget>();
    Toolkit::Renderer* renderer = AddEffect(item);
    renderer->Owner()->AddComponent<UITransformClipper>();
    frames.RunFrames(1);
    const auto& material = renderer->GetMaterial();
    EXPECT_EQ(material->GetShader(), twin);
    EXPECT_EQ(material->GetVector("_ClipRange"), Vector4(0, 0, 100, 50));
    EXPECT_EQ(renderer->SharedMaterial()->GetShader(), twin);

    // Turning clipping off must bring back the effect's own shader in the next frame.
    panel->SetClipping(Toolkit::UIPanel::Clipping::None);
    frames.RunFrames(1);
    EXPECT_EQ(renderer->GetMaterial()->GetShader(), own);
    // Restored once: another shader put on it later stays.
    auto other = std::make_shared<Toolkit::Shader>("Other");
    renderer->GetMaterial()->SetShader(other);
    // Clipping is still off in this frame. A clipper that restored its saved shader every frame
    // would overwrite the new one here.
    frames.RunFrames(1);
    EXPECT_EQ(renderer->GetMaterial()->GetShader(), other);
}

TEST_F(ClipperTest, AMissingTwinKeepsTheOwnShader)
{
    // Removes the twin that the fixture registered, so the lookup fails although the panel clips.
    Toolkit::AssetStore::Clear();
    SceneObject* list = SceneObject::Create("List");
    auto* panel = list->AddComponent<Toolkit::UIPanel>();
    panel->SetClipping(Toolkit::UIPanel::Clipping::SoftClip);
    SceneObject* item = SceneObject::Create("Item", list);
    item->AddComponent<Toolkit::UIWidget>();
    Toolkit::Renderer* renderer = AddEffect(item);
    renderer->Owner()->AddComponent<UITransformClipper>();
    frames.RunFrames(1);
    EXPECT_EQ(renderer->SharedMaterial()->GetShader(), own);
}

TEST_F(ClipperTest, NestedPanelsIntersectWithTheOuterScroll)
{
    SceneObject* outerObject = SceneObject::Create("Outer");
    auto* outer = outerObject->AddComponent<Toolkit::UIPanel>();
    outer->SetClipping(Toolkit::UIPanel::Clipping::SoftClip);
    outer->SetBaseClipRegion({0, 0, 100, 100});
    // Scrolling shifts what lies inside the outer panel but not the panel's own clip window, so
    // only the inner region moves by 60.
    outer->SetScrollPosition({60, 0});
    SceneObject* innerObject = SceneObject::Create("Inner", outerObject);
    auto* inner = innerObject->AddComponent<Toolkit::UIPanel>();
    inner->SetClipping(Toolkit::UIPanel::Clipping::SoftClip);
    // On x the overlap of 90 units has its centre at (-40 + 50) / 2 = 5 and a half size of 45. On
    // y the inner height of 50 fits inside the outer 100, which leaves a half size of 25.
    inner->SetBaseClipRegion({0, 0, 200, 50});
    SceneObject* item = SceneObject::Create("Item", innerObject);
    item->AddComponent<Toolkit::UIWidget>();
    Toolkit::Renderer* renderer = AddEffect(item);
    renderer->Owner()->AddComponent<UITransformClipper>();
    frames.RunFrames(1);
    // Inner [-40, 160] (moved by the outer scroll) within outer [-50, 50]: [-40, 50].
    EXPECT_EQ(renderer->GetMaterial()->GetVector("_ClipRange"), Vector4(5, 0, 45, 25));
}

TEST_F(ClipperTest, AScrollProxyPlacesItsTransformsAtTheCurrentOffset)
{
    SceneObject* list = SceneObject::Create("List");
    auto* panel = list->AddComponent<Toolkit::UIPanel>();
    panel->SetClipping(Toolkit::UIPanel::Clipping::SoftClip);
    panel->SetBaseClipRegion({0, 0, 200, 100});
    auto* widget = SceneObject::Create("Row", list)->AddComponent<Toolkit::UIWidget>();
    // The panel is already scrolled when the proxy is initialised, so the proxy has to apply the
    // present offset and not just later changes: 10 - 30 = -20.
    panel->SetScrollPosition({-30, 0});
    SceneObject* effect = SceneObject::Create("Effect");
    effect->GetTransform().SetLocalPosition({10, 5, 0});
    auto* proxy = SceneObject::Create("Proxy")->AddComponent<UITransformScrollProxy>();
    proxy->List = {effect};
    proxy->Init(widget);
    frames.RunFrames(1);
    EXPECT_EQ(effect->GetTransform().Position(), Vector3(-20, 5, 0));
    // No frame runs before the next check, so the proxy must react to the scroll itself. The
    // offset counts from the starting position, 10 - 50 = -40, and does not add up with the
    // earlier -30.
    panel->SetScrollPosition({-50, 0});
    EXPECT_EQ(effect->GetTransform().Position(), Vector3(-40, 5, 0));
    // A proxy that died no longer listens.
    Engine::Object::DestroyImmediate(proxy->Owner());
    // The effect is an object of its own and outlives the proxy. If the proxy still listened, this
    // scroll would put it back at x = 10.
    panel->SetScrollPosition({0, 0});
    EXPECT_EQ(effect->GetTransform().Position(), Vector3(-40, 5, 0));
}

// --- Drag forwarding

class Receiver : public Engine::Behaviour, public Toolkit::IDragScrollViewReceiver
{
public:
    // Receivers of one test share a log, so the entries show the order of calls across them. The
    // vector belongs to the test and must outlive the receivers.
    Receiver(std::string name, Toolkit::ScrollVariantType variant, std::vector<std::string>* log)
        : name(std::move(name)), variant(variant), _log(log)
    {
    }
    bool SuspendReceiver() const override { return suspend; }
    bool Propagate() const override { return propagate; }
    Toolkit::ScrollVariantType ScrollVariant() const override { return variant; }
    void ReceiverPress(bool p) override { _log->push_back(name + (p ? " press" : " release")); }
    void ReceiverDrag(Engine::Vector2) override { _log->push_back(name + " drag"); }
    void ReceiverScroll(float) override { _log->push_back(name + " scroll"); }

    std::string name;
    Toolkit::ScrollVariantType variant;
    // Plain fields, so that a test can change a receiver's answers between two events.
    bool suspend = false;
    bool propagate = false;

private:
    std::vector<std::string>* _log;
};

TEST(DragScrollViewTest, ForwardsAlongTheReceiversAbove)
{
    std::vector<std::string> log;
    SceneObject* vertical = SceneObject::Create("V");
    auto* outer = vertical->AddComponent<Receiver>("outer", Toolkit::ScrollVariantType::Vertical, &log);
    SceneObject* horizontal = SceneObject::Create("H", vertical);
    auto* inner = horizontal->AddComponent<Receiver>("inner", Toolkit::ScrollVariantType::Horizontal, &log);
    SceneObject* item = SceneObject::Create("Item", horizontal);
    auto* forward = item->AddComponent<UIDragScrollView>();

    // The nearest receiver above the item gets the event. It does not propagate, so the outer one
    // hears nothing.
    forward->OnDrag({1, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"inner drag"}));
    log.clear();
    inner->propagate = true;
    // Once the inner receiver propagates, the drag also reaches the vertical one, even though the
    // movement is purely horizontal.
    forward->OnDrag({1, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"inner drag", "outer drag"}));
    log.clear();
    // The wheel passes over the horizontal receiver and goes to the vertical one, which gets a
    // press and a release before the scroll.
    forward->OnScroll(1);
    EXPECT_EQ(log, (std::vector<std::string>{"outer press", "outer release", "outer scroll"}));
    log.clear();
    // A suspended receiver is passed over and the event goes on to the next one above.
    inner->suspend = true;
    forward->OnPress(true);
    EXPECT_EQ(log, (std::vector<std::string>{"outer press"}));
    log.clear();
    // Receivers added after the first event are not seen.
    SceneObject* top = SceneObject::Create("Top");
    top->AddComponent<Receiver>("late", Toolkit::ScrollVariantType::Both, &log);
    vertical->SetParent(top);
    // The outer receiver now passes events on, so the missing "late" entry shows that the list
    // from the first event is still in use, despite the new parent.
    outer->propagate = true;
    forward->OnDrag({0, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"outer drag"}));
    log.clear();
    forward->SetEnabled(false);
    forward->OnDrag({0, 1});
    EXPECT_TRUE(log.empty());
    // A receiver destroyed since is skipped, not called.
    forward->SetEnabled(true);
    // Lifting the suspension first makes sure that the receiver is skipped for being destroyed and
    // for no other reason.
    inner->suspend = false;
    Engine::Object::DestroyImmediate(inner);
    forward->OnDrag({0, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"outer drag"}));
}

// --- Button with a state-coloured sprite

TEST(ButtonWithTextureTest, ColoursTheExtraSpriteAndSwapsTheBackground)
{
    TestSupport::FrameDriver frames;
    auto atlas = MakeAtlas({"bg", "bgPressed"});
    SceneObject* object = SceneObject::Create("Button");
    auto* background = object->AddComponent<UISprite>();
    background->SetAtlas(atlas);
    background->SetSpriteName("bg");
    object->AddComponent<Toolkit::BoxCollider>();
    auto* icon = SceneObject::Create("Icon", object)->AddComponent<UISprite>();
    auto* button = object->AddComponent<UIButtonWithTexture>();
    button->UiSpriteOnButton = icon;
    button->pressedSprite = "bgPressed";
    button->pressedSpriteColor = Engine::Color::Grey();
    // The frame lets the button start before it is pressed. No normal sprite is set on it, so the
    // "bg" expected after the release has to come from the background itself.
    frames.RunFrames(1);
    button->OnPress(true);
    // No frame passes between press and check, so colour and sprite must change at once, without a
    // fade.
    EXPECT_EQ(icon->GetColor(), Engine::Color::Grey());
    EXPECT_EQ(background->SpriteName(), "bgPressed");
    button->OnPress(false);
    EXPECT_EQ(icon->GetColor(), Engine::Color::White());
    EXPECT_EQ(background->SpriteName(), "bg");
}

// --- Limited and animated sliders

class SliderTest : public ::testing::Test
{
protected:
    TestSupport::FrameDriver frames;
    SceneObject* root = SceneObject::Create("Root");
    Toolkit::UIWidget* fg = nullptr;

    // Builds a foreground 200 units wide. Its position is reset after the pivot is set, so the
    // left edge lies at x = 0 and a value v ends at 200 × v.
    Toolkit::UIWidget* Bar()
    {
        fg = SceneObject::Create("FG", root)->AddComponent<Toolkit::UIWidget>();
        fg->SetPivot(Toolkit::UIWidget::Pivot::Left);
        fg->Owner()->GetTransform().SetLocalPosition({});
        fg->SetDimensions(200, 20);
        return fg;
    }
};

TEST_F(SliderTest, LimitedSliderClampsAndMarksItsMaximum)
{
    auto* slider = root->AddComponent<LimitedSlider>();
    slider->mFG = Bar();
    auto* limiter = SceneObject::Create("Limiter", root)->AddComponent<UISprite>();
    slider->mLimitedSprite = limiter;
    slider->SetMaxValue(0.6f);
    // The request of 0.8 is cut to the maximum of 0.6, and the marker stands where that maximum
    // ends on the bar, at 0.6 × 200 = 120.
    slider->SetValue(0.8f);
    EXPECT_FLOAT_EQ(slider->Value(), 0.6f);
    EXPECT_TRUE(limiter->Owner()->ActiveSelf());
    EXPECT_EQ(limiter->Owner()->GetTransform().LocalPosition(), Vector3(120, 0, 0));
    // Lowering the maximum pulls down a value that was already set.
    slider->SetMaxValue(0.3f);
    EXPECT_FLOAT_EQ(slider->Value(), 0.3f);
    // A maximum of 1 limits nothing, so the marker is hidden.
    slider->SetMaxValue(1);
    EXPECT_FALSE(limiter->Owner()->ActiveSelf());
    // With clamping off the value may pass the maximum, so 0.9 survives a limit of 0.5.
    slider->isClampedByLimit = false;
    slider->SetMaxValue(0.5f);
    slider->SetValue(0.9f);
    EXPECT_FLOAT_EQ(slider->Value(), 0.9f);
}

TEST_F(SliderTest, AnimatedBarDrivesItsSecondForeground)
{
    auto* bar = root->AddComponent<AnimatedProgressBar>();
    bar->mFG = Bar();
    auto* second = SceneObject::Create("FG2", root)->AddComponent<Toolkit::UIWidget>();
    bar->mFG2 = second;
    // The second foreground is not resized; it follows through its draw region, and without
    // waiting for a frame.
    bar->SetValue(0.25f);
    EXPECT_EQ(second->DrawRegion(), Vector4(0, 0, 0.25f, 1));
    // From top to bottom the quarter lies at the upper end, so y starts at 1 - 0.25 = 0.75.
    // Changing the direction alone has to refresh the region.
    bar->SetFillDirection(Toolkit::UIProgressBar::FillDirection::TopToBottom);
    EXPECT_EQ(second->DrawRegion(), Vector4(0, 0.75f, 1, 1));
}

TEST_F(SliderTest, SliderEndViewShowsThePartBeyondTheFill)
{
    auto* bar = root->AddComponent<Toolkit::UIProgressBar>();
    bar->mFG = Bar();
    fg->SetWidth(100);
    // The fill is 0.05 × 100 = 5 units long, shorter than the 20-unit cap. Only 5 / 20 = 0.25 of
    // the cap shows, its right end, so the region starts at 0.75.
    bar->SetValue(0.05f);
    SceneObject* capObject = SceneObject::Create("Cap", root);
    auto* cap = capObject->AddComponent<Toolkit::UIWidget>();
    cap->SetDimensions(20, 20);
    auto* view = capObject->AddComponent<SliderEndView>();
    view->ProgressBar = bar;
    view->ProgressBarFiller = fg;
    frames.RunFrames(1);
    EXPECT_EQ(cap->DrawRegion(), Vector4(0.75f, 0, 1, 1));
    // At 30 units the fill is longer than the cap, which is therefore shown whole. The view works
    // during frames, so each new value needs one before the check.
    bar->SetValue(0.3f);
    frames.RunFrames(1);
    EXPECT_EQ(cap->DrawRegion(), Vector4(0, 0, 1, 1));
    EXPECT_EQ(capObject->GetTransform().LocalPosition(), Vector3(32, 0, 0));
}

// --- Sprite frame animations

TEST(SpriteAnimationTest, DefaultsStepOneFramePerRenderedFrame)
{
    TestSupport::FrameDriver frames;
    std::vector<std::string> names;
    for (int i = 0; i <= 30; ++i)
        names.push_back("Prefix_" + std::to_string(i));
    SceneObject* object = SceneObject::Create("Anim");
    auto* sprite = object->AddComponent<UISprite>();
    sprite->SetAtlas(MakeAtlas(names));
    sprite->SetSpriteName("Prefix_1");  // the template shows the first frame
    auto* animation = object->AddComponent<UIAdvancedSpriteAnimation>();
    frames.RunFrames(1);
    animation->Play();
    std::vector<std::string> shown{sprite->SpriteName()};
    int frameCount = 0;
    // Stops when the run returns to "Prefix_0", which is shown last. The limit of 40 frames keeps
    // an animation that never ends from hanging the test.
    while (frameCount < 40 && sprite->SpriteName() != "Prefix_0")
    {
        frames.RunFrames(1);
        ++frameCount;
        // Records changes only, at most one per frame, so a sprite that stays for two frames gives
        // one entry and a skipped one leaves a gap.
        if (sprite->SpriteName() != shown.back())
            shown.push_back(sprite->SpriteName());
    }
    // The expected run is 1 to 30 and then 0. That makes 30 changes after the starting sprite, so
    // it cannot take fewer than 30 frames.
    std::vector<std::string> expected(names.begin() + 1, names.end());
    expected.push_back("Prefix_0");
    EXPECT_EQ(shown, expected);
    EXPECT_GE(frameCount, 30);
}

TEST(SpriteAnimationTest, DelayLoopAndADisabledSprite)
{
    TestSupport::FrameDriver frames;
    SceneObject* object = SceneObject::Create("Anim");
    auto* sprite = object->AddComponent<UISprite>();
    sprite->SetAtlas(MakeAtlas({"F_0", "F_1", "F_2", "F_3"}));
    sprite->SetSpriteName("F_0");
    auto* animation = object->AddComponent<UIAdvancedSpriteAnimation>();
    animation->frameNameFormat = "F_{0}";
    animation->numFrames = 3;
    animation->fps = 10;
    animation->delayBeforePlay = 1;
    animation->loop = true;
    animation->currentFrame = 0;
    frames.RunFrames(1, 0.05);
    animation->Play();
    // Still inside the delay of one second, so the first sprite has to stay.
    frames.RunFor(0.9, 0.05);
    EXPECT_EQ(sprite->SpriteName(), "F_0");
    // 1.15 seconds after Play. At 10 frames a second frame 1 falls at about 1.0 and frame 2 at
    // about 1.1.
    frames.RunFor(0.25, 0.05);
    EXPECT_EQ(sprite->SpriteName(), "F_2");
    frames.RunFor(0.2, 0.05);
    EXPECT_EQ(sprite->SpriteName(), "F_3");
    // The run repeats after its pause: frame 1 again a second later.
    frames.RunFor(1.05, 0.05);
    EXPECT_EQ(sprite->SpriteName(), "F_1");
    // A disabled sprite keeps the name it had, while the animation itself goes back to its default
    // frame.
    sprite->SetEnabled(false);
    frames.RunFor(0.15, 0.05);
    EXPECT_EQ(sprite->SpriteName(), "F_1");
    EXPECT_EQ(animation->currentFrame, animation->defaultFrame);
}

TEST(SpriteAnimationTest, TwoDimensionalFramesAdvanceAtTheirRate)
{
    TestSupport::FrameDriver frames;
    SceneObject* object = SceneObject::Create("Anim2D");
    auto* widget = object->AddComponent<Toolkit::UI2DSprite>();
    auto* animation = object->AddComponent<SpriteFrameAnimation2D>();
    auto texture = std::make_shared<Toolkit::Texture>("t", 8, 8);
    for (int i = 0; i < 3; ++i)
        animation->Frames.push_back(
            std::make_shared<Toolkit::Sprite>("s" + std::to_string(i), texture, Engine::Rect(0, 0, 8, 8)));
    std::vector<int32_t> seen;
    for (int i = 0; i < 16; ++i)
    {
        frames.RunFrames(1);
        // Stores an index only when it differs from the last one, so the list shows the order of
        // the sprites and not how long each stayed.
        if (seen.empty() || seen.back() != animation->CurrentSprite())
            seen.push_back(animation->CurrentSprite());
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{0, 1, 2, 0, 1}));
    // CurrentSprite runs one ahead of the widget: it is the index shown next. It ends at 1 here,
    // so the widget shows "s0"; an index of 0 would stand for the last sprite, "s2".
    EXPECT_EQ(widget->SpriteName(), "s" + std::to_string(seen.back() == 0 ? 2 : seen.back() - 1));
}

// --- Damped follower

TEST(SmoothDampTest, ConvergesSnapsAndReportsOnce)
{
    TestSupport::FrameDriver frames;
    SceneObject* object = SceneObject::Create("Follower");
    auto* follower = object->AddComponent<SmoothDamp>();
    // The follower starts from this point. No target provider is set, so it heads for the origin.
    follower->SetSource({100, 0, 0});
    int finished = 0;
    follower->onFinished = [&]
    {
        ++finished;
    };
    // The follower disables itself when it arrives, and that ends the loop; 600 bounds the wait if
    // it never does.
    frames.RunUntil([&] { return !follower->Enabled(); }, 600);
    EXPECT_EQ(finished, 1);
    // An exact zero needs the final snap, since damping alone only comes close. The threshold is
    // the squared starting distance times 0.00001, here 0.1.
    EXPECT_EQ(object->GetTransform().LocalPosition(), Vector3(0, 0, 0));
    EXPECT_FLOAT_EQ(follower->Threshold(), 100 * 100 * 0.00001f);

    // Again, with a new target: the start point is not applied again.
    object->GetTransform().SetLocalPosition({0, 0, 0});
    // The new target is 50 away, which would give a threshold of 0.025. The value stays at 0.1, so
    // a second run does not measure again.
    follower->AddTargetProvider([] { return Vector3(0, 50, 0); });
    follower->SetEnabled(true);
    frames.RunFrames(1);
    EXPECT_GT(object->GetTransform().LocalPosition().y, 0);
    EXPECT_FLOAT_EQ(follower->Threshold(), 100 * 100 * 0.00001f);

    // Starting on the target finishes in the first frame.
    SceneObject* other = SceneObject::Create("Other");
    // With neither source nor provider the object already stands on its target, and it must still
    // report the finish once.
    auto* still = other->AddComponent<SmoothDamp>();
    int done = 0;
    still->onFinished = [&]
    {
        ++done;
    };
    frames.RunFrames(1);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(still->Enabled());
}

TEST(SmoothDampTest, AFleeingTargetKeepsItRunning)
{
    TestSupport::FrameDriver frames;
    auto* follower = SceneObject::Create("Follower")->AddComponent<SmoothDamp>();
    float x = 10;
    follower->AddTargetProvider(
        [&]
        {
            // Each query moves the target another 10 units away. The follower therefore keeps
            // trailing behind and must neither report a finish nor disable itself.
            x += 10;
            return Vector3(x, 0, 0);
        });
    bool finished = false;
    follower->onFinished = [&]
    {
        finished = true;
    };
    frames.RunFrames(60);
    EXPECT_FALSE(finished);
    EXPECT_TRUE(follower->Enabled());
}
}  // namespace
