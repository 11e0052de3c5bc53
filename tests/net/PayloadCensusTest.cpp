#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "net/JSON.h"
#include "net/JSONArray.h"
#include "net/JSONClass.h"
#include "net/PayloadCensus.h"

namespace
{
using Server::PayloadCensus;

// The nodes a parsed document holds.
std::size_t Nodes(const SimpleJson::JSONNodePtr& node)
{
    if (!node)
        return 0;
    std::size_t count = 1;
    if (node->IsArray())
    {
        for (const auto& item : static_cast<const SimpleJson::JSONArray&>(*node).Items())
            count += Nodes(item);
    }
    else if (node->IsObject())
    {
        for (const auto& [key, item] : static_cast<const SimpleJson::JSONClass&>(*node))
            count += Nodes(item);
    }
    return count;
}

struct CensusCase
{
    const char* text;
    std::size_t messages;
    std::size_t values;
};

TEST(PayloadCensus, CountsMessagesAndValuesAsTheParserReadsThem)
{
    const std::vector<CensusCase> cases = {
        {R"([{"e":"a.b"},{"v":1},{"e":""}])", 3, 7},
        {R"({"e":"a.b","v":1})", 1, 3},
        {R"([[{"e":"a.b"}]])", 0, 4},
        {R"([])", 0, 1},
        {R"([{"e":"a.b"},7,"x",{"e":"c.d"}])", 2, 7},
        {R"([{'e':'a,b'},{"e":"it's"}])", 2, 5},
        {R"([{"e":"a\"],[{b"}])", 1, 3},
        {R"([1,,2])", 0, 3},
        {R"([{"e":"a.b"}] [{"e":"ignored"}])", 1, 3},
        {R"([{"e":"a.b","o":[{},{},{}]}])", 1, 7},
        {"5", 0, 1},
        {"", 0, 0},
    };
    for (const CensusCase& test : cases)
    {
        SCOPED_TRACE(test.text);
        const PayloadCensus census = PayloadCensus::Of(test.text);
        EXPECT_EQ(census.Messages, test.messages);
        EXPECT_EQ(census.Values, test.values);
        // Never fewer values than the parsed document holds nodes.
        EXPECT_GE(census.Values, Nodes(SimpleJson::JSON::Parse(std::string_view(test.text))));
    }
}

TEST(PayloadCensus, StopsOnceALimitIsPassed)
{
    std::string text = "[";
    for (int i = 0; i < 1000; ++i)
        text += R"({"e":"a.b"},)";
    text += "{}]";
    const PayloadCensus census = PayloadCensus::Of(text, 10, SIZE_MAX);
    EXPECT_EQ(census.Messages, 11u);
    EXPECT_EQ(PayloadCensus::Of(text).Messages, 1001u);
}
}  // namespace
