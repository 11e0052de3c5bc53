#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/ArrayData.h"
#include "data/BaseData.h"
#include "data/DataField.h"
#include "net/JSON.h"
#include "net/JSONArray.h"
#include "net/JSONClass.h"
#include "net/JSONNode.h"
#include "support/LogCapture.h"

using Data::BaseData;
using SimpleJson::JSON;
using SimpleJson::JSONNode;
using SimpleJson::JSONNodePtr;

namespace
{
JSONNodePtr Parse(const std::string& text)
{
    JSONNodePtr node = JSON::Parse(text);
    if (!node)
        throw std::runtime_error("test JSON did not parse: " + text);
    return node;
}

std::shared_ptr<BaseData> RecordOver(const std::string& text)
{
    return Data::Make<BaseData>(Parse(text));
}

class ChildData : public BaseData
{
public:
    using BaseData::BaseData;
    DATA_FIELD(int32_t, Id, "id")
};

class OtherChildData : public BaseData
{
public:
    using BaseData::BaseData;
};

// Takes a receive time, as countdown records do.
class TimedData : public BaseData
{
public:
    TimedData(JSONNodePtr node, double receiveTime) : BaseData(std::move(node)), ReceiveTime(receiveTime) {}
    double ReceiveTime;
};

enum class Kind : int32_t
{
    Undefined = 0,
    Land = 2,
    City = 3,
};

// A record written the way the record families are: one line per property.
class SampleData : public BaseData
{
public:
    using BaseData::BaseData;

    DATA_FIELD(int32_t, Level, "l")
    DATA_FIELD(int64_t, Power, "pw")
    DATA_FIELD(double, Xp, "x")
    DATA_FIELD(std::string, Name, "n")
    DATA_FIELD(Kind, Type, "lid")
    DATA_PROPERTY(bool, Status, "s")
    DATA_PROPERTY(std::string, Tag, "at")
    DATA_PROPERTY(Kind, State, "tid")
    DATA_PROPERTY(float, Loyalty, "lp")
    DATA_RECORD(ChildData, Child, "c")
    DATA_RECORD(TimedData, Timed, "tm", ReceiveTime())
    DATA_LIST(ChildData, Children, "ch")
    DATA_LIST(TimedData, TimedChildren, "tch", ReceiveTime())
    DATA_LIST(int32_t, Ids, "ids")
    DATA_NULLABLE_LIST(ChildData, Presents, "p")

    double ReceiveTime() const { return 42.5; }
};
}  // namespace

// --- Typed getters -----------------------------------------------------------------------------

TEST(BaseData, TypedGettersReadPresentMembers)
{
    auto record = RecordOver(
        R"({"lvl":"7","big":12345678901,"neg":"-1","f":"2.5","dec":1.50,"yes":"TRUE","zero":0,"txt":"abc"})");
    EXPECT_EQ(record->GetCachedInt("lvl"), 7);
    EXPECT_EQ(record->GetCachedLong("big"), 12345678901LL);
    EXPECT_EQ(record->GetCachedUInt("neg"), 4294967295u);
    EXPECT_FLOAT_EQ(record->GetCachedFloat("f"), 2.5f);
    EXPECT_DOUBLE_EQ(record->GetCachedDouble("f"), 2.5);
    EXPECT_EQ(record->GetCachedDecimal("dec").ToString(), "1.50");
    EXPECT_TRUE(record->GetCachedBool("yes"));
    EXPECT_FALSE(record->GetCachedBool("zero"));
    EXPECT_EQ(record->GetCachedString("txt"), "abc");
    EXPECT_EQ(record->GetCachedString("lvl"), "7");
}

TEST(BaseData, AbsentKeysReadAsDefaultsAndInsertNothing)
{
    auto record = RecordOver("{}");
    EXPECT_EQ(record->GetCachedInt("x"), 0);
    EXPECT_EQ(record->GetCachedLong("x"), 0);
    EXPECT_EQ(record->GetCachedUInt("x"), 0u);
    EXPECT_EQ(record->GetCachedFloat("x"), 0.0f);
    EXPECT_EQ(record->GetCachedDouble("x"), 0.0);
    EXPECT_TRUE(record->GetCachedDecimal("x").IsZero());
    EXPECT_FALSE(record->GetCachedBool("x"));
    EXPECT_EQ(record->GetCachedString("x"), "");
    EXPECT_EQ(record->GetCached<ChildData>("x"), nullptr);
    EXPECT_FALSE(record->Contains("x"));
    EXPECT_EQ(record->GetData(), "{}");
}

TEST(BaseData, GettersLeaveTheNodeAsItArrived)
{
    auto record = RecordOver(R"({"x":1.50,"q":"12","b":"yes"})");
    EXPECT_EQ(record->GetCachedInt("x"), 1);
    EXPECT_DOUBLE_EQ(record->GetCachedDouble("x"), 1.5);
    EXPECT_EQ(record->GetCachedInt("q"), 12);
    EXPECT_TRUE(record->GetCachedBool("b"));
    EXPECT_EQ(record->GetData(), R"({"x":1.50,"q":"12","b":"yes"})");
}

// One key read as two types, in either order, keeps both readings.
TEST(BaseData, OneKeyReadAsTwoTypes)
{
    struct Case
    {
        const char* json;
        const char* key;
        bool flag;
        double number;
        const char* text;
    };
    const Case cases[] = {
        {R"({"s":1})", "s", true, 1.0, "1"},  // gift status that is also a duration
        {R"({"s":0})", "s", false, 0.0, "0"},         {R"({"s":3600})", "s", true, 3600.0, "3600"},
        {R"({"t":"ABC"})", "t", true, 0.0, "ABC"},  // alliance tag that is also seconds left
        {R"({"t":"12.5"})", "t", true, 12.5, "12.5"}, {R"({"t":true})", "t", true, 0.0, "true"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.json);
        auto first = RecordOver(c.json);
        EXPECT_EQ(first->GetCachedBool(c.key), c.flag);
        EXPECT_DOUBLE_EQ(first->GetCachedDouble(c.key), c.number);
        EXPECT_EQ(first->GetCachedString(c.key), c.text);
        EXPECT_EQ(first->GetCachedBool(c.key), c.flag);

        auto second = RecordOver(c.json);
        EXPECT_EQ(second->GetCachedString(c.key), c.text);
        EXPECT_DOUBLE_EQ(second->GetCachedDouble(c.key), c.number);
        EXPECT_EQ(second->GetCachedBool(c.key), c.flag);
        EXPECT_EQ(second->GetCachedString(c.key), c.text);
        EXPECT_EQ(second->GetData(), c.json);
    }
}

TEST(BaseData, ContainerMembersReadAsDefaults)
{
    auto record = RecordOver(R"({"o":{"a":1},"a":[1,2]})");
    EXPECT_EQ(record->GetCachedInt("o"), 0);
    EXPECT_FALSE(record->GetCachedBool("a"));
    EXPECT_EQ(record->GetCachedString("o"), "");
    EXPECT_EQ(record->GetData(), R"({"o":{"a":1},"a":[1,2]})");
}

TEST(BaseData, NodeThatIsNotAnObjectHasNoKeys)
{
    for (const char* json : {"[1,2]", "5"})
    {
        SCOPED_TRACE(json);
        auto record = RecordOver(json);
        EXPECT_FALSE(record->Contains("0"));
        EXPECT_EQ(record->GetCachedInt("0"), 0);
        EXPECT_EQ(record->GetCached<ChildData>("0"), nullptr);
        EXPECT_TRUE(record->GetCachedNonNullList<int32_t>("0")->empty());
    }
    auto array = RecordOver("[1]");
    array->SetCached("k", 2);  // an array appends
    EXPECT_EQ(array->GetData(), "[1,2]");
    auto scalar = RecordOver("5");
    scalar->SetCached("k", 2);  // a scalar ignores keyed writes
    EXPECT_EQ(scalar->GetData(), "5");
}

TEST(BaseData, NullNodeIsLoggedAndReadsAsEmptyObject)
{
    TestSupport::LogCapture capture;
    auto record = Data::Make<BaseData>(nullptr);
    EXPECT_TRUE(capture.HasErrors());
    EXPECT_EQ(record->GetCachedInt("x"), 0);
    EXPECT_EQ(record->GetData(), "{}");
}

// --- The JSON model's indexer ------------------------------------------------------------------

TEST(BaseData, GetJsonNodeOfMissingKeyInsertsOnConvertingRead)
{
    auto record = RecordOver("{}");
    JSONNodePtr placeholder = record->GetJsonNode("x");
    EXPECT_TRUE(JSONNode::IsNull(placeholder));
    EXPECT_EQ(record->GetData(), "{}");
    EXPECT_EQ(placeholder->AsInt(), 0);
    EXPECT_EQ(record->GetData(), R"({"x":0})");

    auto other = RecordOver("{}");
    other->GetJsonNode("x")->AsArray();
    EXPECT_EQ(other->GetData(), R"({"x":[]})");

    auto third = RecordOver("{}");
    EXPECT_EQ(third->GetJsonNode("x")->Value(), "");
    EXPECT_EQ(third->GetCachedInt("x"), 0);
    EXPECT_EQ(third->GetData(), "{}");
}

TEST(BaseData, SetJsonNodeStoresTheSameNode)
{
    auto record = RecordOver(R"({"a":1})");
    JSONNodePtr node = Parse(R"({"b":2})");
    EXPECT_EQ(record->SetJsonNode("a", node), node);
    EXPECT_EQ(record->GetJsonNode("a"), node);
    EXPECT_EQ(record->GetData(), R"({"a":{"b":2}})");
}

// --- Typed setters -----------------------------------------------------------------------------

TEST(BaseData, TypedSettersReplaceMembers)
{
    auto record = RecordOver(R"({"i":"old","s":1})");
    record->SetCached("i", 5);
    record->SetCached("l", int64_t{12345678901});
    record->SetCached("d", 1.5);
    record->SetCached("s", "text");
    record->SetCached("b", true);
    record->SetCached("str", std::string("q\"uote"));
    EXPECT_EQ(record->GetData(), R"({"i":5,"s":"text","l":12345678901,"d":1.5,"b":true,"str":"q\"uote"})");
}

TEST(BaseData, ScalarWriteLeavesTheCache)
{
    auto record = RecordOver(R"({"a":{"id":1}})");
    auto child = record->GetCached<ChildData>("a");
    record->SetCached("a", 5);
    EXPECT_EQ(record->GetCached<ChildData>("a"), child);
    EXPECT_EQ(child->Id(), 1);
}

// --- Cached nested records ---------------------------------------------------------------------

TEST(BaseData, NestedRecordIsBuiltOnceAndWrapsTheMember)
{
    auto record = RecordOver(R"({"a":{"id":3}})");
    auto first = record->GetCached<ChildData>("a");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Id(), 3);
    EXPECT_EQ(first->Node(), record->GetJsonNode("a"));
    EXPECT_EQ(record->GetCached<ChildData>("a"), first);
}

TEST(BaseData, CacheIsKeyedByExactType)
{
    auto record = RecordOver(R"({"a":{"id":3}})");
    auto child = record->GetCached<ChildData>("a");
    auto other = record->GetCached<OtherChildData>("a");
    auto asBase = record->GetCached<BaseData>("a");
    EXPECT_NE(static_cast<BaseData*>(child.get()), other.get());
    EXPECT_NE(static_cast<BaseData*>(child.get()), asBase.get());
    EXPECT_EQ(record->GetCached<ChildData>("a"), child);
    EXPECT_EQ(record->GetCached<OtherChildData>("a"), other);
}

TEST(BaseData, ResetCacheBuildsNewRecords)
{
    auto record = RecordOver(R"({"a":{"id":3}})");
    auto before = record->GetCached<ChildData>("a");
    record->ResetCache();
    auto after = record->GetCached<ChildData>("a");
    EXPECT_NE(after, before);
    EXPECT_EQ(after->Node(), before->Node());
    EXPECT_EQ(record->GetCached<ChildData>("a"), after);

    record->ClearCache();
    EXPECT_NE(record->GetCached<ChildData>("a"), after);
}

TEST(BaseData, AbsentKeyIgnoresAStaleEntry)
{
    auto record = RecordOver(R"({"a":{"id":3}})");
    auto child = record->GetCached<ChildData>("a");
    JSONNodePtr member = record->Node()->Remove("a");
    EXPECT_EQ(record->GetCached<ChildData>("a"), nullptr);
    // The entry itself stayed: putting the member back finds it again.
    record->SetJsonNode("a", member);
    EXPECT_EQ(record->GetCached<ChildData>("a"), child);
}

TEST(BaseData, CachedReadPassesExtraArguments)
{
    auto record = RecordOver(R"({"t":{"id":1}})");
    auto timed = record->GetCached<TimedData>("t", 7.25);
    EXPECT_DOUBLE_EQ(timed->ReceiveTime, 7.25);
    EXPECT_EQ(record->GetCached<TimedData>("t", 9.0), timed);
}

namespace
{
class FailingData : public BaseData
{
public:
    FailingData(JSONNodePtr node, int* attempts) : BaseData(std::move(node))
    {
        ++*attempts;
        if (!Node()->ContainsKey("ok"))
            throw std::runtime_error("malformed member");
    }
};
}  // namespace

TEST(BaseData, FailedBuildStoresNothing)
{
    auto record = RecordOver(R"({"a":{}})");
    int attempts = 0;
    EXPECT_THROW(record->GetCached<FailingData>("a", &attempts), std::runtime_error);
    EXPECT_THROW(record->GetCached<FailingData>("a", &attempts), std::runtime_error);
    EXPECT_EQ(attempts, 2);
    record->GetJsonNode("a")->Set("ok", JSONNode::From(true));
    auto built = record->GetCached<FailingData>("a", &attempts);
    EXPECT_EQ(record->GetCached<FailingData>("a", &attempts), built);
    EXPECT_EQ(attempts, 3);
}

namespace
{
// Reads its sibling through the parent while it is being built, which adds cache entries.
class SiblingReaderData : public BaseData
{
public:
    SiblingReaderData(JSONNodePtr node, const BaseData* parent) : BaseData(std::move(node))
    {
        Sibling = parent->GetCached<ChildData>("b");
        Others = parent->GetCachedNonNullList<OtherChildData>("c");
    }
    std::shared_ptr<ChildData> Sibling;
    std::shared_ptr<std::vector<std::shared_ptr<OtherChildData>>> Others;
};
}  // namespace

TEST(BaseData, BuildMayReadTheParentCache)
{
    auto record = RecordOver(R"({"a":{},"b":{"id":2},"c":[{},{}]})");
    const BaseData* parent = record.get();
    auto reader = record->GetCached<SiblingReaderData>("a", parent);
    ASSERT_NE(reader->Sibling, nullptr);
    EXPECT_EQ(reader->Sibling, record->GetCached<ChildData>("b"));
    EXPECT_EQ(reader->Others, record->GetCachedNonNullList<OtherChildData>("c"));
    EXPECT_EQ(record->GetCached<SiblingReaderData>("a", parent), reader);
}

// --- Cached lists ------------------------------------------------------------------------------

TEST(BaseData, NonNullListOfAbsentKeyIsFreshAndEmpty)
{
    auto record = RecordOver("{}");
    auto first = record->GetCachedNonNullList<ChildData>("l");
    auto second = record->GetCachedNonNullList<ChildData>("l");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->empty());
    EXPECT_NE(first, second);
    first->push_back(Data::Make<ChildData>(Parse("{}")));
    EXPECT_TRUE(record->GetCachedNonNullList<ChildData>("l")->empty());
    EXPECT_EQ(record->GetData(), "{}");
}

TEST(BaseData, ListIsBuiltOnceInArrayOrderAndShared)
{
    auto record = RecordOver(R"({"l":[{"id":1},{"id":2}]})");
    auto list = record->GetCachedNonNullList<ChildData>("l");
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[0]->Id(), 1);
    EXPECT_EQ((*list)[1]->Id(), 2);
    EXPECT_EQ(record->GetCachedNonNullList<ChildData>("l"), list);
    // Changes to the cached list are seen by later reads, through every copy.
    list->pop_back();
    EXPECT_EQ(record->GetCached<Data::ArrayData<ChildData>>("l").Count(), 1);
    EXPECT_EQ(record->GetCachedNullableList<ChildData>("l"), list);
}

TEST(BaseData, NullableListIsNullWhenItWouldBeEmpty)
{
    auto record = RecordOver(R"({"e":[],"o":{"a":1},"n":5,"l":[{}]})");
    EXPECT_EQ(record->GetCachedNullableList<ChildData>("absent"), nullptr);
    EXPECT_EQ(record->GetCachedNullableList<ChildData>("e"), nullptr);
    EXPECT_EQ(record->GetCachedNullableList<ChildData>("o"), nullptr);
    EXPECT_EQ(record->GetCachedNullableList<ChildData>("n"), nullptr);
    auto list = record->GetCachedNullableList<ChildData>("l");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->size(), 1u);
}

TEST(BaseData, ScalarListsReadWithoutConverting)
{
    auto record = RecordOver(R"({"i":["1",2,"x",{}],"s":["a",1.50]})");
    EXPECT_EQ(*record->GetCachedNonNullList<int32_t>("i"), (std::vector<int32_t>{1, 2, 0, 0}));
    EXPECT_EQ(*record->GetCachedNonNullList<std::string>("s"), (std::vector<std::string>{"a", "1.50"}));
    EXPECT_EQ(record->GetData(), R"({"i":["1",2,"x",{}],"s":["a",1.50]})");
}

TEST(BaseData, ListAndElementTypeAreDifferentKeys)
{
    auto record = RecordOver(R"({"a":[{"id":1}]})");
    auto list = record->GetCachedNonNullList<ChildData>("a");
    auto single = record->GetCached<ChildData>("a");
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->Node(), record->GetJsonNode("a"));
    EXPECT_EQ(record->GetCachedNonNullList<ChildData>("a"), list);
}

TEST(ArrayData, DefaultHasNoListUntilAsked)
{
    Data::ArrayData<int32_t> array;
    EXPECT_EQ(array.Count(), 0);
    EXPECT_EQ(array.ListOrNull(), nullptr);
    EXPECT_THROW(array[0], std::out_of_range);
    EXPECT_NE(array.List(), nullptr);
    EXPECT_EQ(array.List(), array.List());
}

TEST(ArrayData, ElementsGetTheReceiveTime)
{
    Data::ArrayData<TimedData> timed(Parse("[{},{}]"), 3.5);
    ASSERT_EQ(timed.Count(), 2);
    EXPECT_DOUBLE_EQ(timed[1]->ReceiveTime, 3.5);
    // Plain records ignore it.
    Data::ArrayData<ChildData> plain(Parse(R"([{"id":4}])"), 3.5);
    EXPECT_EQ(plain[0]->Id(), 4);
    EXPECT_EQ(Data::ArrayData<ChildData>(Parse(R"({"id":4})")).Count(), 0);
}

// --- Cached setters ----------------------------------------------------------------------------

TEST(BaseData, SetCachedRecordSharesItsNode)
{
    auto record = RecordOver(R"({"x":1})");
    auto child = Data::Make<ChildData>(Parse(R"({"id":9})"));
    EXPECT_EQ(record->SetCached("c", child), child);
    EXPECT_EQ(record->GetJsonNode("c"), child->Node());
    EXPECT_EQ(record->GetCached<ChildData>("c"), child);
    EXPECT_EQ(record->GetData(), R"({"x":1,"c":{"id":9}})");

    // Writing through the child is seen through the parent's node.
    child->SetCached("id", 10);
    EXPECT_EQ(record->GetData(), R"({"x":1,"c":{"id":10}})");

    // Replacing keeps one entry.
    auto replacement = Data::Make<ChildData>(Parse(R"({"id":11})"));
    record->SetCached("c", replacement);
    EXPECT_EQ(record->GetCached<ChildData>("c"), replacement);
}

TEST(BaseData, SetCachedNullRemovesTheKey)
{
    auto record = RecordOver(R"({"c":{"id":1},"d":2})");
    auto child = record->GetCached<ChildData>("c");
    EXPECT_EQ(record->SetCached<ChildData>("c", nullptr), nullptr);
    EXPECT_FALSE(record->Contains("c"));
    EXPECT_EQ(record->GetData(), R"({"d":2})");
    // Putting the member back builds a new record: the entry went too.
    record->SetJsonNode("c", child->Node());
    auto rebuilt = record->GetCached<ChildData>("c");
    EXPECT_NE(rebuilt, child);
}

TEST(BaseData, SetCachedArrayStoresTheNodesInOrder)
{
    auto record = RecordOver("{}");
    using List = std::vector<std::shared_ptr<ChildData>>;
    auto empty = std::make_shared<List>();
    EXPECT_EQ(record->SetCachedArray<ChildData>("e", empty), empty);
    EXPECT_EQ(record->GetData(), R"({"e":[]})");

    auto first = Data::Make<ChildData>(Parse(R"({"id":1})"));
    auto second = Data::Make<ChildData>(Parse(R"({"id":2})"));
    auto list = std::make_shared<List>(List{second, first});
    record->SetCachedArray<ChildData>("l", list);
    EXPECT_EQ(record->GetData(), R"({"e":[],"l":[{"id":2},{"id":1}]})");
    auto array = std::static_pointer_cast<SimpleJson::JSONArray>(record->GetJsonNode("l"));
    EXPECT_EQ(array->Items()[0], second->Node());

    // The sequence is kept under the element type; a record read there is built anew, not
    // taken for the sequence.
    auto asRecord = record->GetCached<ChildData>("l");
    ASSERT_NE(asRecord, nullptr);
    EXPECT_EQ(asRecord->Node(), record->GetJsonNode("l"));
    EXPECT_EQ(record->GetCached<ChildData>("l"), asRecord);

    record->SetCachedArray<ChildData>("l", nullptr);
    EXPECT_FALSE(record->Contains("l"));
}

// --- Update ------------------------------------------------------------------------------------

namespace
{
class CountingData : public BaseData
{
public:
    using BaseData::BaseData;
    void ResetCache() override
    {
        ++Resets;
        BaseData::ResetCache();
    }
    int Resets = 0;
};
}  // namespace

TEST(BaseData, UpdateMergesKeysAndSharesMembers)
{
    auto record = Data::Make<CountingData>(Parse(R"({"b":1,"c":2})"));
    auto other = RecordOver(R"({"a":{"id":5},"b":3})");
    record->Update(*other);
    EXPECT_EQ(record->GetData(), R"({"b":3,"c":2,"a":{"id":5}})");
    EXPECT_EQ(record->GetJsonNode("a"), other->GetJsonNode("a"));
    EXPECT_EQ(record->Resets, 1);

    record->Update(*RecordOver("{}"));
    EXPECT_EQ(record->Resets, 2);
    EXPECT_EQ(record->GetData(), R"({"b":3,"c":2,"a":{"id":5}})");

    record->Update(*record);
    EXPECT_EQ(record->GetData(), R"({"b":3,"c":2,"a":{"id":5}})");
}

TEST(BaseData, UpdateResetsNestedRecords)
{
    auto record = RecordOver(R"({"a":{"id":1},"l":[{"id":1}]})");
    auto oldChild = record->GetCached<ChildData>("a");
    auto oldList = record->GetCachedNonNullList<ChildData>("l");

    record->Update(*RecordOver(R"({"a":{"id":2}})"));
    auto newChild = record->GetCached<ChildData>("a");
    EXPECT_NE(newChild, oldChild);
    EXPECT_EQ(newChild->Id(), 2);
    // Old objects stay valid for their holders and keep the old member.
    EXPECT_EQ(oldChild->Id(), 1);
    // Untouched members are rebuilt too: the whole cache was reset.
    EXPECT_NE(record->GetCachedNonNullList<ChildData>("l"), oldList);
}

// --- Two-phase construction --------------------------------------------------------------------

namespace
{
class BaseWithInit : public BaseData
{
public:
    explicit BaseWithInit(JSONNodePtr node) : BaseData(std::move(node)) { Log.push_back("ctor"); }
    std::vector<std::string> Log;

protected:
    void Init() override
    {
        BaseData::Init();
        Log.push_back("base init: " + Name());
    }
    virtual std::string Name() const { return "base"; }
};

class DerivedWithInit : public BaseWithInit
{
public:
    using BaseWithInit::BaseWithInit;

protected:
    void Init() override
    {
        BaseWithInit::Init();
        Log.push_back("derived init");
    }
    std::string Name() const override { return "derived"; }
};
}  // namespace

TEST(BaseData, MakeRunsInitOnceTheObjectIsComplete)
{
    auto record = Data::Make<DerivedWithInit>(Parse("{}"));
    EXPECT_EQ(record->Log, (std::vector<std::string>{"ctor", "base init: derived", "derived init"}));
}

TEST(BaseData, CachedRecordsAreMadeInTwoPhases)
{
    auto record = RecordOver(R"({"a":{},"l":[{}]})");
    EXPECT_EQ(record->GetCached<DerivedWithInit>("a")->Log.size(), 3u);
    EXPECT_EQ(record->GetCachedNonNullList<DerivedWithInit>("l")->at(0)->Log.size(), 3u);
}

// --- Field macros ------------------------------------------------------------------------------

TEST(DataField, ReadsEachKind)
{
    auto record = Data::Make<SampleData>(
        Parse(R"({"l":"4","pw":12345678901,"x":2.5,"n":"Ann","lid":3,"s":1,"at":"TAG","tid":2,"lp":0.5,)"
              R"("c":{"id":7},"tm":{},"ch":[{"id":1},{"id":2}],"tch":[{}],"ids":[5,"6"],"p":[{"id":8}]})"));
    EXPECT_EQ(record->Level(), 4);
    EXPECT_EQ(record->Power(), 12345678901LL);
    EXPECT_DOUBLE_EQ(record->Xp(), 2.5);
    EXPECT_EQ(record->Name(), "Ann");
    EXPECT_EQ(record->Type(), Kind::City);
    EXPECT_TRUE(record->Status());
    EXPECT_EQ(record->Tag(), "TAG");
    EXPECT_EQ(record->State(), Kind::Land);
    EXPECT_FLOAT_EQ(record->Loyalty(), 0.5f);
    EXPECT_EQ(record->Child()->Id(), 7);
    EXPECT_EQ(record->Child(), record->Child());
    EXPECT_DOUBLE_EQ(record->Timed()->ReceiveTime, 42.5);
    ASSERT_EQ(record->Children()->size(), 2u);
    EXPECT_EQ(record->Children()->at(1)->Id(), 2);
    EXPECT_DOUBLE_EQ(record->TimedChildren()->at(0)->ReceiveTime, 42.5);
    EXPECT_EQ(*record->Ids(), (std::vector<int32_t>{5, 6}));
    EXPECT_EQ(record->Presents()->at(0)->Id(), 8);
}

TEST(DataField, AbsentKeysGiveDefaults)
{
    auto record = Data::Make<SampleData>(Parse("{}"));
    EXPECT_EQ(record->Level(), 0);
    EXPECT_EQ(record->Name(), "");
    EXPECT_EQ(record->Type(), Kind::Undefined);
    EXPECT_FALSE(record->Status());
    EXPECT_EQ(record->Child(), nullptr);
    EXPECT_EQ(record->Timed(), nullptr);
    EXPECT_TRUE(record->Children()->empty());
    EXPECT_TRUE(record->Ids()->empty());
    EXPECT_EQ(record->Presents(), nullptr);
    EXPECT_EQ(record->GetData(), "{}");
}

TEST(DataField, PropertiesWriteTheNode)
{
    auto record = Data::Make<SampleData>(Parse(R"({"s":1})"));
    record->SetStatus(false);
    record->SetTag("NEW");
    record->SetState(Kind::City);
    record->SetLoyalty(0.25f);
    EXPECT_EQ(record->GetData(), R"({"s":false,"at":"NEW","tid":3,"lp":0.25})");
    EXPECT_FALSE(record->Status());
    EXPECT_EQ(record->State(), Kind::City);
}
