// A server that sends payloads built to expand as far as the bounds let them, to a client whose
// main thread drains slowly: the client's peak memory must stay under 256 MB.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "net/LoopbackWait.h"
#include "net/SocketConnection.h"
#include "net/SocketEventData.h"
#include "platform/engine/SceneObject.h"
#include "support/FrameDriver.h"
#include "support/LogCapture.h"
#include "support/StandInServer.h"

namespace
{
using TestSupport::StandInServer;

constexpr int64_t MegaByte = 1024 * 1024;

std::string Repeat(const std::string& item, std::size_t count)
{
    std::string text;
    text.reserve((item.size() + 1) * count);
    for (std::size_t i = 0; i < count; ++i)
    {
        if (i > 0)
            text += ',';
        text += item;
    }
    return text;
}

// Kilobytes of the process's peak resident set (VmHWM), or -1.
int64_t PeakKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
    {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stoll(line.substr(6));
    }
    return -1;
}

// Starts a new peak from what the process holds now; false where the system does not allow it.
bool ResetPeak()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool Sanitized = true;
#else
constexpr bool Sanitized = false;
#endif

TEST(HostileServer, AnySequenceOfFramesKeepsTheClientUnder256MB)
{
    if (Sanitized)
        GTEST_SKIP() << "the sanitizers' own memory hides the client's";
    // Each shape stays just inside one bound of the defaults: most messages, most values (as
    // numbers and as objects), largest inflated text.
    std::vector<std::string> shapes = {
        "[" + Repeat(R"({"e":"a.b"})", 99999) + "]",
        R"([{"e":"a.b","x":[)" + Repeat("1", 499990) + "]}]",
        R"([{"e":"a.b","s":")" + std::string(16 * MegaByte - 64, 'x') + R"("}])",
        R"([{"e":"a.b","o":[)" + Repeat("{}", 499990) + "]}]",
    };
    constexpr int Rounds = 3;
    std::vector<std::vector<uint8_t>> frames;
    for (const std::string& shape : shapes)
        frames.push_back(StandInServer::EncodeFrame(std::vector<uint8_t>(shape.begin(), shape.end()), true));
    // Only the compressed frames stay with the test.
    shapes = {};
    const std::size_t expected = Rounds * (99999 + 3);

    TestSupport::LogCapture log;
    TestSupport::FrameDriver driver;
    StandInServer server;
    Engine::SceneObject* root = Engine::SceneObject::Create("Core");
    auto* socket = root->AddComponent<Server::SocketConnection>();
    std::size_t received = 0;
    socket->AddProcessMessage([&](const std::shared_ptr<Server::SocketEventData>&) { ++received; });
    ASSERT_TRUE(socket->GameConnect(StandInServer::Host, server.Port()));
    ASSERT_TRUE(server.WaitForConnections(1, NetTests::Patience));
    ASSERT_TRUE(NetTests::WaitUntil([&] { return socket->IsGameConnected(); }));

    if (!ResetPeak())
        GTEST_SKIP() << "the peak resident set cannot be reset here";
    std::thread sender(
        [&]
        {
            for (int round = 0; round < Rounds; ++round)
            {
                for (const auto& frame : frames)
                    server.SendRaw(frame);
            }
        });
    // A slow main thread: a frame every 20 ms, as a busy phone might manage.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (received < expected && std::chrono::steady_clock::now() < deadline)
    {
        driver.RunFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    sender.join();
    const int64_t peak = PeakKilobytes();
    std::printf("[ hostile  ] peak resident set %.1f MB, %zu messages\n", static_cast<double>(peak) / 1024.0,
                received);
    RecordProperty("PeakKilobytes", std::to_string(peak));
    EXPECT_EQ(received, expected);
    EXPECT_FALSE(log.HasErrors());
    EXPECT_GT(peak, 0);
    EXPECT_LT(peak, 256 * 1024);
    Engine::Object::DestroyImmediate(root);
}
}  // namespace
