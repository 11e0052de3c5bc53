#include <cstdlib>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/StaticState.h"
#include "platform/engine/Log.h"

namespace
{
// Every test starts from a clean static state.
class ResetStaticState : public testing::EmptyTestEventListener
{
    void OnTestStart(const testing::TestInfo&) override { StaticState::ResetAll(); }
};
}  // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleMock(&argc, argv);
    // Expected errors would flood the output; NORVEKS_TEST_LOG=info shows them.
    Engine::ConsoleLevel level = Engine::ConsoleLevel::None;
    if (const char* env = std::getenv("NORVEKS_TEST_LOG"))
        Engine::Log::ParseConsoleLevel(env, level);
    Engine::Log::SetConsoleLevel(level);
    testing::UnitTest::GetInstance()->listeners().Append(new ResetStaticState);
    return RUN_ALL_TESTS();
}
