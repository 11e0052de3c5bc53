/*
 * Checks the helper that links background jobs to the main thread. Jobs run on workers, and their
 * results and failures surface on the main thread while the driver runs frames, so the tests first
 * let a job end and then advance the frames. ThreadHelper::Init creates the helper object in the
 * world and has to come before main thread checks and failure reports. Thread names are checked
 * both as the system stores them and as the helper keeps them.
 */
#include "app/ThreadHelper.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/engine/World.h"
#include "support/FrameDriver.h"
#include "support/LogCapture.h"

namespace
{
class ThreadHelperTest : public ::testing::Test
{
protected:
    TestSupport::FrameDriver driver;
    // Declared after the driver, so the capture is destroyed while the driver still exists.
    TestSupport::LogCapture log;
};

// Asks the question on a new thread. The join comes before the answer is read, so a plain bool is
// enough.
bool OnWorker(const std::function<bool()>& question)
{
    bool answer = false;
    std::thread([&] { answer = question(); }).join();
    return answer;
}

TEST_F(ThreadHelperTest, KnowsTheMainThreadOnceCreated)
{
    // Before Init not even the main thread is recognised as such.
    EXPECT_FALSE(ThreadHelper::IsMainThread());
    ThreadHelper::Init();
    ThreadHelper::Init();
    // The second Init finds the helper already there and adds no other.
    EXPECT_EQ(Engine::World::FindObjectsOfType<ThreadHelper>().size(), 1u);
    ASSERT_NE(Engine::World::Find("ThreadHelper"), nullptr);
    EXPECT_TRUE(ThreadHelper::IsMainThread());
    EXPECT_FALSE(OnWorker([] { return ThreadHelper::IsMainThread(); }));
}

TEST_F(ThreadHelperTest, AFailedJobIsReportedOnTheMainThreadWithinHalfASecond)
{
    ThreadHelper::Init();
    auto job = ThreadHelper::CreateJob(
        ThreadObject::Function([]() -> std::any { throw std::runtime_error("no dictionary"); }));
    // After Join the error can be read from the job at once; the log entry still needs frames to
    // pass.
    job->Join();
    EXPECT_TRUE(job->IsDone());
    EXPECT_FALSE(job->Result().has_value());
    EXPECT_EQ(job->Error(), "std::runtime_error: no dictionary");

    // Half a second for the helper to report, with a little to spare.
    driver.RunFor(0.55);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "Thread problem:\nstd::runtime_error: no dictionary"));
}

TEST_F(ThreadHelperTest, AJobThatFailedBeforeTheHelperExistedIsNotReported)
{
    ThreadObject early(ThreadObject::Action([] { throw std::logic_error("early"); }));
    // The job has to fail before Init is called; without this join it might fail afterwards and be
    // reported.
    early.Join();
    EXPECT_EQ(early.Error(), "std::logic_error: early");
    ThreadHelper::Init();
    // Twice the half second in which a failure would be reported, so the missing entry is not just
    // a late one.
    driver.RunFor(1.0);
    EXPECT_FALSE(log.Contains(Engine::LogType::Error, "Thread problem"));
}

TEST_F(ThreadHelperTest, ResultsArriveOnTheMainThreadAfterTheJobEnds)
{
    std::atomic<bool> release{false};
    std::thread::id deliveredOn;
    std::any delivered;
    int calls = 0;
    ThreadHelper::WaitJob(ThreadObject::Function(
                              [&release]
                              {
                                  // Keeps the job unfinished until the test lets it go, so the
                                  // frames run before that can prove that nothing is delivered
                                  // early.
                                  while (!release.load())
                                      std::this_thread::yield();
                                  return std::any(7);
                              }),
                          [&](std::any result)
                          {
                              ++calls;
                              deliveredOn = std::this_thread::get_id();
                              delivered = std::move(result);
                          });
    driver.RunFrames(3);
    EXPECT_EQ(calls, 0);
    release = true;
    ASSERT_TRUE(driver.RunUntil([&] { return calls > 0; }, 100000));
    // Further frames after the delivery would expose a callback that is called again.
    driver.RunFrames(2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(deliveredOn, std::this_thread::get_id());
    EXPECT_EQ(std::any_cast<int>(delivered), 7);
}

TEST_F(ThreadHelperTest, AFailedJobStillCallsDoneWithNoResult)
{
    bool doneCalled = false;
    // Starts with a value, so that finding it empty proves the callback ran and passed no result.
    std::any result = 1;
    ThreadHelper::WaitJob(ThreadObject::Action([] { throw std::runtime_error("x"); }),
                          [&] { doneCalled = true; });
    ThreadHelper::WaitJob(ThreadObject::Function([]() -> std::any { throw std::runtime_error("y"); }),
                          [&](std::any value) { result = std::move(value); });
    ASSERT_TRUE(driver.RunUntil([&] { return doneCalled && !result.has_value(); }, 100000));
}

TEST_F(ThreadHelperTest, LongThreadNamesAreShortenedForTheSystemOnly)
{
    const std::string full = "clientanalytics-events-sender";
    std::string system;
    std::string kept;
    // Runs on a thread of its own so that the test's thread keeps its name.
    std::thread(
        [&]
        {
            ThreadHelper::SetCurrentThreadName(full);
            // Linux limits a thread name to 16 bytes with the closing zero, so 15 letters remain:
            // exactly clientanalytics.
            char name[16] = {};
            pthread_getname_np(pthread_self(), name, sizeof name);
            system = name;
            kept = ThreadHelper::CurrentThreadName();
        })
        .join();
    EXPECT_EQ(system, "clientanalytics");
    EXPECT_EQ(kept, full);
    // Never in the middle of a character: "é" is two bytes, the 15th and 16th.
    EXPECT_EQ(ThreadHelper::SystemThreadName("abcdefghijklmn\xC3\xA9"), "abcdefghijklmn");
}

TEST_F(ThreadHelperTest, PoolWorkersCarryAName)
{
    auto job = ThreadHelper::CreateJob(
        ThreadObject::Function([] { return std::any(ThreadHelper::CurrentThreadName()); }));
    job->Join();
    // The job reads the name from inside the worker, so this is the name the pool gave the thread,
    // not that of the caller.
    EXPECT_EQ(std::any_cast<std::string>(job->Result()), "ThreadObject");
}
}  // namespace
