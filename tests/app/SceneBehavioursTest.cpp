/*
 * Runs small scene components against simulated frames: camera glide, light direction, mesh
 * unloading, particle pausing, rotation, blob shadow and widget fitting. Each test builds its
 * objects, adds the component, advances time through the FrameDriver and reads the result from
 * transforms, materials or renderers. Some effects happen inside the call itself and others only
 * on the next frame, and the tests tell these apart by whether they run a frame before checking.
 */
#include <memory>

#include <gtest/gtest.h>

#include "app/LibraryCameraScroll.h"
#include "app/LightDirectionDebugger.h"
#include "app/MeshUnloader.h"
#include "app/ParticleSystemHelper.h"
#include "app/Rotation.h"
#include "app/ShadowHelper.h"
#include "app/WidgetSizeFitterByChildren.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/widgets/Camera.h"
#include "platform/widgets/Light.h"
#include "platform/widgets/Material.h"
#include "platform/widgets/Mesh.h"
#include "platform/widgets/ParticleSystem.h"
#include "platform/widgets/Renderer.h"
#include "platform/widgets/Shader.h"
#include "platform/widgets/SkinnedMeshRenderer.h"
#include "platform/widgets/UIWidget.h"
#include "support/FrameDriver.h"

using Engine::SceneObject;
using Engine::Vector3;

namespace
{
// Holds the frame driver that each test uses to advance time. GoogleTest builds a new fixture for
// each test, so every test starts with its own driver.
class SceneBehavioursTest : public ::testing::Test
{
protected:
    TestSupport::FrameDriver frames;

    // A camera at z -10 looking at the origin, seeing x and y within ±5.
    Toolkit::Camera* AddCamera()
    {
        SceneObject* object = SceneObject::Create("Camera");
        object->GetTransform().SetLocalPosition({0, 0, -10});
        auto* camera = object->AddComponent<Toolkit::Camera>();
        camera->orthographicSize = 5;
        return camera;
    }
};

TEST_F(SceneBehavioursTest, LibraryCameraGlidesInsideItsRange)
{
    SceneObject* camera = SceneObject::Create("Camera");
    SceneObject* target = SceneObject::Create("Target");
    target->GetTransform().SetLocalPosition({0, 0, 10});
    auto* scroll = camera->AddComponent<LibraryCameraScroll>();
    scroll->target = target;
    scroll->SetCameraPosition(-1);
    // Positions are clamped to 0..1 and map to a height from 2.2 at 0 down to -2 at 1. So -1
    // counts as 0 and gives 2.2, and 2 counts as 1 and gives -2.
    EXPECT_FLOAT_EQ(scroll->Destination().y, 2.2f);
    scroll->SetCameraPosition(2);
    EXPECT_FLOAT_EQ(scroll->Destination().y, -2);
    frames.RunFrames(1, 0.1);  // Start resets to 0, then the first glide step
    // The camera started at height 0, and one 0.1 s step covers half the way to 2.2, which is 1.1.
    EXPECT_NEAR(camera->GetTransform().LocalPosition().y, 2.2f * 0.5f, 1e-5);
    scroll->SetCameraPosition(1);
    frames.RunFrames(100, 0.1);
    // Each step covers only part of what is left, so the glide needs many frames to come within
    // the tolerance of -2.
    EXPECT_NEAR(camera->GetTransform().LocalPosition().y, -2, 1e-4);
    // It keeps looking at the target.
    const Vector3 toTarget =
        (target->GetTransform().Position() - camera->GetTransform().Position()).Normalized();
    EXPECT_TRUE(camera->GetTransform().Forward() == toTarget);
    scroll->ResetCameraPosition();
    // No frame runs in between: a reset jumps straight to the top position instead of gliding.
    EXPECT_FLOAT_EQ(camera->GetTransform().LocalPosition().y, 2.2f);
}

TEST_F(SceneBehavioursTest, LightDirectionReachesTheWaterOnlyWhenItChanges)
{
    auto shader = std::make_shared<Toolkit::Shader>("Water", std::vector<std::string>{"_LightDirection"});
    SceneObject* water = SceneObject::Create("Water");
    auto* renderer = water->AddComponent<Toolkit::MeshRenderer>();
    renderer->SetSharedMaterial(std::make_shared<Toolkit::Material>("water", shader));
    SceneObject* sun = SceneObject::Create("Sun");
    sun->AddComponent<Toolkit::Light>()->intensity = 0.5f;
    auto* debugger = sun->AddComponent<LightDirectionDebugger>();
    debugger->waterRenderer = renderer;
    frames.RunFrames(1);
    const auto& material = renderer->SharedMaterial();
    // The first three parts are the light's forward direction negated, and the fourth is its
    // intensity. An unrotated light faces +z, which gives (0, 0, -1, 0.5).
    EXPECT_EQ(material->GetVector("_LightDirection"), Engine::Vector4(0, 0, -1, 0.5f));
    EXPECT_EQ(material->WriteCount(), 1);
    frames.RunFrames(3);
    // Three more frames with an unmoved light add no write; the vector is sent again only after a
    // change.
    EXPECT_EQ(material->WriteCount(), 1);
    sun->GetTransform().SetLocalEulerAngles({0, 90, 0});
    frames.RunFrames(1);
    EXPECT_EQ(material->WriteCount(), 2);
    // A turn of 90 degrees about y makes the light face +x, so the negated direction is -x.
    EXPECT_EQ(material->GetVector("_LightDirection"), Engine::Vector4(-1, 0, 0, 0.5f));
}

TEST_F(SceneBehavioursTest, MeshUnloadsWhenDisabled)
{
    auto mesh = std::make_shared<Toolkit::Mesh>("m");
    SceneObject* object = SceneObject::Create("Model");
    object->AddComponent<Toolkit::SkinnedMeshRenderer>()->sharedMesh = mesh;
    object->AddComponent<MeshUnloader>();
    EXPECT_TRUE(mesh->IsLoaded());
    object->SetActive(false);
    // No frame is run here, so the mesh must be released within SetActive itself.
    EXPECT_FALSE(mesh->IsLoaded());
}

TEST_F(SceneBehavioursTest, ParticleHelpersFollowVisibilityAndTheSwitch)
{
    // Effects without sprites lose their helper when sprites are required.
    SceneObject* bare = SceneObject::Create("Bare");
    SceneObject::Create("Fx", bare)->AddComponent<Toolkit::ParticleSystem>();
    bare->AddComponent<ParticleSystemHelper>()->Init(true);
    frames.RunFrames(1);
    // There is a particle system but no SpriteRenderer, so Init(true) finds nothing to judge
    // visibility by. The helper removes itself and is no longer counted.
    EXPECT_EQ(bare->GetComponent<ParticleSystemHelper>(), nullptr);
    EXPECT_EQ(ParticleSystemHelper::HelperCount(), 0u);

    AddCamera();
    SceneObject* building = SceneObject::Create("Building");
    SceneObject* fx = SceneObject::Create("Fx", building);
    auto* system = fx->AddComponent<Toolkit::ParticleSystem>();
    fx->AddComponent<Toolkit::ParticleSystemRenderer>();
    SceneObject* spriteObject = SceneObject::Create("Sprite", building);
    spriteObject->AddComponent<Toolkit::SpriteRenderer>();
    auto* helper = building->AddComponent<ParticleSystemHelper>();
    helper->Init(true);
    EXPECT_EQ(ParticleSystemHelper::HelperCount(), 1u);
    // Init also turns off shadow casting on the effect's renderer, before any frame has run.
    EXPECT_EQ(fx->GetComponent<Toolkit::ParticleSystemRenderer>()->shadowCastingMode,
              Toolkit::Renderer::ShadowCastingMode::Off);
    frames.RunFrames(1);
    EXPECT_TRUE(system->IsPlaying());

    // Out of sight: paused; back in sight: playing again.
    spriteObject->GetTransform().SetLocalPosition({100, 0, 0});
    frames.RunFrames(1);
    // Only the sprite moved, to x 100 and far outside the camera's ±5, while the effect stayed in
    // place. It is the sprites' visibility that decides whether the effects play.
    EXPECT_TRUE(system->IsPaused());
    spriteObject->GetTransform().SetLocalPosition({0, 0, 0});
    frames.RunFrames(1);
    EXPECT_TRUE(system->IsPlaying());

    // Switched off, it stays paused whatever it sees; switched on, it resumes once seen.
    ParticleSystemHelper::Toggle(false);
    // Toggle(false) pauses at once, without waiting for a frame.
    EXPECT_TRUE(system->IsPaused());
    frames.RunFrames(2);
    EXPECT_TRUE(system->IsPaused());
    // Moved out of view before switching on, so that the next check can tell "switched on" from
    // "seen": the effect must stay paused until the sprite is back.
    spriteObject->GetTransform().SetLocalPosition({100, 0, 0});
    ParticleSystemHelper::Toggle(true);
    frames.RunFrames(2);
    EXPECT_TRUE(system->IsPaused());
    spriteObject->GetTransform().SetLocalPosition({0, 0, 0});
    frames.RunFrames(1);
    EXPECT_TRUE(system->IsPlaying());
    Engine::Object::DestroyImmediate(building);
    // Destruction must take the helper off the shared list right away, because Toggle walks that
    // list.
    EXPECT_EQ(ParticleSystemHelper::HelperCount(), 0u);
    ParticleSystemHelper::Toggle(false);  // touches no dead helper
}

TEST_F(SceneBehavioursTest, RotationTurnsAboutTheChosenAxis)
{
    SceneObject* object = SceneObject::Create("Spinner");
    auto* rotation = object->AddComponent<Rotation>();
    rotation->axis = Rotation::RotationAxis::Y;
    rotation->speedRot = 30;
    frames.RunFrames(10, 0.1);
    const Vector3 e = object->GetTransform().LocalEulerAngles();
    // Ten frames of 0.1 s make one second, and at a speed of 30 that is 30 degrees.
    EXPECT_NEAR(e.y, 30, 1e-3);
    EXPECT_NEAR(e.x, 0, 1e-3);
}

TEST_F(SceneBehavioursTest, ShadowFollowsAndRescalesAfterAReenable)
{
    AddCamera();
    SceneObject* model = SceneObject::Create("Model");
    auto* skinned = model->AddComponent<Toolkit::SkinnedMeshRenderer>();
    skinned->localBounds = Engine::Bounds({0, 0, 0}, {2, 4, 2});
    model->GetTransform().SetLocalPosition({1, 2, 0});
    SceneObject* ground = SceneObject::Create("Ground");
    SceneObject* shadowObject = SceneObject::Create("Shadow", ground);
    auto* shadow = shadowObject->AddComponent<ShadowHelper>();
    shadow->Init(skinned);
    frames.RunFrames(1);
    EXPECT_EQ(shadowObject->GetTransform().LocalPosition(), Vector3(1, 2, 0));
    // The scale is 1.5 times the size of the model's bounds on each axis: (2, 4, 2) becomes (3, 6,
    // 3).
    EXPECT_EQ(shadowObject->GetTransform().LocalScale(), Vector3(3, 6, 3));
    const float next = shadow->NextUpdateTime();
    // The next update is due 0.035 to 0.055 s ahead, so the 0.1 s runs below are long enough to
    // contain one. The small tolerance absorbs float rounding.
    EXPECT_GE(next - static_cast<float>(Engine::Time::TimeSinceStart()), 0.035f - 1e-6f);
    EXPECT_LE(next - static_cast<float>(Engine::Time::TimeSinceStart()), 0.055f + 1e-6f);
    // The scale is taken once; after a disable and enable it is taken again.
    skinned->localBounds = Engine::Bounds({0, 0, 0}, {4, 4, 4});
    frames.RunFor(0.1);
    EXPECT_EQ(shadowObject->GetTransform().LocalScale(), Vector3(3, 6, 3));
    shadow->SetEnabled(false);
    shadow->SetEnabled(true);
    frames.RunFor(0.1);
    // Enabling again makes the helper measure anew, and the bounds of 4 now give 4 * 1.5 = 6.
    EXPECT_EQ(shadowObject->GetTransform().LocalScale(), Vector3(6, 6, 6));
}

TEST_F(SceneBehavioursTest, WidgetStretchesOverItsChildren)
{
    SceneObject* list = SceneObject::Create("List");
    auto* widget = list->AddComponent<Toolkit::UIWidget>();
    widget->SetPivot(Toolkit::UIWidget::Pivot::Top);
    list->GetTransform().SetLocalPosition({});
    list->AddComponent<WidgetSizeFitterByChildren>();
    // Adds a row whose pivot is its top edge, so y is where the row starts and h is how far it
    // reaches down from there.
    auto addChild = [&](float y, int32_t h)
    {
        auto* child = SceneObject::Create("Row", list)->AddComponent<Toolkit::UIWidget>();
        child->SetPivot(Toolkit::UIWidget::Pivot::Top);
        child->Owner()->GetTransform().SetLocalPosition({0, y, 0});
        child->SetDimensions(100, h);
        return child->Owner();
    };
    addChild(0, 40);
    SceneObject* last = addChild(-50, 30);
    frames.RunFrames(1);
    // The rows cover 0 to -40 and -50 to -80. The height runs from the highest top to the lowest
    // bottom, gap included, which makes 80.
    EXPECT_EQ(widget->Height(), 80);
    // Down to no children: the last anchors stay.
    Engine::Object::DestroyImmediate(last);
    Engine::Object::DestroyImmediate(list->Child(0));
    frames.RunFrames(1);
    EXPECT_TRUE(widget->IsAnchored());
}
}  // namespace
