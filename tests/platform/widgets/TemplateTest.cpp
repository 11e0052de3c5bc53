/*
 * Checks that scene objects are built correctly from JSON templates and by cloning, using a Probe
 * component that has a field of each kind under test. Probe describes its fields by name;
 * templates fill them through that description, and its Awake notes what they held at that moment.
 * The template tests register text under a path and instantiate it, while the clone tests build
 * objects by hand and copy them. Failures are looked for in the captured log as well as in the
 * null results. The last test covers the JSON reader by itself.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Behaviour.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/widgets/ComponentRegistry.h"
#include "platform/widgets/JsonValue.h"
#include "platform/widgets/Templates.h"
#include "support/LogCapture.h"

using Engine::Ref;
using Engine::SceneObject;

namespace
{
class Probe : public Engine::Behaviour
{
public:
    int32_t count = 0;
    float speed = 1;
    std::string label;
    Ref<Probe> peer;
    Ref<SceneObject> target;
    std::vector<int32_t> steps;
    Engine::Vector3 offset;
    // Not serialized: what the fields were when the component woke.
    int32_t countAtAwake = -1;
    // Used for comparison alone; it is a plain pointer and does not notice when the peer dies.
    Probe* peerAtAwake = nullptr;

    // The strings are the keys a template may use under "fields"; any other key fails the load.
    // The two values noted in Awake are not listed, so templates cannot set them.
    static void DescribeFields(Toolkit::FieldList& fields)
    {
        fields.Add("count", &Probe::count);
        fields.Add("speed", &Probe::speed);
        fields.Add("label", &Probe::label);
        fields.Add("peer", &Probe::peer);
        fields.Add("target", &Probe::target);
        fields.Add("steps", &Probe::steps);
        fields.Add("offset", &Probe::offset);
    }

protected:
    // If the component woke before its fields were filled, this would note the defaults, 0 and
    // null, and the tests would see it.
    void Awake() override
    {
        countAtAwake = count;
        peerAtAwake = peer.Get();
    }
};
// Makes the type known by its name, which "type": "Probe" in a template relies on; cloning refuses
// components that are not registered.
TOOLKIT_COMPONENT(Probe);

// Reference paths start at the template's root, not at the node that holds the field. So
// "Body/Icon" names the grandchild, and the "." on Icon names Panel. A reference to a component
// field, such as "peer", takes the component of the fitting type on the node it names.
const char* const PanelTemplate = R"({
  "name": "Panel",
  "components": [ { "type": "Probe", "fields": { "count": 3, "label": "root", "peer": "Body/Icon",
                                                  "target": "Body" } } ],
  "children": [
    { "name": "Body", "position": [10, 20, 0],
      "children": [
        { "name": "Icon", "active": false, "layer": 5,
          "components": [ { "type": "Probe", "enabled": false,
                            "fields": { "count": 7, "peer": ".", "steps": [1, 2, 3], "offset": [1, 2] } } ] } ] } ]
})";

class TemplateTest : public ::testing::Test
{
protected:
    TestSupport::LogCapture log;
};

TEST_F(TemplateTest, InstanceGetsItsFieldsBeforeItWakesAndReferencesInsideIt)
{
    ASSERT_TRUE(Toolkit::Templates::AddFromText("GUI/Panel", PanelTemplate));
    SceneObject* parent = SceneObject::Create("Parent");
    SceneObject* panel = Toolkit::Templates::Instantiate("GUI/Panel", parent);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Parent(), parent);
    auto* rootProbe = panel->GetComponent<Probe>();
    ASSERT_NE(rootProbe, nullptr);
    EXPECT_EQ(rootProbe->countAtAwake, 3);
    EXPECT_EQ(rootProbe->label, "root");

    SceneObject* icon = panel->Find("Body/Icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->ActiveSelf());
    EXPECT_EQ(icon->Layer(), 5);
    auto* iconProbe = icon->GetComponent<Probe>();
    ASSERT_NE(iconProbe, nullptr);
    EXPECT_FALSE(iconProbe->Enabled());
    EXPECT_EQ(rootProbe->peer.Get(), iconProbe);
    // The reference was resolved before the root woke, although its target comes later in the tree
    // and is both inactive and disabled.
    EXPECT_EQ(rootProbe->peerAtAwake, iconProbe);
    EXPECT_EQ(rootProbe->target.Get(), panel->Find("Body"));
    EXPECT_EQ(iconProbe->peer.Get(), rootProbe);
    EXPECT_EQ(iconProbe->steps, (std::vector<int32_t>{1, 2, 3}));
    // The template gives two numbers for three components, and the missing z stays 0.
    EXPECT_EQ(iconProbe->offset, Engine::Vector3(1, 2, 0));
    EXPECT_EQ(panel->Find("Body")->GetTransform().LocalPosition(), Engine::Vector3(10, 20, 0));
    EXPECT_FALSE(log.HasErrors());
}

TEST_F(TemplateTest, TwoInstancesAreIndependent)
{
    ASSERT_TRUE(Toolkit::Templates::AddFromText("GUI/Panel", PanelTemplate));
    SceneObject* a = Toolkit::Templates::Instantiate("GUI/Panel", nullptr);
    SceneObject* b = Toolkit::Templates::Instantiate("GUI/Panel", nullptr);
    ASSERT_TRUE(a && b);
    // Following the reference from the root to Icon and back up must end in the same instance. A
    // reference resolved once for the template and shared would lead both to one tree.
    EXPECT_EQ(a->GetComponent<Probe>()->peer->Owner()->Root(), a);
    EXPECT_EQ(b->GetComponent<Probe>()->peer->Owner()->Root(), b);
}

TEST_F(TemplateTest, BrokenTemplatesFailTheLoadAndReadAsMissing)
{
    struct Case
    {
        const char* name;
        const char* text;
        const char* message;
    };
    // Each message is a fragment to be found in the logged error, with the offending name included
    // where there is one. A text and a fraction given for an integer field both fail in the same
    // way, so 1.5 is not rounded.
    const Case cases[] = {
        {"unknown field", R"({"name":"A","components":[{"type":"Probe","fields":{"cuont":1}}]})",
         "unknown field \"cuont\""},
        {"unknown type", R"({"name":"A","components":[{"type":"Nope"}]})", "unknown component type \"Nope\""},
        {"wrong kind", R"({"name":"A","components":[{"type":"Probe","fields":{"count":"three"}}]})",
         "expected an integer"},
        {"fraction for an int", R"({"name":"A","components":[{"type":"Probe","fields":{"count":1.5}}]})",
         "expected an integer"},
        {"bad reference", R"({"name":"A","components":[{"type":"Probe","fields":{"peer":"Nobody"}}]})",
         "names no node"},
        {"unknown node key", R"({"name":"A","colour":1})", "unknown key \"colour\""},
        {"no name", R"({"children":[]})", "needs a \"name\""},
        {"bad JSON", R"({"name":"A",})", "invalid JSON"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Clearing the log for each case keeps an earlier case's message from satisfying the
        // check.
        log.Clear();
        EXPECT_FALSE(Toolkit::Templates::AddFromText("GUI/Broken", c.text));
        EXPECT_TRUE(log.Contains(Engine::LogType::Error, c.message));
    }
    EXPECT_EQ(Toolkit::Templates::Load("GUI/Broken"), nullptr);
    EXPECT_EQ(Toolkit::Templates::Instantiate("GUI/Broken", nullptr), nullptr);
    // Counts the objects of the whole world, so none of the failed templates may have left a
    // partly built tree behind.
    EXPECT_EQ(Engine::World::ObjectCount(), 0u);
}

TEST_F(TemplateTest, CloneRemapsReferencesInsideTheCopyAndKeepsOutsideOnes)
{
    SceneObject* outside = SceneObject::Create("Outside");
    auto* outsideProbe = outside->AddComponent<Probe>();
    SceneObject* original = SceneObject::Create("Item");
    SceneObject* child = SceneObject::Create("Child", original);
    auto* rootProbe = original->AddComponent<Probe>();
    auto* childProbe = child->AddComponent<Probe>();
    // The four references cover both directions: root to child and child to root stay inside the
    // copied tree, while root to "Outside" and child to its probe lead out of it.
    rootProbe->peer = childProbe;
    rootProbe->target = outside;
    rootProbe->count = 9;
    childProbe->peer = outsideProbe;
    childProbe->target = original;
    childProbe->SetEnabled(false);
    child->SetActive(false);

    SceneObject* copy = Toolkit::Instantiate(original, nullptr);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, original);
    auto* copyRoot = copy->GetComponent<Probe>();
    SceneObject* copyChild = copy->Find("Child");
    ASSERT_NE(copyChild, nullptr);
    auto* copyChildProbe = copyChild->GetComponent<Probe>();
    EXPECT_EQ(copyRoot->count, 9);
    // The copied value has to be in place before the copy wakes, just as with templates.
    EXPECT_EQ(copyRoot->countAtAwake, 9);
    EXPECT_EQ(copyRoot->peer.Get(), copyChildProbe);
    EXPECT_EQ(copyRoot->target.Get(), outside);
    EXPECT_EQ(copyChildProbe->peer.Get(), outsideProbe);
    // The child's target was the root of the original, so in the copy it must be the new root.
    EXPECT_EQ(copyChildProbe->target.Get(), copy);
    EXPECT_FALSE(copyChild->ActiveSelf());
    EXPECT_FALSE(copyChildProbe->Enabled());
    // The original is untouched.
    EXPECT_EQ(rootProbe->peer.Get(), childProbe);
}

TEST_F(TemplateTest, CloneUnderItselfCopiesTheSubtreeOnce)
{
    SceneObject* original = SceneObject::Create("Item");
    SceneObject::Create("Child", original);
    // The copy is attached to the very object being copied, so the walk over the children must not
    // take in the copy. The copy ends up with "Child" alone, and the original with "Child" and the
    // copy.
    SceneObject* copy = Toolkit::Instantiate(original, original);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Parent(), original);
    EXPECT_EQ(copy->ChildCount(), 1u);
    EXPECT_EQ(original->ChildCount(), 2u);
}

TEST_F(TemplateTest, CloneRefusesUnregisteredComponents)
{
    // Local to this test and never passed to TOOLKIT_COMPONENT, so the cloner has no description
    // of its fields.
    class Unregistered : public Engine::Behaviour
    {
    };
    SceneObject* original = SceneObject::Create("Item");
    original->AddComponent<Unregistered>();
    EXPECT_EQ(Toolkit::Instantiate(original, nullptr), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "is not registered"));
    // The one object left is the original: the refused clone leaves nothing behind.
    EXPECT_EQ(Engine::World::ObjectCount(), 1u);
}

TEST(JsonReaderTest, StrictnessAndLimits)
{
    // Accepts fractions, a signed exponent, an escaped character and a surrogate pair, along with
    // the literals.
    EXPECT_TRUE(Toolkit::JsonReader::Parse(R"({"a":[1,2.5,-3e2,"x\u00e9\ud83d\ude00",true,null]})").Ok());
    // In order: empty text, an unclosed object, a trailing comma, a duplicate key, a leading zero,
    // a point without digits, a lone surrogate, a raw control character, bytes that are not valid
    // UTF-8, a second value after the first, and a cut-off literal.
    const char* rejected[] = {"",   "{",           "[1,]",     R"({"a":1,"a":2})", "01",
                              "1.", R"("\ud800")", "\"\x01\"", "\"\xC0\xAF\"",     "[1] 2",
                              "nul"};
    for (const char* text : rejected)
        EXPECT_FALSE(Toolkit::JsonReader::Parse(text).Ok()) << text;
    // The brackets are balanced, so the depth, one above the limit, is the sole reason to refuse
    // this text.
    std::string deep(Toolkit::JsonReader::MaxDepth + 1, '[');
    deep += std::string(Toolkit::JsonReader::MaxDepth + 1, ']');
    EXPECT_FALSE(Toolkit::JsonReader::Parse(deep).Ok());
    // The value is larger than 32 bits can hold (at most 4294967295), so it shows that integers
    // are kept whole and in a wider type.
    auto number = Toolkit::JsonReader::Parse("12345678901");
    ASSERT_TRUE(number.Ok());
    EXPECT_TRUE(number.value.isInteger);
    EXPECT_EQ(number.value.integer, 12345678901);
}
}  // namespace
