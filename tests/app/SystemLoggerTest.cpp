/*
 * Checks how log entries travel from the engine log and from the logger's own operations into one
 * shared list, and from there into a file. The list is reached through static functions, so the
 * fixture builds a driver, a context and a logger for each test and reads the entries back as a
 * copy. The fake clock fixes the time stamps and the file name, and the context counts calls to
 * its exception hook. The logger's own operations need ThreadHelper::Init first, while engine log
 * entries are recorded from worker threads too.
 */
#include "app/SystemLogger.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

#include "app/ISystemLoggerContext.h"
#include "app/Logger.h"
#include "app/ThreadHelper.h"
#include "platform/engine/Log.h"
#include "support/FrameDriver.h"

using namespace std::chrono_literals;

namespace
{
// Tests change the level while the logger is alive, and the next call has to obey the new value.
class TestContext : public ISystemLoggerContext
{
public:
    // The leading :: is needed because the method LogLevel hides the type of the same name inside
    // this class.
    TestContext(::LogLevel level, std::string dataPath) : level(level), dataPath(std::move(dataPath)) {}
    ::LogLevel LogLevel() const override { return level; }
    std::string PersistentDataPath() const override { return dataPath; }
    void HandleException() override { ++exceptions; }

    ::LogLevel level;
    std::string dataPath;
    // Atomic, so that a call arriving on a worker thread would be counted without a data race.
    std::atomic<int> exceptions{0};
};

// Reads in binary so that line breaks reach the comparison unchanged. A file that cannot be opened
// gives an empty string.
std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Repeat(const std::string& piece, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += piece;
    return text;
}

class SystemLoggerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // 7 March 2024, 09:05:01 local time.
        driver.Clock().SetUtcNow(std::chrono::sys_days{std::chrono::year{2024} / 3 / 7} + 8h + 5min + 1s);
        // The clock is set in UTC: 08:05:01 plus this hour gives the local 09:05:01 seen in the
        // stamps and the file name.
        driver.Clock().SetUtcOffset(1h);
        // Has to run on the test's own thread, which then counts as the main thread.
        ThreadHelper::Init();
        context = std::make_shared<TestContext>(::LogLevel::Verbose, driver.DataPath().string());
        logger = SystemLogger::CreateSystemLogger(context);
    }

    std::vector<SystemLogger::LogItem> Logs() { return SystemLogger::Logs(); }

    // Members are destroyed in reverse order, so the driver goes last, after the references to the
    // logger and the context.
    TestSupport::FrameDriver driver;
    std::shared_ptr<TestContext> context;
    std::shared_ptr<SystemLogger> logger;
};

// The three dots come on top of the 500 units. 498 letters and the pair make exactly 500 units and
// stay whole; 499 letters and the pair make 501, and a cut at 500 would leave half a character.
TEST_F(SystemLoggerTest, CutsMessagesAtFiveHundredUtf16Units)
{
    const std::string pair = "\xF0\x9F\x98\x80";  // U+1F600: two units, four bytes
    const struct
    {
        std::string message;
        std::string kept;
    } cases[] = {
        {Repeat("a", 500), Repeat("a", 500)},
        {Repeat("a", 501), Repeat("a", 500) + "..."},
        // Two bytes each, one unit each: counted by units, not bytes.
        {Repeat("\xC3\xA9", 500), Repeat("\xC3\xA9", 500)},
        {Repeat("\xC3\xA9", 501), Repeat("\xC3\xA9", 500) + "..."},
        {Repeat("a", 498) + pair, Repeat("a", 498) + pair},
        // The pair would straddle the cut: it goes whole.
        {Repeat("a", 499) + pair, Repeat("a", 499) + "..."},
    };
    for (const auto& c : cases)
    {
        Engine::Log::Message(c.message);
        ASSERT_FALSE(Logs().empty());
        EXPECT_EQ(Logs().back().Message, c.kept) << c.message.size() << " bytes";
    }
}

TEST_F(SystemLoggerTest, KeepsTheNewestEntriesUpToTheLimit)
{
    // Writes m0 to m500, which is 501 entries for 500 places, so m0 alone falls out.
    for (int i = 0; i < 501; ++i)
        Engine::Log::Message("m" + std::to_string(i));
    auto logs = Logs();
    ASSERT_EQ(logs.size(), 500u);
    EXPECT_EQ(logs.front().Message, "m1");
    EXPECT_EQ(logs.back().Message, "m500");

    logger->MaxRecords = 3;
    // The lowered limit takes effect with this entry: of m1 to m500 and last, the newest three are
    // m499, m500 and last.
    Engine::Log::Message("last");
    logs = Logs();
    ASSERT_EQ(logs.size(), 3u);
    EXPECT_EQ(logs.front().Message, "m499");
}

TEST_F(SystemLoggerTest, LevelsAdmitOnlyTheirOperations)
{
    context->level = ::LogLevel::Error;
    logger->LogWarning("warned");
    logger->LogInfo("told");
    EXPECT_TRUE(Logs().empty());

    context->level = ::LogLevel::Debug;
    logger->LogDebug("debug {0}", 1);
    logger->LogVerbose("verbose");
    auto logs = Logs();
    // At level Debug the verbose call is dropped, which leaves the debug entry.
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0].Message, "[03/07/2024 09:05:01 0]: debug 1");
    EXPECT_EQ(logs[0].Type, Engine::LogType::Log);

    logger->LogWarning("w {0}");  // no arguments: taken as it is
    EXPECT_EQ(Logs().back().Message, "[WARNING][03/07/2024 09:05:01 0]: w {0}");
    EXPECT_EQ(Logs().back().Type, Engine::LogType::Warning);
    EXPECT_EQ(context->exceptions, 0);

    context->level = ::LogLevel::None;
    logger->LogException(std::make_exception_ptr(std::runtime_error("x")));
    // Level None shuts out even exceptions, so the count stays at the debug entry and the warning.
    EXPECT_EQ(Logs().size(), 2u);
}

TEST_F(SystemLoggerTest, ErrorsAndExceptionsReachTheContextOnTheMainThreadOnly)
{
    logger->LogError("broken {0}", "thing");
    ASSERT_EQ(Logs().size(), 1u);
    // LogError stores its entry with the type Exception, not Error, and calls the context's hook
    // as LogException does.
    EXPECT_EQ(Logs()[0].Type, Engine::LogType::Exception);
    EXPECT_NE(Logs()[0].Message.find("broken thing"), std::string::npos);
    EXPECT_EQ(context->exceptions, 1);

    logger->LogException(std::make_exception_ptr(std::runtime_error("boom")));
    EXPECT_EQ(Logs().back().Message, "std::runtime_error: boom");
    EXPECT_EQ(context->exceptions, 2);

    // From a worker: the engine log's entry is kept, but no dialog; the logger's own operations
    // drop the call.
    std::thread worker(
        [this]
        {
            Engine::Log::Exception("worker failed");
            logger->LogError("ignored");
            logger->LogInfo("ignored");
        });
    worker.join();
    EXPECT_EQ(Logs().back().Message, "worker failed");
    // Two entries from the main thread and the worker's engine log entry make three; the join
    // before this ensures the worker has finished writing.
    EXPECT_EQ(Logs().size(), 3u);
    EXPECT_EQ(context->exceptions, 2);
}

TEST(SystemLoggerWithoutHelper, LogsNothingThroughItsOwnOperations)
{
    TestSupport::FrameDriver driver;
    auto context = std::make_shared<TestContext>(::LogLevel::Verbose, driver.DataPath().string());
    // ThreadHelper::Init has not run here, so no thread counts as the main one and both calls
    // below are dropped, even at level Verbose.
    auto lone = SystemLogger::CreateSystemLogger(context);
    lone->LogInfo("no helper");
    lone->LogError("no helper");
    EXPECT_TRUE(SystemLogger::Logs().empty());
    EXPECT_EQ(context->exceptions, 0);
}

TEST_F(SystemLoggerTest, LinesMarkCommandsAndCarryStacksOfFailures)
{
    SystemLogger::LogItem item;
    item.Message = "m";
    item.Stack = "at f";
    item.Type = Engine::LogType::Warning;
    // A warning shows its stack on request, while an error shows it by default.
    EXPECT_EQ(item.ToString(), "<<m");
    EXPECT_EQ(item.ToString(true), "<<m\nat f");
    item.Type = Engine::LogType::Error;
    EXPECT_EQ(item.ToString(), "<<m\nat f");
    item.IsCommand = true;
    // For a command the prefix changes and the stack stays out even when asked for, although the
    // type is still Error.
    EXPECT_EQ(item.ToString(true), ">>m");
}

TEST_F(SystemLoggerTest, FileIsNamedFromTheLocalTimeOfCreation)
{
    const auto dir = driver.DataPath() / "logs";
    EXPECT_EQ(SystemLogger::LogDir(), dir.string());
    EXPECT_EQ(SystemLogger::LogFile(), (dir / "2024-03-07 09.05.01.log").string());
    EXPECT_EQ(Logger::Instance(), logger);
}

TEST_F(SystemLoggerTest, FlushAppendsOnlyEntriesNotYetWritten)
{
    Engine::Log::Error("first");
    logger->LogCommand("act.gch");
    SystemLogger::FlushToFile();
    EXPECT_FALSE(std::filesystem::exists(driver.DataPath() / "nothing"));
    Engine::Log::Warning("second");
    SystemLogger::FlushToFile();
    SystemLogger::FlushToFile();
    // The error's text is followed by a line break and its stack, which is empty here; that gives
    // the blank line. Written entries are marked, so three flushes still write each one once.
    EXPECT_EQ(ReadAll(SystemLogger::LogFile()), "<<first\n\n>>act.gch\n<<second\n");
    for (const auto& item : Logs())
        EXPECT_TRUE(item.IsFlushed);
}

TEST_F(SystemLoggerTest, FailedFlushEndsAndKeepsItsMarks)
{
    // A file where the folder should be.
    std::ofstream(driver.DataPath() / "logs") << "x";
    // The plain file now holds the name of the log folder, so the flush cannot open its log file
    // there.
    Engine::Log::Message("a");
    Engine::Log::Message("b");
    SystemLogger::FlushToFile();
    auto logs = Logs();
    ASSERT_GE(logs.size(), 3u);
    // The first entry is marked although its write failed, so a later flush skips it. The second
    // was not reached and stays pending. The failure itself becomes a new entry at the end.
    EXPECT_TRUE(logs[0].IsFlushed);
    EXPECT_FALSE(logs[1].IsFlushed);
    EXPECT_NE(logs.back().Message.find("log flush ended"), std::string::npos);
}

TEST_F(SystemLoggerTest, FlushRunsBesideWritersOnOtherThreads)
{
    // With so small a limit the list keeps dropping entries while the flushes go through it.
    logger->MaxRecords = 20;
    std::atomic<bool> stop{false};
    std::atomic<int> written{0};
    std::thread writer(
        [&]
        {
            while (!stop.load())
                Engine::Log::Message("line " + std::to_string(++written) + Repeat("x", 40));
        });
    // Goes on until both 500 flushes and 5000 messages are reached, so that the two threads
    // overlap for long enough.
    for (int flushes = 0; flushes < 500 || written.load() < 5000; ++flushes)
        SystemLogger::FlushToFile();
    stop = true;
    writer.join();
    SystemLogger::FlushToFile();
    std::ifstream in(SystemLogger::LogFile());
    std::string line;
    int lines = 0;
    while (std::getline(in, line))
    {
        ++lines;
        // A torn or mixed line would lack this prefix. The number of lines is not fixed, because
        // entries can leave the list before a flush gets to them.
        ASSERT_EQ(line.rfind("<<line ", 0), 0u) << line;
    }
    EXPECT_GT(lines, 0);
}

TEST_F(SystemLoggerTest, ASecondLoggerKeepsTheEntriesAndStopsTheFirst)
{
    Engine::Log::Message("kept");
    // Gives the second logger a file name of its own, with 09.05.03 in place of 09.05.01.
    driver.Clock().Advance(2);
    auto second = SystemLogger::CreateSystemLogger(context);
    Engine::Log::Message("once");
    auto logs = Logs();
    // If the first logger were still listening, once would be recorded twice and the count would
    // be three.
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_EQ(logs[1].Message, "once");
    EXPECT_EQ(SystemLogger::Instance(), second);
    EXPECT_NE(SystemLogger::LogFile().find("09.05.03.log"), std::string::npos);
}
}  // namespace
