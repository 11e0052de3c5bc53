#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "net/JSON.h"
#include "net/JSONArray.h"
#include "net/JSONClass.h"
#include "net/JSONData.h"
#include "net/RequestBuilder.h"
#include "support/LogCapture.h"

using Engine::LogType;
using Server::RequestBuilder;
using SimpleJson::JSONArray;
using SimpleJson::JSONClass;
using SimpleJson::JSONData;
using SimpleJson::JSONNode;

namespace
{
struct OutputCase
{
    const char* name;
    std::function<std::shared_ptr<RequestBuilder>()> build;
    std::string expected;
};
}  // namespace

TEST(RequestBuilder, WritesTheCommandByteForByte)
{
    const std::vector<OutputCase> cases = {
        {"no parameters", [] { return RequestBuilder::Build("usr.png"); }, R"([{"e":"usr.png"}])"},
        {"insertion order",
         []
         {
             auto b = RequestBuilder::Build("act.bdu");
             b->AddParam("cid", 5).AddParam("bkk", 12);
             return b;
         },
         R"([{"e":"act.bdu","cid":5,"bkk":12}])"},
        {"same key twice keeps first position, last value",
         []
         {
             auto b = RequestBuilder::Build("x");
             b->AddParam("a", 1).AddParam("b", 2).AddParam("a", 3);
             return b;
         },
         R"([{"e":"x","a":3,"b":2}])"},
        {"bool over a text scalar",
         []
         {
             auto b = RequestBuilder::Build("x");
             b->AddParam("f", "0").AddParam("n", 1).AddParam("f", true);
             return b;
         },
         R"([{"e":"x","f":true,"n":1}])"},
        {"bool and double on new keys",
         []
         {
             auto b = RequestBuilder::Build("x");
             b->AddParam("t", true).AddParam("u", false).AddParam("d", 2.5);
             return b;
         },
         R"([{"e":"x","t":true,"u":false,"d":2.5}])"},
        {"double over an existing scalar keeps its place",
         []
         {
             auto b = RequestBuilder::Build("x");
             b->AddParam("d", "abc").AddParam("z", 0).AddParam("d", 1.5);
             return b;
         },
         R"([{"e":"x","d":1.5,"z":0}])"},
        {"bare versus quoted text",
         []
         {
             auto b = RequestBuilder::Build("x");
             b->AddParamWithoutQuotes("v", "1.5").AddParam("w", "1.5");
             return b;
         },
         R"([{"e":"x","v":1.5,"w":"1.5"}])"},
        {"wide integers",
         []
         {
             auto b = RequestBuilder::Build("x");
             b->AddParam("l", int64_t{1} << 40)
                 .AddParam("n", int32_t{-7})
                 .AddParam("u", std::numeric_limits<uint64_t>::max())
                 .AddParam("ui", std::numeric_limits<uint32_t>::max());
             return b;
         },
         R"([{"e":"x","l":1099511627776,"n":-7,"u":18446744073709551615,"ui":4294967295}])"},
        {"nodes stored unchanged",
         []
         {
             auto array = std::make_shared<JSONArray>();
             array->Add(JSONNode::From(1));
             array->Add(JSONNode::From("a"));
             auto object = std::make_shared<JSONClass>();
             object->Set("k", JSONNode::From(true));
             auto b = RequestBuilder::Build("x");
             b->AddParam("arr", array)
                 .AddParam("obj", object)
                 .AddParam("raw", std::make_shared<JSONData>("7", false));
             return b;
         },
         R"([{"e":"x","arr":[1,"a"],"obj":{"k":true},"raw":7}])"},
        {"text is escaped",
         []
         {
             auto b = RequestBuilder::Build("x");
             b->AddParam("t", std::string("a\"b\\c\nd"));
             return b;
         },
         R"([{"e":"x","t":"a\"b\\c\nd"}])"},
        {"non-ASCII text is written as is",
         []
         {
             auto b = RequestBuilder::Build("act.nam");
             b->AddParam("n", "Жук é");
             return b;
         },
         R"([{"e":"act.nam","n":"Жук é"}])"},
    };
    for (const auto& testCase : cases)
        EXPECT_EQ(testCase.build()->ToString(), testCase.expected) << testCase.name;
}

TEST(RequestBuilder, SortedTextIgnoresInsertionOrder)
{
    auto first = RequestBuilder::Build("act.bdu");
    first->AddParam("cid", 5).AddParam("bkk", 12);
    auto second = RequestBuilder::Build("act.bdu");
    second->AddParam("bkk", 12).AddParam("cid", 5);

    EXPECT_EQ(first->ToSortedString(), R"([{"bkk":12,"cid":5,"e":"act.bdu"}])");
    EXPECT_NE(first->ToString(), second->ToString());
    EXPECT_EQ(first->ToSortedString(), second->ToSortedString());
}

TEST(RequestBuilder, BuildSetsCommandAndDefaults)
{
    auto builder = RequestBuilder::Build("act.bdu", "bld.upd");
    EXPECT_EQ(builder->Command, "act.bdu");
    EXPECT_EQ(builder->WaitCommand, "bld.upd");
    EXPECT_FALSE(builder->SingleInstance);
    EXPECT_EQ(builder->Socket, nullptr);
    EXPECT_FALSE(builder->PluginID.has_value());

    auto plain = RequestBuilder::Build("usr.png");
    EXPECT_TRUE(plain->WaitCommand.empty());
}

TEST(RequestBuilder, SettersChainOnTheSameBuilder)
{
    auto builder = RequestBuilder::Build("x");
    RequestBuilder& chained =
        builder->SetSingleInstance(true).SetPluginID(static_cast<HSServer::PluginID>(6)).AddParam("a", 1);
    EXPECT_EQ(&chained, builder.get());
    EXPECT_TRUE(builder->SingleInstance);
    ASSERT_TRUE(builder->PluginID.has_value());
    EXPECT_EQ(static_cast<int>(*builder->PluginID), 6);
    builder->SetPluginID(std::nullopt);
    EXPECT_FALSE(builder->PluginID.has_value());
}

TEST(RequestBuilder, BuildFromJsonTakesThePreparedObject)
{
    auto object = std::make_shared<JSONClass>();
    object->Set("e", JSONNode::From("scl.atn"));
    object->Set("v", JSONNode::From(1));
    object->Set("rh", JSONNode::From(uint32_t{4000000000u}));

    auto builder = RequestBuilder::BuildFromJSON(object);
    ASSERT_NE(builder, nullptr);
    EXPECT_EQ(builder->Command, "scl.atn");
    EXPECT_TRUE(builder->WaitCommand.empty());
    EXPECT_EQ(builder->json, object);
    EXPECT_EQ(builder->ToString(), R"([{"e":"scl.atn","v":1,"rh":4000000000}])");

    EXPECT_EQ(RequestBuilder::BuildFromJSON(object, "scl.atn")->WaitCommand, "scl.atn");
}

TEST(RequestBuilder, BuildFromJsonRejectsObjectsWithoutCommand)
{
    TestSupport::LogCapture capture;
    auto object = std::make_shared<JSONClass>();
    object->Set("v", JSONNode::From(1));
    EXPECT_EQ(RequestBuilder::BuildFromJSON(object), nullptr);
    EXPECT_TRUE(capture.Contains(LogType::Error, "not contains command(\"e\")"));
    EXPECT_EQ(object->ToString(), R"({"v":1})");

    capture.Clear();
    EXPECT_EQ(RequestBuilder::BuildFromJSON(nullptr), nullptr);
    EXPECT_TRUE(capture.Contains(LogType::Error, "json"));
}

TEST(RequestBuilder, NumericParamsAreWrittenBare)
{
    TestSupport::LogCapture capture;
    for (const char* text : {"12", "1.5", "007", "0", ".5"})
    {
        auto builder = RequestBuilder::Build("x");
        builder->AddParamAsNumeric("v", text);
        EXPECT_EQ(builder->ToString(), std::string(R"([{"e":"x","v":)") + text + "}]") << text;
    }
    EXPECT_FALSE(capture.HasErrors());
}

TEST(RequestBuilder, NonNumericParamsAreQuotedAndLogged)
{
    const std::vector<std::string> rejected = {
        R"(1,"adm":true)", "1}],[{\"e\":\"act.del\"", "", "-1", "1.2.3", "1e5", "abc", " 1", "1 ", "\xD9\xA3",
    };
    for (const auto& text : rejected)
    {
        TestSupport::LogCapture capture;
        auto builder = RequestBuilder::Build("x");
        builder->AddParamAsNumeric("v", text);

        auto parsed = SimpleJson::JSON::Parse(builder->ToString());
        ASSERT_NE(parsed, nullptr) << text;
        ASSERT_EQ(parsed->Count(), 1) << text;
        auto object = parsed->Get(0);
        EXPECT_EQ(object->GetKeys(), (std::vector<std::string>{"e", "v"})) << text;
        EXPECT_EQ(object->Get("v")->Value(), text);
        auto written = std::dynamic_pointer_cast<JSONData>(builder->json->Get("v"));
        ASSERT_NE(written, nullptr);
        EXPECT_TRUE(written->WithQuote()) << text;
        EXPECT_TRUE(capture.Contains(LogType::Error, "Parameter value '" + text + "' is not numeric"))
            << text;
    }
}
