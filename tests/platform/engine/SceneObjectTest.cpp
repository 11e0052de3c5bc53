#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/Behaviour.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/ManualClock.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "support/LogCapture.h"

using namespace Engine;
using testing::ElementsAre;

namespace
{
class Marker : public Behaviour
{
};
class SpecialMarker : public Marker
{
};
class Plain : public Component
{
};

std::vector<std::string> Names(const std::vector<SceneObject*>& objects)
{
    std::vector<std::string> names;
    for (const SceneObject* object : objects)
        names.push_back(object->Name());
    return names;
}

std::vector<std::string> ChildNames(const SceneObject* parent)
{
    std::vector<std::string> names;
    for (size_t i = 0; i < parent->ChildCount(); ++i)
        names.push_back(parent->Child(i)->Name());
    return names;
}

class SceneObjectTest : public testing::Test
{
protected:
    void SetUp() override { Time::SetClock(std::make_shared<ManualClock>()); }
    void TearDown() override { World::DestroyAll(); }
};

TEST_F(SceneObjectTest, NewObjectsAreActiveAndAppendedInOrder)
{
    auto* a = SceneObject::Create("a");
    auto* b = SceneObject::Create();
    auto* child = SceneObject::Create("child", a);
    EXPECT_EQ(b->Name(), "New Game Object");
    EXPECT_EQ(a->Tag(), "Untagged");
    EXPECT_EQ(a->Layer(), 0);
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_TRUE(child->ActiveInHierarchy());
    EXPECT_EQ(child->Parent(), a);
    EXPECT_EQ(child->Root(), a);
    EXPECT_THAT(Names(World::RootObjects()), ElementsAre("a", "New Game Object"));
    EXPECT_EQ(World::ObjectCount(), 3u);
}

TEST_F(SceneObjectTest, ActiveInHierarchyFollowsAncestors)
{
    auto* a = SceneObject::Create("a");
    auto* b = SceneObject::Create("b", a);
    auto* c = SceneObject::Create("c", b);
    a->SetActive(false);
    EXPECT_FALSE(c->ActiveInHierarchy());
    EXPECT_TRUE(c->ActiveSelf());
    b->SetActive(false);
    a->SetActive(true);
    EXPECT_FALSE(c->ActiveInHierarchy());
    c->SetParent(a);
    EXPECT_TRUE(c->ActiveInHierarchy());
    auto* late = SceneObject::Create("late", b);
    EXPECT_FALSE(late->ActiveInHierarchy());
}

TEST_F(SceneObjectTest, SiblingOrder)
{
    auto* parent = SceneObject::Create("p");
    for (const char* name : {"a", "b", "c", "d"})
        SceneObject::Create(name, parent);
    SceneObject* c = parent->Child(2);
    c->SetAsFirstSibling();
    EXPECT_THAT(ChildNames(parent), ElementsAre("c", "a", "b", "d"));
    c->SetSiblingIndex(2);
    EXPECT_THAT(ChildNames(parent), ElementsAre("a", "b", "c", "d"));
    parent->Child(0)->SetAsLastSibling();
    EXPECT_THAT(ChildNames(parent), ElementsAre("b", "c", "d", "a"));
    parent->Child(3)->SetSiblingIndex(-5);
    EXPECT_THAT(ChildNames(parent), ElementsAre("a", "b", "c", "d"));
    EXPECT_EQ(parent->Child(3)->SiblingIndex(), 3);
    EXPECT_EQ(parent->SiblingIndex(), 0);
    // Reparenting appends.
    parent->Child(0)->SetParent(parent->Child(3));
    EXPECT_THAT(ChildNames(parent), ElementsAre("b", "c", "d"));
    parent->Find("d/a")->SetParent(nullptr);
    EXPECT_THAT(Names(World::RootObjects()), ElementsAre("p", "a"));
}

TEST_F(SceneObjectTest, ParentCycleIsRefused)
{
    TestSupport::LogCapture capture;
    auto* a = SceneObject::Create("a");
    auto* b = SceneObject::Create("b", a);
    a->SetParent(b);
    a->SetParent(a);
    EXPECT_EQ(a->Parent(), nullptr);
    EXPECT_EQ(b->Parent(), a);
    EXPECT_TRUE(capture.HasErrors());
}

TEST_F(SceneObjectTest, FindByPathFromAnObject)
{
    auto* root = SceneObject::Create("root");
    auto* panel = SceneObject::Create("panel", root);
    auto* button = SceneObject::Create("button", panel);
    panel->SetActive(false);
    SceneObject::Create("button", root);
    EXPECT_EQ(root->Find("panel/button"), button);  // through inactive objects too
    EXPECT_EQ(root->Find("panel"), panel);
    EXPECT_EQ(root->Find("button")->Parent(), root);
    EXPECT_EQ(root->Find("missing"), nullptr);
    EXPECT_EQ(root->Find("panel/"), nullptr);
    EXPECT_EQ(root->Find("/panel"), nullptr);
    EXPECT_EQ(root->Find(""), nullptr);
}

TEST_F(SceneObjectTest, WorldFindSeesActiveObjectsOnly)
{
    auto* ui = SceneObject::Create("UI");
    auto* hidden = SceneObject::Create("Hidden", ui);
    SceneObject::Create("Button", hidden);
    auto* shown = SceneObject::Create("Shown", ui);
    auto* button = SceneObject::Create("Button", shown);
    hidden->SetActive(false);
    EXPECT_EQ(World::Find("Button"), button);
    EXPECT_EQ(World::Find("Shown/Button"), button);
    EXPECT_EQ(World::Find("/UI/Shown/Button"), button);
    EXPECT_EQ(World::Find("/Shown/Button"), nullptr);  // not a root
    EXPECT_EQ(World::Find("Hidden"), nullptr);
    EXPECT_EQ(World::Find("UI/Hidden/Button"), nullptr);
}

TEST_F(SceneObjectTest, FindWithTag)
{
    auto* core = SceneObject::Create("core");
    core->SetTag("Core");
    auto* off = SceneObject::Create("off");
    off->SetTag("UIRoot");
    off->SetActive(false);
    auto* on = SceneObject::Create("on", core);
    on->SetTag("UIRoot");
    EXPECT_EQ(World::FindWithTag("Core"), core);
    EXPECT_TRUE(core->CompareTag("Core"));
    EXPECT_EQ(World::FindWithTag("UIRoot"), on);
    EXPECT_EQ(World::FindWithTag("GuiHelpCamera"), nullptr);
    off->SetActive(true);
    EXPECT_THAT(Names(World::FindAllWithTag("UIRoot")), ElementsAre("on", "off"));
}

TEST_F(SceneObjectTest, ComponentLookups)
{
    auto* root = SceneObject::Create("root");
    auto* plain = root->AddComponent<Plain>();
    auto* child = SceneObject::Create("child", root);
    auto* inactive = SceneObject::Create("inactive", child);
    inactive->SetActive(false);
    auto* hiddenSpecial = inactive->AddComponent<SpecialMarker>();
    auto* marker = child->AddComponent<Marker>();
    auto* special = child->AddComponent<SpecialMarker>();

    EXPECT_EQ(root->GetComponent<Plain>(), plain);
    EXPECT_EQ(root->GetComponent<Marker>(), nullptr);
    EXPECT_EQ(child->GetComponent<Marker>(), marker);  // the first that is one
    EXPECT_THAT(child->GetComponents<Marker>(), ElementsAre(marker, special));
    EXPECT_EQ(root->GetComponentInChildren<SpecialMarker>(), special);
    EXPECT_EQ(inactive->GetComponentInChildren<SpecialMarker>(), nullptr);
    EXPECT_EQ(inactive->GetComponentInChildren<SpecialMarker>(true), hiddenSpecial);
    EXPECT_THAT(root->GetComponentsInChildren<Marker>(), ElementsAre(marker, special));
    EXPECT_THAT(root->GetComponentsInChildren<Marker>(true), ElementsAre(marker, special, hiddenSpecial));
    EXPECT_EQ(special->GetComponentInParent<Plain>(), plain);
    EXPECT_EQ(special->GetComponent<Marker>(), marker);
    EXPECT_EQ(hiddenSpecial->GetComponentInParent<Marker>(), marker);  // skips its inactive object
    EXPECT_EQ(special->Owner(), child);
    EXPECT_EQ(special->Name(), "child");

    // World-wide, in creation order.
    EXPECT_EQ(World::FindObjectOfType<SpecialMarker>(), special);
    EXPECT_EQ(World::FindObjectOfType<SpecialMarker>(true), hiddenSpecial);
    EXPECT_THAT(World::FindObjectsOfType<Marker>(), ElementsAre(marker, special));
    EXPECT_THAT(World::FindObjectsOfType<Marker>(true), ElementsAre(hiddenSpecial, marker, special));
    EXPECT_EQ(World::ComponentCount(), 4u);
}

TEST_F(SceneObjectTest, RefReadsNullOnceDestroyed)
{
    auto* object = SceneObject::Create("a");
    auto* marker = object->AddComponent<Marker>();
    Ref<SceneObject> objectRef = object;
    Ref<SpecialMarker> none;
    Ref<Marker> markerRef = marker;
    Ref<Component> baseRef = markerRef;
    Ref<Object> copy = objectRef;
    EXPECT_FALSE(none);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(baseRef.Get(), static_cast<Component*>(marker));
    EXPECT_EQ(markerRef, marker);

    Object::Destroy(object);
    EXPECT_TRUE(objectRef);  // still there until the end of the frame
    EXPECT_TRUE(object->IsDestroyMarked());
    EXPECT_TRUE(marker->IsDestroyMarked());
    FrameLoop::Step();
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(markerRef);
    EXPECT_FALSE(baseRef);
    EXPECT_FALSE(copy);
    EXPECT_EQ(objectRef.Get(), nullptr);
    EXPECT_EQ(World::ObjectCount(), 0u);
    EXPECT_EQ(World::ComponentCount(), 0u);
}

TEST_F(SceneObjectTest, DestroyingAComponentLeavesItsObject)
{
    auto* object = SceneObject::Create("a");
    Ref<Marker> first = object->AddComponent<Marker>();
    Ref<Plain> second = object->AddComponent<Plain>();
    Object::DestroyImmediate(first.Get());
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);
    EXPECT_EQ(object->ComponentCount(), 1u);
    Object::Destroy(second.Get());
    FrameLoop::Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(object->ComponentCount(), 0u);
    EXPECT_EQ(World::ObjectCount(), 1u);
    Object::Destroy(nullptr);
    Object::DestroyImmediate(nullptr);
}

TEST_F(SceneObjectTest, ChildMovedOutOfAMarkedParentIsStillDestroyed)
{
    auto* parent = SceneObject::Create("p");
    Ref<SceneObject> child = SceneObject::Create("c", parent);
    Ref<SceneObject> adopted = SceneObject::Create("adopted");
    Object::Destroy(parent);
    child->SetParent(nullptr);
    adopted->SetParent(parent);
    EXPECT_TRUE(adopted->IsDestroyMarked());
    FrameLoop::Step();
    EXPECT_FALSE(child);
    EXPECT_FALSE(adopted);
    EXPECT_EQ(World::ObjectCount(), 0u);
}

TEST_F(SceneObjectTest, ManyCreatedAndDestroyedKeepTheComponentListTight)
{
    auto* keeper = SceneObject::Create("keeper");
    auto* first = keeper->AddComponent<Marker>();
    for (int i = 0; i < 500; ++i)
    {
        auto* object = SceneObject::Create("temp");
        object->AddComponent<Marker>();
        Object::DestroyImmediate(object);
    }
    auto* last = keeper->AddComponent<Marker>();
    EXPECT_EQ(World::ComponentCount(), 2u);
    EXPECT_THAT(World::FindObjectsOfType<Marker>(), ElementsAre(first, last));
}
}  // namespace
