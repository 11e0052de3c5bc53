// Lifetimes of parsed documents: scalars live in their document's arena, collections hold the
// arena, and any node handed out keeps what it needs alive, however it is shared afterwards.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "net/JSON.h"
#include "net/JSONArray.h"
#include "net/JSONClass.h"
#include "net/JSONData.h"

using namespace SimpleJson;

namespace
{
// A weak view of the memory a node depends on: for a parsed scalar that is its whole arena.
std::weak_ptr<JSONNode> Watch(const JSONNodePtr& node)
{
    return node;
}

TEST(JsonDocument, ScalarsOutliveTheirDocument)
{
    JSONNodePtr name;
    JSONNodePtr level;
    {
        JSONNodePtr root = JSON::Parse(R"({"nm":"a name longer than sixteen bytes","lvl":7,"list":[1,2]})");
        name = root->Get("nm");
        level = root->Get("list")->Get(1);
    }
    EXPECT_EQ(name->Value(), "a name longer than sixteen bytes");
    EXPECT_EQ(level->AsInt(), 2);
    const auto watched = Watch(name);
    name.reset();
    EXPECT_FALSE(watched.expired()) << "the other scalar of the document still holds it";
    level.reset();
    EXPECT_TRUE(watched.expired());
}

TEST(JsonDocument, RemovedAndReplacedMembersStayValid)
{
    JSONNodePtr root = JSON::Parse(R"({"a":"first text of more than 16","b":2,"c":[3]})");
    JSONNodePtr removed = root->Remove("a");
    JSONNodePtr element = root->Get("c")->Remove(0);
    root->Set("b", JSONNode::From("replaced"));
    root = nullptr;
    EXPECT_EQ(removed->Value(), "first text of more than 16");
    EXPECT_EQ(element->PeekInt(), 3);
}

TEST(JsonDocument, MembersSharedBetweenDocumentsFreeBothAtTheEnd)
{
    JSONNodePtr a = JSON::Parse(R"({"x":1,"sub":{"y":2}})");
    JSONNodePtr b = JSON::Parse(R"({"z":3,"sub":{"w":4}})");
    const auto watchA = Watch(a->Get("x"));
    const auto watchB = Watch(b->Get("z"));
    // Each holds a piece of the other, as a record updated from a push and the push would.
    a->Set("fromB", b->Get("z"));
    a->Set("subB", b->Get("sub"));
    b->Set("fromA", a->Get("x"));
    b->Set("subA", a->Get("sub"));
    EXPECT_EQ(a->ToString(), R"({"x":1,"sub":{"y":2},"fromB":3,"subB":{"w":4}})");
    a = nullptr;
    EXPECT_FALSE(watchA.expired()) << "b still holds a's scalar";
    b = nullptr;
    EXPECT_TRUE(watchA.expired());
    EXPECT_TRUE(watchB.expired());
}

TEST(JsonDocument, CollectionsBuiltFromADocumentAndStoredBackIntoItFreeIt)
{
    // A record writing back a list made of its own elements, and an element put under a new
    // key of its own document: no chain of references may keep the document alive.
    JSONNodePtr root = JSON::Parse(R"({"items":[{"id":1},{"id":2}],"n":5})");
    const auto watched = Watch(root->Get("n"));
    auto rebuilt = std::make_shared<JSONArray>();
    for (JSONNodePtr item : static_cast<JSONArray&>(*root->Get("items")))
    {
        rebuilt->Add(item);
    }
    rebuilt->Add(root->Get("n"));
    root->Set("items", rebuilt);
    root->Set("again", root->Get("n"));
    auto code = std::make_shared<JSONClass>();
    code->Add("n", root->Get("n"));
    root->Set("code", code);
    EXPECT_EQ(root->ToString(), R"({"items":[{"id":1},{"id":2},5],"n":5,"again":5,"code":{"n":5}})");
    rebuilt = nullptr;
    code = nullptr;
    root = nullptr;
    EXPECT_TRUE(watched.expired());
}

TEST(JsonDocument, EditsAfterParsingKeepWorking)
{
    JSONNodePtr root = JSON::Parse(R"({"t":"short","u":"x","list":[1]})");
    for (int i = 0; i < 200; ++i)
    {
        root->Set("k" + std::to_string(i), JSONNode::From(i));
        root->Get("list")->Add(JSONNode::From(std::string(40, 'a')));
    }
    root->Get("t")->SetValue(std::string(100, 'b'));
    root->Get("u")->AsInt();
    EXPECT_EQ(root->Count(), 203);
    EXPECT_EQ(root->Get("list")->Count(), 201);
    EXPECT_EQ(root->Get("t")->Value(), std::string(100, 'b'));
    EXPECT_EQ(root->Get("k199")->PeekInt(), 199);
    const JSONNodePtr reparsed = JSON::Parse(root->ToString());
    ASSERT_NE(reparsed, nullptr);
    EXPECT_EQ(reparsed->ToString(), root->ToString());
}

TEST(JsonDocument, AScalarRootIsADocumentOfItsOwn)
{
    JSONNodePtr root = JSON::Parse("  12345678901234567890abc ");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Value(), "12345678901234567890abc");
    auto holder = std::make_shared<JSONArray>();
    holder->Add(root);
    root = nullptr;
    EXPECT_EQ(holder->ToString(), "[12345678901234567890abc]");
}

TEST(JsonDocument, ScalarsHandedToAnotherThreadOutliveTheDocument)
{
    std::vector<JSONNodePtr> scalars;
    {
        JSONNodePtr root = JSON::Parse(R"([1,2,3,"four is a longer text here",5])");
        for (int i = 0; i < root->Count(); ++i)
        {
            scalars.push_back(root->Get(i));
        }
    }
    std::string seen;
    std::thread reader(
        [&]
        {
            for (const JSONNodePtr& scalar : scalars)
            {
                seen += scalar->Value() + ",";
            }
            scalars.clear();
        });
    reader.join();
    EXPECT_EQ(seen, "1,2,3,four is a longer text here,5,");
}
}  // namespace
