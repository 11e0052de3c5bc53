#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "app/ThreadHelper.h"
#include "content/BundleCache.h"
#include "platform/io/HttpClient.h"
#include "platform/io/HttpTransport.h"
#include "support/ContentServer.h"
#include "support/FrameDriver.h"
#include "support/HttpFrames.h"
#include "support/LogCapture.h"

namespace ContentTests
{
inline std::vector<uint8_t> ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<uint8_t> Bytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

// A fresh engine on the test clock, a data folder, the loopback content server and the log.
class ContentTest : public testing::Test
{
protected:
    void SetUp() override { ThreadHelper::Init(); }

    // Makes the cache and runs frames until its index has been read.
    BundleCaching::BundleCache* ReadyCache()
    {
        EXPECT_TRUE(BundleCaching::BundleCache::Create());
        auto* cache = BundleCaching::BundleCache::Existing();
        EXPECT_NE(cache, nullptr);
        if (cache)
        {
            EXPECT_TRUE(RunUntilJobs([cache] { return cache->IsReady(); }));
        }
        return cache;
    }

    std::filesystem::path CacheFolder() const { return driver.DataPath() / "bundleCache"; }

    // Frames of `frameTime` of the engine clock, the HTTP client waiting up to 10 ms of real time
    // for network activity between them, or, with no transfer running, a moment for the worker
    // threads.
    bool RunUntilHttp(const std::function<bool()>& condition, int32_t maxFrames = 2000,
                      double frameTime = 0.02)
    {
        return TestSupport::RunUntilHttp(
            driver,
            [&]
            {
                if (condition())
                    return true;
                if (IO::HttpClient::Transport().ActiveCount() == 0)
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                return false;
            },
            maxFrames, frameTime);
    }

    // Frames until worker jobs have delivered: a moment of real time for the workers between
    // frames, at most about 10 s.
    bool RunUntilJobs(const std::function<bool()>& condition, double frameTime = 0.001)
    {
        return driver.RunUntil(
            [&]
            {
                if (condition())
                    return true;
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                return false;
            },
            50000, frameTime);
    }

    TestSupport::FrameDriver driver;
    TestSupport::ContentServer server;
    TestSupport::LogCapture log;
};
}  // namespace ContentTests
