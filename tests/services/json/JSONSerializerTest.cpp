/*
 * Checks how JSONSerializer writes and reads C++ objects whose fields are listed in
 * DescribeJsonFields. Writing follows that list and leaves out what has no supported form; reading
 * starts from a default object and replaces only the members it can use. Problems are logged, not
 * thrown, so tests create a LogCapture before the call and look for the message afterwards.
 */
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "services/json/JSONSerializer.h"
#include "support/LogCapture.h"

using Engine::LogType;
using testing::ElementsAre;

namespace
{
// The values have gaps, so a test can tell the number from the position: Wood is written as 7, not
// 2.
enum class Kind : int32_t
{
    None = 0,
    Gold = 3,
    Wood = 7,
};

struct Item
{
    int32_t a = 0;
    std::string b;
};

// Gives each member its JSON key, and the order of the Add calls is the order of the output. It
// stands in the same namespace as Item, so argument-dependent lookup can find it.
void DescribeJsonFields(JsonFields<Item>& fields)
{
    fields.Add("a", &Item::a);
    fields.Add("b", &Item::b);
}

// Holds one field for each kind of value under test. The default of 42 shows whether a field
// missing from the text was kept or reset to zero.
struct Bag
{
    int64_t big = 0;
    float ratio = 0.f;
    bool open = false;
    Kind kind = Kind::None;
    std::vector<Item> items;
    std::map<Kind, int32_t> counts;
    std::map<std::string, std::shared_ptr<Item>> named;
    std::shared_ptr<Item> missing;
    double precise = 0;
    int32_t untouched = 42;
};

void DescribeJsonFields(JsonFields<Bag>& fields)
{
    fields.Add("big", &Bag::big);
    fields.Add("ratio", &Bag::ratio);
    fields.Add("open", &Bag::open);
    fields.Add("kind", &Bag::kind);
    fields.Add("items", &Bag::items);
    fields.Add("counts", &Bag::counts);
    fields.Add("named", &Bag::named);
    fields.Add("missing", &Bag::missing);
    fields.Add("precise", &Bag::precise);
    fields.Add("untouched", &Bag::untouched);
}
}  // namespace

TEST(JSONSerializerTest, FieldsAppearInTheirDeclaredOrder)
{
    EXPECT_EQ(JSONSerializer::SerializeToJsonString(Item{1, "x"}), R"({"a":1,"b":"x"})");
    // A null pointer yields no text at all, not the word null.
    EXPECT_EQ(JSONSerializer::SerializeToJsonString(std::shared_ptr<Item>()), std::nullopt);
}

TEST(JSONSerializerTest, ABagRoundTripsAndUnsupportedFieldsAreLeftOut)
{
    TestSupport::LogCapture log;
    Bag bag;
    // Too large for 32 bits, so a narrowing on either path would show.
    bag.big = 9000000000LL;
    bag.ratio = 0.5f;
    bag.open = true;
    bag.kind = Kind::Wood;
    bag.items = {{1, "one"}, {2, "two"}};
    bag.counts = {{Kind::Gold, 5}, {Kind::Wood, 6}};
    bag.named = {{"first", std::make_shared<Item>(Item{3, "three"})}, {"gone", nullptr}};
    bag.precise = 1.25;
    const auto text = JSONSerializer::SerializeToJsonString(bag);
    ASSERT_TRUE(text);
    // The null entry "gone", the null pointer "missing" and the double "precise" leave no key
    // behind. Enum values are written as numbers, and as quoted numbers when they are map keys.
    EXPECT_EQ(*text, R"({"big":9000000000,"ratio":0.5,"open":true,"kind":7,"items":[{"a":1,"b":"one"},)"
                     R"({"a":2,"b":"two"}],"counts":{"3":5,"7":6},"named":{"first":{"a":3,"b":"three"}},)"
                     R"("untouched":42})");
    EXPECT_TRUE(log.Contains(LogType::Warning, "cannot serialize type System.Double"));
    EXPECT_TRUE(log.Contains(LogType::Warning, "supported serialization types are string, int, float, bool"));

    const Bag back = JSONSerializer::DeserializeFromJsonString<Bag>(*text);
    EXPECT_EQ(back.big, bag.big);
    EXPECT_FLOAT_EQ(back.ratio, 0.5f);
    EXPECT_TRUE(back.open);
    EXPECT_EQ(back.kind, Kind::Wood);
    ASSERT_EQ(back.items.size(), 2u);
    EXPECT_EQ(back.items[1].b, "two");
    EXPECT_EQ(back.counts.at(Kind::Gold), 5);
    EXPECT_EQ(back.counts.at(Kind::Wood), 6);
    ASSERT_TRUE(back.named.at("first"));
    EXPECT_EQ(back.named.at("first")->a, 3);
    EXPECT_FALSE(back.missing);
}

TEST(JSONSerializerTest, ReadingIgnoresUnknownMembersAndKeepsDefaults)
{
    TestSupport::LogCapture log;
    // Each member is off in its own way: unknown name, unsupported type, text instead of a list,
    // and one bad map key. None of them stops the rest, so key 3 and the kind are still read.
    const Bag bag = JSONSerializer::DeserializeFromJsonString<Bag>(
        R"({"nobody":1,"precise":2.5,"items":"not a list","counts":{"3":1,"x":2},"kind":3})");
    EXPECT_EQ(bag.untouched, 42);
    EXPECT_EQ(bag.precise, 0.0);
    EXPECT_TRUE(bag.items.empty());
    EXPECT_THAT(bag.counts, ElementsAre(std::pair<const Kind, int32_t>{Kind::Gold, 1}));
    EXPECT_EQ(bag.kind, Kind::Gold);
    EXPECT_TRUE(log.Contains(LogType::Warning, "cannot serialize type System.Double"));
    EXPECT_TRUE(log.Contains(LogType::Error, "dictionary key 'x' is not an integer"));
    // Not an object: the default.
    EXPECT_EQ(JSONSerializer::DeserializeFromJsonString<Item>("[1,2]").a, 0);
    // For a pointer the default is null, not a pointer to an empty Item.
    EXPECT_FALSE(JSONSerializer::DeserializeFromJsonString<std::shared_ptr<Item>>("5"));
}

TEST(JSONSerializerTest, AMapWithAnotherKeyTypeIsRefused)
{
    TestSupport::LogCapture log;
    std::map<float, int32_t> byFloat{{1.5f, 1}};
    // The key type is refused for the whole map, so no partial node is returned.
    EXPECT_EQ(JSONSerializer::SerializeToNode(byFloat), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "unsupported dictionary key typeSystem.Single"));
    using ByFloat = std::map<float, int32_t>;
    // The key "1" could be read as a number; the result is empty because float keys are refused on
    // reading too.
    EXPECT_TRUE(JSONSerializer::DeserializeFromJsonString<ByFloat>(R"({"1":2})").empty());
    EXPECT_EQ(JSONSerializer::GetDefault<std::shared_ptr<Item>>(), nullptr);
    EXPECT_EQ(JSONSerializer::GetDefault<int32_t>(), 0);
}
