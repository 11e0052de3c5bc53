/*
 * Checks jobs that start on pooled worker threads as soon as they are constructed, and the variant
 * that runs on the calling thread. A job's result, its error and its worker's return to the pool
 * are read after Join, which makes them settled. The pool and the exception handlers are static
 * and shared by all jobs, so the fixture resets static state around each test.
 */
#include "app/ThreadObject.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/core/StaticState.h"

namespace
{
class ThreadObjectTest : public ::testing::Test
{
protected:
    // Resetting before as well as after keeps out whatever tests without this fixture left behind.
    void SetUp() override { StaticState::ResetAll(); }
    void TearDown() override { StaticState::ResetAll(); }
};

TEST_F(ThreadObjectTest, ResultIsVisibleOnceDone)
{
    ThreadObject job(ThreadObject::Function([] { return std::any(42); }));
    job.Join();
    ASSERT_TRUE(job.IsDone());
    EXPECT_FALSE(job.Failed());
    EXPECT_EQ(std::any_cast<int>(job.Result()), 42);
}

TEST_F(ThreadObjectTest, ThrowingJobIsDoneWithErrorAndNoResult)
{
    std::string seen;
    // The handler refers to the local variable seen, so it has to be removed by its id before the
    // test returns.
    uint64_t id = ThreadObject::AddExceptionHandler([&seen](std::exception_ptr, const std::string& text)
                                                    { seen = text; });
    ThreadObject job(ThreadObject::Function([]() -> std::any { throw std::runtime_error("boom"); }));
    job.Join();
    ThreadObject::RemoveExceptionHandler(id);
    EXPECT_TRUE(job.Failed());
    EXPECT_FALSE(job.Result().has_value());
    EXPECT_NE(job.Error().find("runtime_error"), std::string::npos);
    EXPECT_NE(job.Error().find("boom"), std::string::npos);
    // The handler has already run when Join returns, and it gets the same text that the job keeps
    // as its error.
    EXPECT_EQ(seen, job.Error());
}

TEST_F(ThreadObjectTest, DoneJobsFreeTheirWorkerForTheNextJob)
{
    ThreadObject::RemoveExtraThreads();
    int32_t before = ThreadObject::WorkerCount();
    {
        ThreadObject a(ThreadObject::Action([] {}));
        a.Join();
    }
    int32_t afterFirst = ThreadObject::WorkerCount();
    ThreadObject b(ThreadObject::Action([] {}));
    b.Join();
    // The first job may need one new worker if none was idle. The second must add none, because
    // the first job's worker is free again.
    EXPECT_LE(afterFirst, before + 1);
    EXPECT_EQ(ThreadObject::WorkerCount(), afterFirst);
}

TEST_F(ThreadObjectTest, RemoveExtraThreadsKeepsFourIdle)
{
    std::atomic<bool> release{false};
    std::vector<std::unique_ptr<ThreadObject>> jobs;
    // The jobs block until release is set, so none gives its worker back early and six workers
    // must exist at once.
    for (int i = 0; i < 6; ++i)
        jobs.push_back(std::make_unique<ThreadObject>(ThreadObject::Action(
            [&release]
            {
                while (!release.load())
                    std::this_thread::yield();
            })));
    // Has to be set before the joins, which would otherwise wait forever.
    release = true;
    for (auto& job : jobs)
        job->Join();
    ASSERT_GE(ThreadObject::IdleWorkerCount(), 6);
    ThreadObject::RemoveExtraThreads();
    // Idle workers above the long-term count are ended by the time the call returns, so the number
    // can be compared directly.
    EXPECT_EQ(ThreadObject::IdleWorkerCount(), ThreadObject::LongTermThreadCount);
}

TEST_F(ThreadObjectTest, ThreadlessJobIsDoneWhenCreated)
{
    std::thread::id ranOn;
    ThreadlessObject job(ThreadObject::Function(
        [&ranOn]
        {
            ranOn = std::this_thread::get_id();
            return std::any(std::string("x"));
        }));
    // No Join is needed: the constructor runs the function on the calling thread and returns when
    // it has ended.
    EXPECT_TRUE(job.IsDone());
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_EQ(std::any_cast<std::string>(job.Result()), "x");
}
}  // namespace
