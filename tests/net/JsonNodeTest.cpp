#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "net/JSON.h"
#include "net/JSONArray.h"
#include "net/JSONClass.h"
#include "net/JSONData.h"
#include "net/JSONLazyCreator.h"
#include "net/json/JSONNumber.h"
#include "support/LogCapture.h"

using namespace SimpleJson;
using DataType = JSONData::DataType;

namespace
{
enum class Read
{
    Long,
    ULong,
    Int,
    UInt,
    Float,
    Double,
    Decimal,
    Bool,
};

// The value a read returns, as text, so that one table covers every type.
std::string Converting(JSONNode& node, Read read)
{
    switch (read)
    {
        case Read::Long:
            return std::to_string(node.AsLong());
        case Read::ULong:
            return std::to_string(node.AsULong());
        case Read::Int:
            return std::to_string(node.AsInt());
        case Read::UInt:
            return std::to_string(node.AsUInt());
        case Read::Float:
        {
            std::string text;
            JSONData(static_cast<double>(node.AsFloat())).AppendValue(text);
            return text;
        }
        case Read::Double:
        {
            std::string text;
            JSONData(node.AsDouble()).AppendValue(text);
            return text;
        }
        case Read::Decimal:
            return node.AsDecimal().ToString();
        case Read::Bool:
            return node.AsBool() ? "true" : "false";
    }
    return "";
}

std::string Peeked(const JSONNode& node, Read read)
{
    switch (read)
    {
        case Read::Long:
            return std::to_string(node.PeekLong());
        case Read::ULong:
            return std::to_string(node.PeekULong());
        case Read::Int:
            return std::to_string(node.PeekInt());
        case Read::UInt:
            return std::to_string(node.PeekUInt());
        case Read::Float:
        {
            std::string text;
            JSONData(static_cast<double>(node.PeekFloat())).AppendValue(text);
            return text;
        }
        case Read::Double:
        {
            std::string text;
            JSONData(node.PeekDouble()).AppendValue(text);
            return text;
        }
        case Read::Decimal:
            return node.PeekDecimal().ToString();
        case Read::Bool:
            return node.PeekBool() ? "true" : "false";
    }
    return "";
}

struct ReadCase
{
    std::string text;
    bool quoted;
    Read read;
    std::string returned;
    std::string writtenAfter;
    DataType typeAfter;
};

class JsonTypedRead : public testing::TestWithParam<ReadCase>
{
};

TEST_P(JsonTypedRead, ConvertsAndCachesTheReadType)
{
    const ReadCase& c = GetParam();
    JSONData node(c.text, c.quoted);
    EXPECT_EQ(Converting(node, c.read), c.returned);
    EXPECT_EQ(node.ToString(), c.writtenAfter);
    EXPECT_EQ(node.Type(), c.typeAfter);
    // A second read gives the same value from the cached type.
    EXPECT_EQ(Converting(node, c.read), c.returned);
}

TEST_P(JsonTypedRead, PeekGivesTheSameValueAndChangesNothing)
{
    const ReadCase& c = GetParam();
    JSONData node(c.text, c.quoted);
    const std::string before = node.ToString();
    EXPECT_EQ(Peeked(node, c.read), c.returned);
    EXPECT_EQ(node.ToString(), before);
    EXPECT_EQ(node.Type(), DataType::String);
    EXPECT_EQ(node.RawText(), c.text);
}

const std::string MaxLong = std::to_string(std::numeric_limits<int64_t>::max());

INSTANTIATE_TEST_SUITE_P(
    Table, JsonTypedRead,
    testing::Values(ReadCase{"1.50", false, Read::Int, "1", "1", DataType::Int},
                    ReadCase{"12", true, Read::Int, "12", "12", DataType::Int},
                    ReadCase{"abc", true, Read::Int, "0", "0", DataType::Int},
                    ReadCase{" -7 ", true, Read::Int, "-7", "-7", DataType::Int},
                    ReadCase{"+7", false, Read::Int, "7", "7", DataType::Int},
                    ReadCase{"-2.7", false, Read::Int, "-2", "-2", DataType::Int},
                    ReadCase{"3000000000", false, Read::Int, "2147483647", "2147483647", DataType::Int},
                    ReadCase{"1e3", false, Read::Int, "1000", "1000", DataType::Int},
                    ReadCase{"", true, Read::Int, "0", "0", DataType::Int},
                    ReadCase{"9223372036854775807", false, Read::Long, MaxLong, MaxLong, DataType::Long},
                    ReadCase{"9223372036854775808", false, Read::Long, MaxLong, MaxLong, DataType::Long},
                    ReadCase{"-1", false, Read::UInt, "4294967295", "4294967295", DataType::UInt},
                    ReadCase{"4294967295", false, Read::UInt, "4294967295", "4294967295", DataType::UInt},
                    ReadCase{"-1", false, Read::ULong, "18446744073709551615", "18446744073709551615",
                             DataType::ULong},
                    ReadCase{"-0", false, Read::ULong, "0", "0", DataType::ULong},
                    ReadCase{"-", false, Read::Long, "0", "0", DataType::Long},
                    ReadCase{"-123456789012345678", false, Read::Long, "-123456789012345678",
                             "-123456789012345678", DataType::Long},
                    ReadCase{"1234567890123456789", false, Read::Long, "1234567890123456789",
                             "1234567890123456789", DataType::Long},
                    ReadCase{"007", false, Read::Int, "7", "7", DataType::Int},
                    ReadCase{"0.1", false, Read::Double, "0.1", "0.1", DataType::Double},
                    ReadCase{"-0.5", false, Read::Double, "-0.5", "-0.5", DataType::Double},
                    ReadCase{"123456789012.345", false, Read::Double, "123456789012.345", "123456789012.345",
                             DataType::Double},
                    ReadCase{"1.2.3", false, Read::Double, "0", "0", DataType::Double},
                    ReadCase{"1,000", true, Read::Double, "1000", "1000", DataType::Double},
                    ReadCase{"1,000.5", true, Read::Double, "1000.5", "1000.5", DataType::Double},
                    ReadCase{",5", true, Read::Double, "0", "0", DataType::Double},
                    ReadCase{" 2.5 ", true, Read::Double, "2.5", "2.5", DataType::Double},
                    ReadCase{".5", true, Read::Double, "0.5", "0.5", DataType::Double},
                    ReadCase{"5.", true, Read::Double, "5", "5", DataType::Double},
                    ReadCase{"1e", true, Read::Double, "0", "0", DataType::Double},
                    ReadCase{"1e400", true, Read::Double, "0", "0", DataType::Double},
                    ReadCase{"-1e-400", true, Read::Double, "0", "0", DataType::Double},
                    ReadCase{"Infinity", true, Read::Double, "Infinity", "Infinity", DataType::Double},
                    ReadCase{"0x10", true, Read::Double, "0", "0", DataType::Double},
                    ReadCase{"0.1", false, Read::Float, "0.100000001490116", "0.1", DataType::Double},
                    ReadCase{"1.50", false, Read::Decimal, "1.50", "1.50", DataType::Decimal},
                    ReadCase{" -0.050 ", true, Read::Decimal, "-0.050", "-0.050", DataType::Decimal},
                    ReadCase{"1.5e2", false, Read::Decimal, "150", "150", DataType::Decimal},
                    ReadCase{"abc", true, Read::Decimal, "0.0", "0.0", DataType::Decimal},
                    ReadCase{"1", false, Read::Bool, "true", "true", DataType::Bool},
                    ReadCase{"yes", true, Read::Bool, "true", "true", DataType::Bool},
                    ReadCase{"null", false, Read::Bool, "true", "true", DataType::Bool},
                    ReadCase{" True ", true, Read::Bool, "true", "true", DataType::Bool},
                    ReadCase{"0", false, Read::Bool, "false", "false", DataType::Bool},
                    ReadCase{"", true, Read::Bool, "false", "false", DataType::Bool},
                    ReadCase{"FALSE", true, Read::Bool, "false", "false", DataType::Bool},
                    ReadCase{"0.0", false, Read::Bool, "true", "true", DataType::Bool}));

TEST(JsonData, ReadThroughAnotherTypeConvertsFromItsText)
{
    auto root = JSON::Parse(R"({"x":1.50})");
    EXPECT_EQ(root->ToString(), R"({"x":1.50})");
    EXPECT_EQ(root->Get("x")->AsInt(), 1);
    EXPECT_EQ(root->ToString(), R"({"x":1})");
    EXPECT_EQ(root->Get("x")->AsDouble(), 1.0);

    JSONData zero(int64_t{0});
    EXPECT_FALSE(zero.AsBool()) << "a Long 0 has the text 0";
    JSONData half(0.5);
    EXPECT_TRUE(half.AsBool());
}

// A number stored with one type reads through every other type exactly as its text would.
TEST(JsonData, StoredNumbersReadLikeTheirText)
{
    const double largest = std::numeric_limits<double>::max();
    std::vector<std::shared_ptr<JSONData>> stored;
    auto add = [&](auto set)
    {
        auto node = std::make_shared<JSONData>("x");
        set(*node);
        stored.push_back(node);
    };
    for (int64_t v : {int64_t{0}, int64_t{1}, int64_t{-1}, int64_t{2147483647}, int64_t{2147483648},
                      int64_t{-2147483649}, int64_t{4294967296}, std::numeric_limits<int64_t>::min(),
                      std::numeric_limits<int64_t>::max(), int64_t{-9007199254740993}})
    {
        add([v](JSONData& n) { n.SetAsLong(v); });
        add([v](JSONData& n) { n.SetAsInt(static_cast<int32_t>(v)); });
    }
    for (uint64_t v : {uint64_t{0}, uint64_t{4294967295}, uint64_t{4294967296},
                       uint64_t{9223372036854775808u}, std::numeric_limits<uint64_t>::max()})
    {
        add([v](JSONData& n) { n.SetAsULong(v); });
        add([v](JSONData& n) { n.SetAsUInt(static_cast<uint32_t>(v)); });
    }
    for (double v : {0.0,
                     -0.0,
                     1.0,
                     -5.0,
                     2.5,
                     -2.5,
                     0.9999999999999999,
                     -0.9999999999999999,
                     1e15,
                     3e9,
                     -3e9,
                     1e19,
                     -1e19,
                     1e300,
                     largest,
                     -largest,
                     std::numeric_limits<double>::infinity(),
                     -std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN(),
                     4294967295.5,
                     1e-300})
    {
        add([v](JSONData& n) { n.SetAsDouble(v); });
    }
    add([](JSONData& n) { n.SetAsBool(true); });
    add([](JSONData& n) { n.SetAsBool(false); });
    // The reference: parse the text; where that fails, truncate the node's own double reading.
    auto reference = [](const JSONData& node, auto parse, auto truncate)
    {
        decltype(truncate(0.0)) value;
        return parse(node.Value(), value) ? value : truncate(node.PeekDouble());
    };
    for (const auto& node : stored)
    {
        const JSONData text(node->Value(), false);
        SCOPED_TRACE(node->Value());
        EXPECT_EQ(node->PeekLong(), reference(*node, JSONNumber::ParseInt64, JSONNumber::TruncateToInt64));
        EXPECT_EQ(node->PeekULong(), reference(*node, JSONNumber::ParseUInt64, JSONNumber::TruncateToUInt64));
        EXPECT_EQ(node->PeekInt(), reference(*node, JSONNumber::ParseInt32, JSONNumber::TruncateToInt32));
        EXPECT_EQ(node->PeekUInt(), reference(*node, JSONNumber::ParseUInt32, JSONNumber::TruncateToUInt32));
        EXPECT_EQ(node->PeekBool(), text.PeekBool());
        EXPECT_EQ(node->PeekDecimal(), text.PeekDecimal());
        if (node->Type() != DataType::Double)
        {
            // A Double keeps more than its 15-digit text; the others are exact.
            EXPECT_EQ(std::bit_cast<uint64_t>(node->PeekDouble()),
                      std::bit_cast<uint64_t>(text.PeekDouble()));
        }
    }
}

struct DoubleCase
{
    double value;
    std::string text;
};

TEST(JsonData, DoublesAreWrittenWithFifteenSignificantDigits)
{
    const std::vector<DoubleCase> cases = {
        {0.1 + 0.2, "0.3"},
        {1.0 / 3.0, "0.333333333333333"},
        {2.0 / 3.0, "0.666666666666667"},
        {123456789012345.0, "123456789012345"},
        {1234567890123456.0, "1.23456789012346E+15"},
        {1e15, "1E+15"},
        {1e14, "100000000000000"},
        {1e100, "1E+100"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {-1.5e-7, "-1.5E-07"},
        {1.5, "1.5"},
        {-3.0, "-3"},
        {0.0, "0"},
        {-0.0, "0"},
        // Fifteen digits would round past the largest double: seventeen read back.
        {std::numeric_limits<double>::max(), "1.7976931348623157E+308"},
        {-std::numeric_limits<double>::max(), "-1.7976931348623157E+308"},
        {std::nextafter(std::numeric_limits<double>::max(), 0.0), "1.7976931348623155E+308"},
        {1.79769313486231e308, "1.79769313486231E+308"},
        {1.7976931348623e308, "1.7976931348623E+308"},
        {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
        {static_cast<double>(0.1f), "0.100000001490116"},
    };
    for (const DoubleCase& c : cases)
    {
        EXPECT_EQ(JSONData(c.value).ToString(), c.text) << c.value;
        JSONData node("x");
        node.SetAsDouble(c.value);
        EXPECT_EQ(node.Value(), c.text);
    }
}

TEST(JsonData, WrittenDoublesReadBackWithinTheirFifteenDigits)
{
    const double largest = std::numeric_limits<double>::max();
    for (double value : {largest, -largest, std::nextafter(largest, 0.0), 1.79769313486231e308, 1e308,
                         std::numeric_limits<double>::denorm_min(), 0.1, 1.0 / 3.0})
    {
        auto object = std::make_shared<JSONClass>();
        object->Add("v", JSONNode::From(value));
        const JSONNodePtr back = JSON::Parse(object->ToString());
        ASSERT_NE(back, nullptr);
        const double read = back->Get("v")->PeekDouble();
        EXPECT_NE(read, 0.0) << value;
        EXPECT_EQ(std::signbit(read), std::signbit(value));
        EXPECT_LE(std::fabs(read - value), std::fabs(value) * 1e-14) << value;
    }
}

TEST(JsonData, ControlCharactersOfABareTokenAreWrittenAsTheyAre)
{
    // Escaped, "\b" outside quotes would be dropped with the character after it and the element
    // would vanish on reading back.
    auto root = JSON::Parse("{\"a\":\b,\"b\":x\fy,\"c\":1}");
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->Count(), 3);
    EXPECT_EQ(root->ToString(), "{\"a\":\b,\"b\":x\fy,\"c\":1}");
    const JSONNodePtr back = JSON::Parse(root->ToString());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Count(), 3);
    EXPECT_EQ(back->Get("a")->Value(), "\b");
    EXPECT_EQ(back->Get("b")->Value(), "x\fy");

    // A quote or backslash in a bare text made in code stays escaped: raw, it would open quotes.
    EXPECT_EQ(JSONData(std::string("1\"\\\t"), false).ToString(), "1\\\"\\\\\t");
    EXPECT_EQ(JSONData(std::string("\t"), true).ToString(), "\"\\t\"");
}

TEST(JsonData, DecimalsKeepTheirScale)
{
    Decimal zero;
    ASSERT_TRUE(Decimal::TryParse("0.0", zero));
    EXPECT_EQ(JSONData(zero).ToString(), "0.0");
    Decimal value;
    ASSERT_TRUE(Decimal::TryParse("-12.3400", value));
    EXPECT_EQ(JSONData(value).Value(), "-12.3400");
    EXPECT_DOUBLE_EQ(value.ToDouble(), -12.34);
    Decimal same;
    ASSERT_TRUE(Decimal::TryParse("-12.34", same));
    EXPECT_EQ(value, same);
    Decimal big;
    EXPECT_TRUE(Decimal::TryParse("79228162514264337593543950335", big));
    EXPECT_FALSE(Decimal::TryParse("79228162514264337593543950336", big));
    EXPECT_FALSE(Decimal::TryParse("1e29", big));
}

TEST(JsonData, ConstructorsAndConversionsPickTheType)
{
    EXPECT_EQ(JSONData(uint32_t{4294967295u}).ToString(), "4294967295");
    EXPECT_EQ(JSONData(uint32_t{4294967295u}).Type(), DataType::Long);
    EXPECT_EQ(JSONData(uint64_t{18446744073709551615u}).Type(), DataType::ULong);
    EXPECT_EQ(JSONData(0.5f).Type(), DataType::Double);
    EXPECT_EQ(JSONData(true).ToString(), "true");
    EXPECT_EQ(JSONData("x").ToString(), R"("x")");
    EXPECT_EQ(JSONData("1.5", false).ToString(), "1.5");

    auto fromUInt = std::static_pointer_cast<JSONData>(JSONNode::From(uint32_t{4294967295u}));
    EXPECT_EQ(fromUInt->Type(), DataType::ULong);
    EXPECT_EQ(fromUInt->ToString(), "4294967295");
    EXPECT_EQ(std::static_pointer_cast<JSONData>(JSONNode::From(5))->Type(), DataType::Long);
    EXPECT_EQ(std::static_pointer_cast<JSONData>(JSONNode::From(int64_t{5}))->Type(), DataType::Long);
    EXPECT_EQ(std::static_pointer_cast<JSONData>(JSONNode::From(2.5))->Type(), DataType::Double);
    EXPECT_EQ(std::static_pointer_cast<JSONData>(JSONNode::From(false))->Type(), DataType::Bool);
    EXPECT_EQ(JSONNode::From("a\"b")->ToString(), R"("a\"b")");

    JSONData typed(int64_t{5});
    typed.SetValue("5");
    EXPECT_EQ(typed.ToString(), R"("5")") << "a written Value is a quoted text";
}

TEST(JsonData, TextIsEscapedWithExactlySevenSequences)
{
    JSONData node(std::string("\b\t\n\f\r\"\\\v\x01/\xC3\xA9"));
    EXPECT_EQ(node.ToString(), "\"\\b\\t\\n\\f\\r\\\"\\\\\v\x01/\xC3\xA9\"");
    auto object = std::make_shared<JSONClass>();
    object->Add("k\"\n", JSONNode::From(1));
    EXPECT_EQ(object->ToString(), R"({"k\"\n":1})");
}

TEST(JsonNode, ContainersHaveNoTypedReadsButPeekSafely)
{
    auto object = std::make_shared<JSONClass>();
    auto array = std::make_shared<JSONArray>();
    for (JSONNodePtr node : {JSONNodePtr(object), JSONNodePtr(array)})
    {
        EXPECT_THROW(node->AsInt(), std::logic_error);
        EXPECT_THROW(node->SetAsBool(true), std::logic_error);
        EXPECT_EQ(node->PeekInt(), 0);
        EXPECT_FALSE(node->PeekBool());
        EXPECT_EQ(node->PeekDouble(), 0.0);
        EXPECT_EQ(node->Value(), "");
    }
    EXPECT_EQ(object->AsObject(), object);
    EXPECT_EQ(object->AsArray(), nullptr);
    EXPECT_EQ(array->AsArray(), array);
    EXPECT_EQ(array->AsObject(), nullptr);
}

TEST(JsonLazyCreator, PlainIndexerInsertsOnConvertingRead)
{
    struct Case
    {
        const char* name;
        void (*read)(JSONNode&);
        std::string written;
    };
    const std::vector<Case> cases = {
        {"AsInt", [](JSONNode& n) { EXPECT_EQ(n.AsInt(), 0); }, R"({"x":0})"},
        {"AsULong", [](JSONNode& n) { EXPECT_EQ(n.AsULong(), 0u); }, R"({"x":0})"},
        {"AsDouble", [](JSONNode& n) { EXPECT_EQ(n.AsDouble(), 0.0); }, R"({"x":0})"},
        {"AsDecimal", [](JSONNode& n) { EXPECT_EQ(n.AsDecimal().ToString(), "0.0"); }, R"({"x":0})"},
        {"AsBool", [](JSONNode& n) { EXPECT_FALSE(n.AsBool()); }, R"({"x":false})"},
        {"AsArray", [](JSONNode& n) { EXPECT_NE(n.AsArray(), nullptr); }, R"({"x":[]})"},
        {"AsObject", [](JSONNode& n) { EXPECT_NE(n.AsObject(), nullptr); }, R"({"x":{}})"},
        {"SetAsInt", [](JSONNode& n) { n.SetAsInt(7); }, R"({"x":7})"},
        {"SetAsUInt", [](JSONNode& n) { n.SetAsUInt(4294967295u); }, R"({"x":4294967295})"},
        {"SetAsDouble", [](JSONNode& n) { n.SetAsDouble(1.5); }, R"({"x":1.5})"},
        {"SetByKey", [](JSONNode& n) { n.Set("y", JSONNode::From(1)); }, R"({"x":{"y":1}})"},
        {"SetByPosition", [](JSONNode& n) { n.Set(3, JSONNode::From(1)); }, R"({"x":[1]})"},
        {"Add", [](JSONNode& n) { n.Add(JSONNode::From("a")); }, R"({"x":["a"]})"},
    };
    for (const Case& c : cases)
    {
        auto object = std::make_shared<JSONClass>();
        JSONNodePtr missing = object->Get("x");
        EXPECT_TRUE(JSONNode::IsNull(missing)) << c.name;
        EXPECT_EQ(object->ToString(), "{}") << c.name;
        c.read(*missing);
        EXPECT_EQ(object->ToString(), c.written) << c.name;
    }
}

TEST(JsonLazyCreator, NonInsertingReadsLeaveTheObjectAlone)
{
    auto object = JSON::Parse(R"({"a":1})");
    JSONNodePtr missing = object->Get("x");
    EXPECT_EQ(missing->Value(), "");
    EXPECT_EQ(missing->ToString(), "");
    EXPECT_EQ(JSONNode::ToText(missing), std::nullopt);
    EXPECT_EQ(missing->PeekInt(), 0);
    EXPECT_FALSE(missing->PeekBool());
    EXPECT_EQ(missing->Count(), 0);
    EXPECT_FALSE(object->ContainsKey("x"));
    JSONNodePtr value;
    EXPECT_FALSE(object->TryGetValue("x", value));
    EXPECT_EQ(value, nullptr);
    EXPECT_EQ(object->ToString(), R"({"a":1})");
}

TEST(JsonLazyCreator, ChainsCreateIntermediateContainers)
{
    auto object = std::make_shared<JSONClass>();
    object->Get("a")->Get("b")->SetAsBool(true);
    EXPECT_EQ(object->ToString(), R"({"a":{"b":true}})");

    auto second = std::make_shared<JSONClass>();
    second->Get("l")->Get(0)->Get("k")->SetAsInt(1);
    EXPECT_EQ(second->ToString(), R"({"l":[{"k":1}]})");
}

TEST(JsonLazyCreator, ArraysAppendThroughTheirLazyCreators)
{
    auto array = std::make_shared<JSONArray>();
    array->Get(5)->SetAsInt(3);
    array->Get("key")->SetAsBool(true);
    array->Get(-1)->AsObject();
    EXPECT_EQ(array->ToString(), "[3,true,{}]");
    array->Set(0, JSONNode::From("a"));
    array->Set(9, JSONNode::From("b"));
    array->Set("k", JSONNode::From("c"));
    EXPECT_EQ(array->ToString(), R"(["a",true,{},"b","c"])");
    EXPECT_FALSE(JSONNode::IsNull(array->Get(0)));
}

TEST(JsonLazyCreator, AttachesOnlyOnce)
{
    auto object = std::make_shared<JSONClass>();
    JSONNodePtr missing = object->Get("x");
    missing->SetAsInt(1);
    EXPECT_THROW(missing->SetAsInt(2), std::logic_error);
    EXPECT_EQ(object->ToString(), R"({"x":1})");
}

TEST(JsonNode, NullComparisonAndEquality)
{
    auto object = std::make_shared<JSONClass>();
    JSONNodePtr missing = object->Get("x");
    JSONNodePtr value = JSONNode::From(1);
    EXPECT_TRUE(JSONNode::IsNull(nullptr));
    EXPECT_TRUE(JSONNode::IsNull(missing));
    EXPECT_FALSE(JSONNode::IsNull(value));
    EXPECT_TRUE(JSONNode::AreEqual(missing, nullptr));
    EXPECT_TRUE(JSONNode::AreEqual(missing, object->Get("y")));
    EXPECT_FALSE(JSONNode::AreEqual(value, JSONNode::From(1)));
    EXPECT_TRUE(JSONNode::AreEqual(value, value));
    EXPECT_TRUE(missing->Equals(nullptr));
    EXPECT_FALSE(value->Equals(nullptr));
    EXPECT_EQ(JSONNode::ToText(value), "1");
    EXPECT_EQ(JSONNode::ToText(nullptr), std::nullopt);
}

TEST(JsonClass, KeysKeepInsertionOrderAndPosition)
{
    auto object = std::make_shared<JSONClass>();
    object->Add("e", JSONNode::From("act.bdu"));
    object->Add("cid", JSONNode::From(5));
    object->Add("bkk", JSONNode::From(12));
    object->Set("cid", JSONNode::From(6));
    EXPECT_EQ(object->ToString(), R"({"e":"act.bdu","cid":6,"bkk":12})");
    EXPECT_EQ(object->GetKeys(), (std::vector<std::string>{"e", "cid", "bkk"}));
    EXPECT_EQ(object->Get(2)->Value(), "12");
    EXPECT_EQ(object->Get(3), nullptr);
    object->Set(0, JSONNode::From("usr.png"));
    object->Set(7, JSONNode::From("ignored"));
    EXPECT_EQ(object->ToString(), R"({"e":"usr.png","cid":6,"bkk":12})");

    object->Set("", JSONNode::From(1));
    EXPECT_TRUE(object->ContainsKey("")) << "writing by key stores under exactly that key";
}

TEST(JsonClass, RemoveByKeyPositionAndNode)
{
    auto object = JSON::Parse(R"({"a":1,"b":2,"c":3,"d":4})")->AsObject();
    EXPECT_EQ(object->Remove("b")->Value(), "2");
    EXPECT_EQ(object->Remove("b"), nullptr);
    EXPECT_EQ(object->Remove(0)->Value(), "1");
    EXPECT_EQ(object->Remove(5), nullptr);
    JSONNodePtr d = object->Get("d");
    EXPECT_EQ(object->Remove(d), d);
    EXPECT_EQ(object->Remove(JSONNode::From(3)), nullptr) << "equality is identity";
    EXPECT_EQ(object->ToString(), R"({"c":3})");

    object->Set("n", nullptr);
    EXPECT_EQ(object->ToString(), R"({"c":3,"n":null})") << "a null member is written as null";
    EXPECT_EQ(object->Remove(JSONNodePtr()), nullptr);
    EXPECT_EQ(object->ToString(), R"({"c":3})") << "null matches the null member";

    auto array = JSON::Parse("[1,2]");
    JSONNodePtr first = array->Get(0);
    EXPECT_EQ(array->Remove(first), first);
    JSONNodePtr stranger = JSONNode::From(1);
    EXPECT_EQ(array->Remove(stranger), stranger);
    EXPECT_EQ(array->ToString(), "[2]");
    EXPECT_EQ(array->Remove(3), nullptr);
}

// Large objects switch to a hash index; random edits must agree with a plain list model.
TEST(JsonClass, LookupsAgreeWithAListModelThroughEdits)
{
    std::mt19937 random(7);
    auto object = std::make_shared<JSONClass>();
    std::vector<std::pair<std::string, int>> model;
    auto find = [&](const std::string& key)
    {
        for (size_t i = 0; i < model.size(); ++i)
        {
            if (model[i].first == key)
            {
                return static_cast<int>(i);
            }
        }
        return -1;
    };
    for (int step = 0; step < 4000; ++step)
    {
        const std::string key = std::string("k").append(std::to_string(random() % 60));
        const int op = static_cast<int>(random() % 10);
        if (op < 6)
        {
            object->Set(key, JSONNode::From(step));
            const int at = find(key);
            if (at >= 0)
            {
                model[static_cast<size_t>(at)].second = step;
            }
            else
            {
                model.emplace_back(key, step);
            }
        }
        else if (op < 8)
        {
            JSONNodePtr removed = object->Remove(key);
            const int at = find(key);
            ASSERT_EQ(removed != nullptr, at >= 0);
            if (at >= 0)
            {
                model.erase(model.begin() + at);
            }
        }
        else if (!model.empty())
        {
            const int at = static_cast<int>(random() % model.size());
            object->Remove(at);
            model.erase(model.begin() + at);
        }
        ASSERT_EQ(object->Count(), static_cast<int>(model.size()));
        for (int probe = 0; probe < 60; probe += 7)
        {
            const std::string probeKey = std::string("k").append(std::to_string(probe));
            const int at = find(probeKey);
            ASSERT_EQ(object->ContainsKey(probeKey), at >= 0) << step;
            if (at >= 0)
            {
                ASSERT_EQ(object->Get(probeKey)->AsInt(), model[static_cast<size_t>(at)].second);
                ASSERT_EQ(object->Get(at)->AsInt(), model[static_cast<size_t>(at)].second);
            }
        }
    }
}

TEST(JsonClass, SortedStringOrdersOnlyTheTopLevelKeys)
{
    auto first = JSON::Parse(R"({"e":"act.bdu","cid":5,"bkk":12,"n":{"z":1,"a":2}})")->AsObject();
    auto second = JSON::Parse(R"({"n":{"z":1,"a":2},"bkk":12,"e":"act.bdu","cid":5})")->AsObject();
    EXPECT_EQ(first->ToSortedString(), R"({"bkk":12,"cid":5,"e":"act.bdu","n":{"z":1,"a":2}})");
    EXPECT_EQ(first->ToSortedString(), second->ToSortedString());
    EXPECT_NE(first->ToString(), second->ToString());

    auto cased = JSON::Parse(R"({"b":1,"B":2,"a":3,"A":4})")->AsObject();
    EXPECT_EQ(cased->ToSortedString(), R"({"a":3,"A":4,"b":1,"B":2})");
    EXPECT_EQ(std::make_shared<JSONClass>()->ToSortedString(), "{}");
}

TEST(JsonNode, DeepTreesBuiltInCodeAreWrittenAndReleasedWithoutRecursion)
{
    TestSupport::LogCapture capture;
    auto root = std::make_shared<JSONArray>();
    JSONNodePtr tip = root;
    for (int i = 0; i < 100000; ++i)
    {
        auto next = (i % 2 == 0) ? JSONNodePtr(std::make_shared<JSONClass>())
                                 : JSONNodePtr(std::make_shared<JSONArray>());
        tip->Add("k", next);
        tip = next;
    }
    tip = nullptr;
    const std::string text = root->ToString();
    EXPECT_LT(text.size(), 4000u);
    EXPECT_NE(text.find("null"), std::string::npos);
    EXPECT_TRUE(capture.Contains(Engine::LogType::Error, "nesting deeper than 512"));
    root = nullptr;  // must not overflow the stack
}

// Messages are parsed on a network thread and dropped on the main thread; node memory moves
// between the threads' caches, and a finished thread hands its cache back.
TEST(JsonNode, NodesParsedOnOneThreadAreReleasedOnAnother)
{
    const std::string message = R"({"e":"wld.upd","lcs":[{"x":1,"y":2,"nm":"a"},{"x":3,"y":4,"nm":"b"}]})";
    for (int round = 0; round < 3; ++round)
    {
        std::vector<JSONNodePtr> received;
        std::thread network(
            [&]
            {
                for (int i = 0; i < 3000; ++i)
                {
                    received.push_back(JSON::Parse(message));
                }
            });
        network.join();
        ASSERT_EQ(received.size(), 3000u);
        for (const JSONNodePtr& root : received)
        {
            ASSERT_EQ(root->ToString(), message);
        }
        received.clear();
        // The main thread reuses what it was handed.
        for (int i = 0; i < 3000; ++i)
        {
            received.push_back(JSON::Parse(message));
        }
        EXPECT_EQ(received.back()->Get("lcs")->Get(1)->Get("nm")->Value(), "b");
    }
}

TEST(JsonNode, SharedSubtreesSurviveTheirParent)
{
    JSONNodePtr inner;
    {
        auto root = JSON::Parse(R"({"a":{"b":[1,{"c":2}]}})");
        inner = root->Get("a")->Get("b");
    }
    EXPECT_EQ(inner->ToString(), R"([1,{"c":2}])");
}
}  // namespace
