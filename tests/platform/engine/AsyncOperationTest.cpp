#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/AsyncOperation.h"

using namespace Engine;
using testing::ElementsAre;

namespace
{
TEST(AsyncOperation, ProgressAndCompletion)
{
    AsyncOperation operation;
    EXPECT_FALSE(operation.IsDone());
    EXPECT_FLOAT_EQ(operation.Progress(), 0);
    operation.SetProgress(0.4f);
    EXPECT_FLOAT_EQ(operation.Progress(), 0.4f);
    operation.SetProgress(7);
    EXPECT_FLOAT_EQ(operation.Progress(), 1);
    operation.SetProgress(-1);
    EXPECT_FLOAT_EQ(operation.Progress(), 0);
    operation.Complete();
    EXPECT_TRUE(operation.IsDone());
    EXPECT_FLOAT_EQ(operation.Progress(), 1);
    operation.SetProgress(0.5f);
    EXPECT_FLOAT_EQ(operation.Progress(), 1);
}

TEST(AsyncOperation, CallbacksRunOnceInOrder)
{
    AsyncOperation operation;
    std::vector<std::string> calls;
    operation.OnCompleted(
        [&](AsyncOperation& done)
        {
            calls.push_back(done.IsDone() ? "first" : "first early");
            done.OnCompleted([&](AsyncOperation&) { calls.push_back("added while completing"); });
        });
    operation.OnCompleted([&](AsyncOperation&) { calls.push_back("second"); });
    operation.OnCompleted(nullptr);
    operation.Complete();
    operation.Complete();
    operation.OnCompleted([&](AsyncOperation&) { calls.push_back("after"); });
    EXPECT_THAT(calls, ElementsAre("first", "added while completing", "second", "after"));
}
}  // namespace
