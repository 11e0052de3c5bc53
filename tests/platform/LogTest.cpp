#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/LogCapture.h"

using Engine::Log;
using Engine::LogType;

TEST(Log, CallbackReceivesTypeAndMessage)
{
    TestSupport::LogCapture capture;
    Log::Warning("low disk");
    Log::Exception("boom");
    auto entries = capture.Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].type, LogType::Warning);
    EXPECT_EQ(entries[0].message, "low disk");
    EXPECT_EQ(entries[1].type, LogType::Exception);
    EXPECT_EQ(static_cast<int>(LogType::Exception), 4);
}

TEST(Log, CallbackThatLogsDoesNotRecurse)
{
    int calls = 0;
    auto handle = Log::AddCallback(
        [&](const std::string&, const std::string&, LogType)
        {
            ++calls;
            Log::Error("from inside");
        });
    Log::Message("outer");
    Log::RemoveCallback(handle);
    Log::Message("after removal");
    EXPECT_EQ(calls, 1);
}

TEST(Log, ACallbackThatThrowsDoesNotSilenceTheLog)
{
    TestSupport::LogCapture capture;
    int failures = 0;
    auto handle = Log::AddCallback(
        [&](const std::string& message, const std::string&, LogType)
        {
            if (message == "first")
            {
                ++failures;
                throw std::runtime_error("callback broke");
            }
        });
    EXPECT_NO_THROW(Log::Error("first"));
    Log::Error("second");
    Log::RemoveCallback(handle);
    Log::Error("third");
    EXPECT_EQ(failures, 1);
    std::vector<std::string> seen;
    for (const auto& entry : capture.Entries())
        seen.push_back(entry.message);
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "second", "third"}));
}

TEST(Log, ManyThreadsLogWhileCallbacksChange)
{
    TestSupport::LogCapture capture;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(
            []
            {
                for (int i = 0; i < 200; ++i)
                    Log::Message("x");
            });
    for (int i = 0; i < 50; ++i)
        Log::RemoveCallback(Log::AddCallback([](const std::string&, const std::string&, LogType) {}));
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(capture.Entries().size(), 800u);
}

TEST(Log, ParsesConsoleLevels)
{
    Engine::ConsoleLevel level{};
    EXPECT_TRUE(Log::ParseConsoleLevel("warning", level));
    EXPECT_EQ(level, Engine::ConsoleLevel::Warning);
    EXPECT_TRUE(Log::ParseConsoleLevel("none", level));
    EXPECT_EQ(level, Engine::ConsoleLevel::None);
    EXPECT_FALSE(Log::ParseConsoleLevel("loud", level));
}
