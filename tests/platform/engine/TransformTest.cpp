#include <gtest/gtest.h>

#include "platform/engine/Quaternion.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

using namespace Engine;

namespace
{
TEST(TransformTest, LocalAndWorldThroughAParent)
{
    SceneObject* parent = SceneObject::Create("Parent");
    SceneObject* child = SceneObject::Create("Child", parent);
    Transform& p = parent->GetTransform();
    Transform& c = child->GetTransform();
    p.SetLocalPosition({100, 0, 0});
    p.SetLocalRotation(Quaternion::Euler(0, 0, 90));
    p.SetLocalScale({2, 2, 2});
    c.SetLocalPosition({10, 0, 0});
    EXPECT_EQ(c.Position(), Vector3(100, 20, 0));
    EXPECT_EQ(c.InverseTransformPoint({100, 20, 0}), Vector3(0, 0, 0));
    EXPECT_EQ(p.InverseTransformPoint({100, 20, 0}), Vector3(10, 0, 0));
    EXPECT_EQ(c.TransformVector({1, 0, 0}), Vector3(0, 2, 0));
    EXPECT_EQ(c.TransformDirection({1, 0, 0}), Vector3(0, 1, 0));
    c.SetPosition({0, 0, 0});
    EXPECT_EQ(c.LocalPosition(), Vector3(0, 50, 0));
    EXPECT_EQ(c.LossyScale(), Vector3(2, 2, 2));
}

TEST(TransformTest, WorldStampFollowsAncestorsAndReparenting)
{
    SceneObject* a = SceneObject::Create("A");
    SceneObject* b = SceneObject::Create("B");
    SceneObject* child = SceneObject::Create("Child", a);
    const uint64_t before = child->GetTransform().WorldStamp();
    EXPECT_EQ(child->GetTransform().WorldStamp(), before);
    a->GetTransform().SetLocalPosition({1, 0, 0});
    const uint64_t moved = child->GetTransform().WorldStamp();
    EXPECT_GT(moved, before);
    EXPECT_EQ(child->GetTransform().Position(), Vector3(1, 0, 0));
    child->SetParent(b);
    EXPECT_GT(child->GetTransform().WorldStamp(), moved);
    EXPECT_EQ(child->GetTransform().Position(), Vector3(0, 0, 0));
    // Setting the same value changes nothing.
    const uint64_t count = child->GetTransform().ChangeCount();
    child->GetTransform().SetLocalPosition({0, 0, 0});
    EXPECT_EQ(child->GetTransform().ChangeCount(), count);
}

TEST(TransformTest, EulerRoundTripAndEquality)
{
    const Quaternion q = Quaternion::Euler(30, 45, 60);
    const Vector3 e = q.EulerAngles();
    EXPECT_NEAR(e.x, 30, 1e-3);
    EXPECT_NEAR(e.y, 45, 1e-3);
    EXPECT_NEAR(e.z, 60, 1e-3);
    EXPECT_TRUE(Quaternion::Euler(e) == q);
    EXPECT_TRUE(Vector3(1, 2, 3) == Vector3(1, 2, 3.000001f));
    EXPECT_FALSE(Vector3(1, 2, 3) == Vector3(1, 2, 3.001f));
}

TEST(TransformTest, SmoothDampReachesTheTargetWithoutOvershoot)
{
    Vector3 velocity;
    Vector3 position(10, 0, 0);
    for (int i = 0; i < 300; ++i)
    {
        position = Vector3::SmoothDamp(position, Vector3(), velocity, 0.2f, 1.0f / 60);
        ASSERT_GE(position.x, 0.0f);
    }
    EXPECT_LT(position.Magnitude(), 1e-3f);
}
}  // namespace
