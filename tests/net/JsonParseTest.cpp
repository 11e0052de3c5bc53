#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "net/JSON.h"
#include "net/JSONArray.h"
#include "net/JSONClass.h"
#include "net/JSONData.h"
#include "net/json/JSONParser.h"
#include "support/LogCapture.h"

using namespace SimpleJson;
using Engine::LogType;

namespace
{
std::string Written(const JSONNodePtr& node)
{
    return node ? node->ToString() : "<null>";
}

struct ParseCase
{
    const char* name;
    std::string source;
    std::string written;
};

class JsonParseLeniency : public testing::TestWithParam<ParseCase>
{
};

TEST_P(JsonParseLeniency, ParsesAndWritesBack)
{
    TestSupport::LogCapture capture;
    const ParseCase& c = GetParam();
    EXPECT_EQ(Written(JSON::Parse(c.source)), c.written);
    EXPECT_FALSE(capture.HasErrors());
}

INSTANTIATE_TEST_SUITE_P(
    Table, JsonParseLeniency,
    testing::Values(
        ParseCase{"EmptyArray", "[]", "[]"}, ParseCase{"EmptyObject", "{}", "{}"},
        ParseCase{"EmptySource", "", "<null>"}, ParseCase{"BlankSource", " \t\r\n ", "<null>"},
        ParseCase{"EmptyElementsIgnored", "[1,,2,]", "[1,2]"}, ParseCase{"NameWithoutValue", "{'a':}", "{}"},
        ParseCase{"BracketKindsNotMatched", "[1}", "[1]"},
        ParseCase{"SecondDocumentIgnored", R"({"a":1}{"b":2})", R"({"a":1})"},
        ParseCase{"TrailingUnclosedIgnored", R"({"a":1}[2,)", R"({"a":1})"},
        ParseCase{"Apostrophes", "{'a':'b'}", R"({"a":"b"})"},
        ParseCase{"ApostropheInsideDoubleQuotes", R"(["it's"])", R"(["it's"])"},
        ParseCase{"DoubleQuoteInsideApostrophes", R"(['say "hi"'])", R"(["say \"hi\""])"},
        ParseCase{"LineBreaksDroppedInQuotes", "[\"a\nb\r\nc\"]", R"(["abc"])"},
        ParseCase{"TabAndSpaceKeptInQuotes", "[\"a\t b\"]", R"(["a\t b"])"},
        ParseCase{"BlanksDroppedOutside", "{ \"a\" :\t[ 1 , 2 ] }", R"({"a":[1,2]})"},
        ParseCase{"UnquotedKeyAndValue", "{a:b, c d : 1.50}", R"({"a":b,"cd":1.50})"},
        ParseCase{"BareLiteralsStayBare", "[true,false,null,-0.0,1e3]", "[true,false,null,-0.0,1e3]"},
        ParseCase{"QuotedPartsJoin", R"(["a" "b"])", R"(["ab"])"},
        ParseCase{"EscapesInQuotes", R"(["\b\f\n\r\t\\\"\/\q"])", R"(["\b\f\n\r\t\\\"/q"])"},
        ParseCase{"EscapedLineFeedKept", "[\"a\\\nb\"]", R"(["a\nb"])"},
        ParseCase{"BackslashOutsideDropsNextCharacter", "[1\\x2]", "[12]"},
        ParseCase{"UnicodeEscape", R"(["\u00e9\u0041"])",
                  "[\"\xC3\xA9"
                  "A\"]"},
        ParseCase{"SurrogatePairEscape", R"(["\ud83d\ude00"])", "[\"\xF0\x9F\x98\x80\"]"},
        ParseCase{"LoneSurrogateReplaced", R"(["\ud83dx"])", "[\"\xEF\xBF\xBDx\"]"},
        ParseCase{"RepeatedKeyKeepsFirstPosition", R"({"a":1,"b":2,"a":3})", R"({"a":3,"b":2})"},
        ParseCase{"NestedCollections", R"({"l":[{"x":[]},{}],"o":{"p":{}}})",
                  R"({"l":[{"x":[]},{}],"o":{"p":{}}})"},
        ParseCase{"TopLevelNumber", " 42 ", "42"}, ParseCase{"TopLevelQuoted", "'x'", R"("x")"},
        ParseCase{"TopLevelEmptyQuoted", "\"\"", R"("")"}, ParseCase{"FirstTopLevelScalarWins", "5,6", "5"},
        ParseCase{"NonAsciiKeptAsUtf8", "{\"\xD0\xB8\xD0\xBC\xD1\x8F\":\"\xE2\x82\xAC\"}",
                  "{\"\xD0\xB8\xD0\xBC\xD1\x8F\":\"\xE2\x82\xAC\"}"}),
    [](const testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

struct FailureCase
{
    const char* name;
    std::string source;
    std::string error;
};

class JsonParseFailure : public testing::TestWithParam<FailureCase>
{
};

TEST_P(JsonParseFailure, GivesNullAndLogsTheReason)
{
    const FailureCase& c = GetParam();
    {
        TestSupport::LogCapture capture;
        EXPECT_EQ(JSON::Parse(c.source), nullptr);
        EXPECT_TRUE(capture.Contains(LogType::Error, c.error)) << c.error;
    }
    {
        TestSupport::LogCapture capture;
        JSONNodePtr result = std::make_shared<JSONArray>();
        std::string error;
        EXPECT_FALSE(JSON::TryParse(c.source, result, error));
        EXPECT_EQ(result, nullptr);
        EXPECT_EQ(error, c.error);
        EXPECT_FALSE(capture.HasErrors()) << "TryParse leaves logging to its caller";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, JsonParseFailure,
    testing::Values(
        FailureCase{"LoneClosingBracket", "]", "JSON Parse: Too many closing brackets"},
        FailureCase{"ClosingBeforeAnything", "}{}", "JSON Parse: Too many closing brackets"},
        FailureCase{"EndsInsideQuotes", "{\"a\":\"b}", "JSON Parse: Quotation marks seems to be messed up."},
        FailureCase{"EndsOnEscape", "[\"a\\", "JSON Parse: Quotation marks seems to be messed up."},
        FailureCase{"ClosingAfterCompleteValue", "[1]]",
                    "JSON Parse: closing bracket after a complete value"},
        FailureCase{"NeverClosed", "[1,2", "JSON Parse: value never closed"},
        FailureCase{"NeverClosedObject", "{\"a\":{\"b\":1}", "JSON Parse: value never closed"},
        FailureCase{"UnicodeEscapeAtEnd", "\"\\u", "JSON Parse: \\u escape without four hexadecimal digits"},
        FailureCase{"UnicodeEscapeShort", "[\"\\u12\"]",
                    "JSON Parse: \\u escape without four hexadecimal digits"},
        FailureCase{"UnicodeEscapeNotHex", "[\"\\u00zz\"]",
                    "JSON Parse: \\u escape without four hexadecimal digits"},
        FailureCase{"OnlyPunctuation", ":", "JSON Parse: no value in the text"}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST(JsonParse, EmptyKeysGetUniqueIdentifiers)
{
    auto object = JSON::Parse("{1,2}")->AsObject();
    ASSERT_NE(object, nullptr);
    ASSERT_EQ(object->Count(), 2);
    const auto keys = object->GetKeys();
    EXPECT_NE(keys[0], keys[1]);
    for (const std::string& key : keys)
    {
        ASSERT_EQ(key.size(), 36u) << key;
        for (size_t i = 0; i < key.size(); ++i)
        {
            const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
            EXPECT_EQ(key[i] == '-', dash) << key;
        }
    }
    EXPECT_EQ(object->Get(0)->Value(), "1");
    EXPECT_EQ(object->Get(1)->Value(), "2");
}

TEST(JsonParse, ScalarsStayTextUntilRead)
{
    auto root = JSON::Parse(R"({"i":5,"s":"5","b":true,"n":null})");
    for (const char* key : {"i", "s", "b", "n"})
    {
        auto data = std::dynamic_pointer_cast<JSONData>(root->Get(key));
        ASSERT_NE(data, nullptr) << key;
        EXPECT_EQ(data->Type(), JSONData::DataType::String) << key;
    }
    EXPECT_FALSE(std::static_pointer_cast<JSONData>(root->Get("i"))->WithQuote());
    EXPECT_TRUE(std::static_pointer_cast<JSONData>(root->Get("s"))->WithQuote());
    EXPECT_EQ(root->Get("n")->Value(), "null");
    EXPECT_FALSE(JSONNode::IsNull(root->Get("n"))) << "a bare null is a value, not a missing member";
}

TEST(JsonParse, BytesAreCharactersOfTheirOwnCode)
{
    const std::vector<uint8_t> bytes = {'[', '"', 0xC3, 0xA9, '"', ']'};
    auto fromBytes = JSON::Parse(bytes);
    ASSERT_NE(fromBytes, nullptr);
    EXPECT_EQ(fromBytes->Get(0)->Value(), "\xC3\x83\xC2\xA9");  // U+00C3 U+00A9

    auto fromText = JSON::Parse(std::string_view("[\"\xC3\xA9\"]"));
    EXPECT_EQ(fromText->Get(0)->Value(), "\xC3\xA9");

    const std::string escaped = R"(["\u00e9"])";
    EXPECT_EQ(JSON::Parse(std::vector<uint8_t>(escaped.begin(), escaped.end()))->Get(0)->Value(), "\xC3\xA9");
    EXPECT_EQ(JSON::Parse(escaped)->Get(0)->Value(), "\xC3\xA9");
}

TEST(JsonParse, BytesParseLikeTextForAscii)
{
    const std::string text = R"({'e':'wld.upd', "l":[{"x":1,"y":2}], k : v})";
    const std::vector<uint8_t> bytes(text.begin(), text.end());
    EXPECT_EQ(Written(JSON::Parse(bytes)), Written(JSON::Parse(text)));
}

TEST(JsonParse, InvalidUtf8IsReplacedAndLogged)
{
    struct Case
    {
        std::string source;
        std::string value;
    };
    const std::vector<Case> cases = {
        {"[\"a\xFF"
         "b\"]",
         "a\xEF\xBF\xBD"
         "b"},
        {"[\"\xC3(\"]", "\xEF\xBF\xBD("},                                // lead byte without continuation
        {"[\"\xC0\xAF\"]", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // overlong form
        {"[\"\xED\xA0\x80\"]", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // encoded surrogate
        {"[\"\xE2\x82\"]", "\xEF\xBF\xBD"},                              // truncated sequence
        {"[x\x80y]", "x\xEF\xBF\xBDy"},                                  // outside quotes
    };
    for (const Case& c : cases)
    {
        TestSupport::LogCapture capture;
        auto root = JSON::Parse(c.source);
        ASSERT_NE(root, nullptr) << c.source;
        EXPECT_EQ(root->Get(0)->Value(), c.value) << c.source;
        EXPECT_TRUE(capture.Contains(LogType::Error, "invalid UTF-8")) << c.source;
    }
}

TEST(JsonParse, NulBytesAreOrdinaryCharacters)
{
    TestSupport::LogCapture capture;
    const char raw[] =
        "[\"a\0b\",1\0"
        "2,{\"\0\":3}]";
    const std::string source(raw, sizeof(raw) - 1);
    auto root = JSON::Parse(source);
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->Count(), 3);
    EXPECT_EQ(root->Get(0)->Value(), std::string("a\0b", 3));
    EXPECT_EQ(root->Get(1)->Value(), std::string("1\0"
                                                 "2",
                                                 3));
    EXPECT_TRUE(root->Get(2)->ContainsKey(std::string_view("\0", 1)));
    EXPECT_EQ(root->ToString(), source);
    EXPECT_FALSE(capture.HasErrors());
}

std::string Nested(int depth, char open, char close)
{
    return std::string(static_cast<size_t>(depth), open) + std::string(static_cast<size_t>(depth), close);
}

TEST(JsonParse, NestingUpToTheCapParses)
{
    auto root = JSON::Parse(Nested(JSON::MaxDepth, '[', ']'));
    ASSERT_NE(root, nullptr);
    int depth = 1;
    for (JSONNodePtr node = root; node->Count() > 0; node = node->Get(0))
    {
        ++depth;
    }
    EXPECT_EQ(depth, JSON::MaxDepth);
    EXPECT_EQ(root->ToString(), Nested(JSON::MaxDepth, '[', ']'));

    std::string objects;
    for (int i = 0; i < JSON::MaxDepth; ++i)
    {
        objects += "{\"a\":";
    }
    objects += "1" + std::string(JSON::MaxDepth, '}');
    EXPECT_EQ(Written(JSON::Parse(objects)), objects);
}

TEST(JsonParse, NestingBeyondTheCapGivesNull)
{
    for (const std::string& source :
         {Nested(JSON::MaxDepth + 1, '[', ']'), std::string(100000, '['), std::string(100000, '{')})
    {
        TestSupport::LogCapture capture;
        EXPECT_EQ(JSON::Parse(source), nullptr);
        EXPECT_TRUE(capture.Contains(LogType::Error, "nesting deeper than 512"));
    }
}

TEST(JsonParse, ManySiblingsAndDocumentsStayLinear)
{
    std::string wide = "[";
    for (int i = 0; i < 50000; ++i)
    {
        wide += "1,";
    }
    wide += "{}]";
    EXPECT_EQ(JSON::Parse(wide)->Count(), 50001);

    std::string keys = "{";
    for (int i = 0; i < 20000; ++i)
    {
        keys += "\"k" + std::to_string(i % 5000) + "\":" + std::to_string(i) + ",";
    }
    keys += "}";
    auto object = JSON::Parse(keys);
    ASSERT_EQ(object->Count(), 5000);
    EXPECT_EQ(object->Get("k4999")->Value(), "19999");
    EXPECT_EQ(object->Get(0)->Value(), "15000");
}
}  // namespace

namespace
{
// The parser skips the duplicate-key search for a member whose key bit is new to its object:
// the keys of the frequent small messages must not share one.
TEST(JsonParser, KeysOfFrequentMessagesHaveTheirOwnBits)
{
    const std::vector<std::vector<std::string>> objects = {
        {"e", "cid", "bkk"},
        {"e", "cid", "ok", "st"},
        {"e", "eid", "msg"},
        {"x", "y", "t", "lvl", "uid", "nm", "aid", "an", "pw", "hp", "sh", "skn", "ts"},
    };
    for (const auto& keys : objects)
    {
        uint64_t seen = 0;
        for (const std::string& key : keys)
        {
            const uint64_t bit = JSONParser::KeyBit(key);
            EXPECT_EQ(bit & (bit - 1), 0u);
            EXPECT_EQ(seen & bit, 0u) << key;
            seen |= bit;
        }
    }
}
}  // namespace

namespace
{
// Runs of ordinary characters are scanned in blocks: a special character ends a run at every
// offset, inside and outside quotes.
TEST(JsonParser, RunsEndAtEveryOffset)
{
    for (size_t length = 0; length < 40; ++length)
    {
        const std::string run(length, 'a');
        SCOPED_TRACE(length);
        for (const std::string& end :
             {std::string("\\\""), std::string("\n"), std::string("'"), std::string("\xC3\xA9")})
        {
            const std::string text = "{\"k" + run + "\":\"" + run + end + "b\"}";
            JSONNodePtr root = JSON::Parse(text);
            ASSERT_NE(root, nullptr);
            ASSERT_EQ(root->Count(), 1);
            const std::string value = root->Get("k" + run)->Value();
            if (end == "\\\"")
            {
                EXPECT_EQ(value, run + "\"b");
            }
            else if (end == "\n")
            {
                EXPECT_EQ(value, run + "b");
            }
            else
            {
                EXPECT_EQ(value, run + end + "b");
            }
        }
        for (char end : {',', '}', ']', ' ', '\t'})
        {
            const bool closes = end == '}' || end == ']';
            const std::string text = "[" + run + "1" + std::string(1, end) + (closes ? "" : "2]");
            JSONNodePtr root = JSON::Parse(text);
            ASSERT_NE(root, nullptr) << text;
            const std::string expected = end == ' ' || end == '\t' ? run + "12" : run + "1";
            EXPECT_EQ(root->Get(0)->Value(), expected) << text;
        }
    }
}
}  // namespace
