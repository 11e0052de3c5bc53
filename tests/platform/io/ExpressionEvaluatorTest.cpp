#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/io/ExpressionEvaluator.h"

using IO::Expression;
using IO::ExpressionError;
using IO::ExpressionParameter;
using Kind = IO::ExpressionValue::Kind;

namespace
{
TEST(ExpressionEvaluatorTest, TypingRule)
{
    struct Case
    {
        const char* text;
        std::vector<std::pair<std::string, ExpressionParameter>> parameters;
        Kind kind;
        double value;
    };
    const Case cases[] = {
        {"ChildCount * 2", {{"ChildCount", int32_t{3}}}, Kind::Int32, 6},
        {"8 / 2", {}, Kind::Int32, 4},
        {"7 / 2", {}, Kind::Single, 3.5},
        {"2.0 * 3", {}, Kind::Single, 6},
        {"ControlSize / 2", {{"ControlSize", 101.0f}}, Kind::Single, 50.5},
        {"ControlSize + 10", {{"ControlSize", 90.0f}}, Kind::Single, 100},
        {"ChildCount > 2 ? 100 : 50", {{"ChildCount", int32_t{1}}}, Kind::Int32, 50},
        {"Visible * 40 + Count", {{"Visible", true}, {"Count", int64_t{2}}}, Kind::Int32, 42},
        {"Height", {{"Height", 12.5}}, Kind::Double, 12.5},
        {"rint(_pi)", {}, Kind::Single, 3},
        {"3000000000", {}, Kind::Single, 3000000000.0},
        {"min(ContentSize, 500) + 1e1", {{"ContentSize", 30.0f}}, Kind::Single, 40},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        Expression e(c.text);
        for (const auto& [name, value] : c.parameters)
            e.SetParameter(name, value);
        const auto result = e.Evaluate();
        EXPECT_EQ(result.kind, c.kind);
        EXPECT_DOUBLE_EQ(result.value, c.value);
        if (c.kind == Kind::Int32)
        {
            EXPECT_EQ(result.int32, static_cast<int32_t>(c.value));
        }
        EXPECT_FLOAT_EQ(result.single, static_cast<float>(c.value));
    }
}

TEST(ExpressionEvaluatorTest, ErrorsAndParameters)
{
    EXPECT_THROW(Expression("ControlSize +"), ExpressionError);
    EXPECT_THROW(Expression("(1"), ExpressionError);
    Expression e("A + B");
    EXPECT_TRUE(e.Uses("A"));
    EXPECT_FALSE(e.Uses("ControlSize"));
    e.SetParameter("A", int32_t{1});
    EXPECT_THROW(e.Evaluate(), ExpressionError);
    e.SetParameter("B", int32_t{2});
    EXPECT_EQ(e.Evaluate().int32, 3);
    // A parameter keeps its value until set again.
    e.SetParameter("A", int32_t{10});
    EXPECT_EQ(e.Evaluate().int32, 12);
}

TEST(ExpressionEvaluatorTest, OneParseIsSharedAcrossThreads)
{
    IO::ExpressionEvaluator::ClearCache();
    std::vector<std::string> texts;
    for (int i = 0; i < 50; ++i)
        texts.push_back("ChildCount * " + std::to_string(i) + " + ControlSize");
    std::atomic<int> failures{0};
    std::thread worker(
        [&]
        {
            for (const auto& text : texts)
            {
                try
                {
                    IO::ExpressionEvaluator::Parse(text);
                }
                catch (...)
                {
                    ++failures;
                }
            }
        });
    // The main thread evaluates the same texts meanwhile, each with its own parameters.
    for (int i = 0; i < 50; ++i)
    {
        Expression e(texts[static_cast<size_t>(i)]);
        e.SetParameter("ChildCount", int32_t{2});
        e.SetParameter("ControlSize", 0.5f);
        EXPECT_FLOAT_EQ(e.Evaluate().single, static_cast<float>(2 * i) + 0.5f);
    }
    worker.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(IO::ExpressionEvaluator::CachedTexts(), 50u);
}
}  // namespace
