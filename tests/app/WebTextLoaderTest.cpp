/*
 * Loads texts from the web through Helper::LoadWebText and checks what reaches the callback and
 * what goes over the wire. Two tests run against a local HTTP server, where answers arrive in real
 * time. The other three install a scripted transport, so the moment of an answer is set by the
 * engine clock alone. In each test the load is started first and the frame driver then moves it
 * on, because answers are handed over while frames run. A text means success, and an empty
 * optional stands for the failures tried here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "app/CoreBase.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/io/HttpClient.h"
#include "platform/io/HttpRequest.h"
#include "platform/io/HttpScriptedTransport.h"
#include "rules/HelperWeb.h"
#include "support/FrameDriver.h"
#include "support/HttpFrames.h"
#include "support/HttpTestServer.h"

using IO::HttpScriptedTransport;
using TestSupport::HttpTestServer;

namespace
{
// Records what one load hands back. The callback keeps a pointer to this object, so the object
// must stay in place and outlive the load. The call count is kept apart from the text, because an
// empty text alone can't tell a failure from a callback that hasn't come yet.
struct TextDelivery
{
    int calls = 0;
    std::optional<std::string> text;

    Helper::TextLoaded Done()
    {
        return [this](const std::optional<std::string>& value)
        {
            ++calls;
            text = value;
        };
    }
};

// 100-ns ticks since 0001-01-01 of the engine's UTC time.
std::string UtcTicksNow()
{
    // The ratio makes one tick a ten-millionth of a second. At 2024-01-01 the Unix time is
    // 1,704,067,200 s, or 17,040,672,000,000,000 ticks, and adding the offset of 1970 gives
    // 638396640000000000.
    const auto since = std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>>(
        Engine::Time::UtcNow().time_since_epoch());
    return std::to_string(621'355'968'000'000'000 + since.count());
}

class WebTextLoaderTest : public testing::Test
{
protected:
    WebTextLoaderTest() { root = Engine::SceneObject::Create("Core")->AddComponent<Core>(); }

    TestSupport::FrameDriver driver;
    CoreBase* root = nullptr;
};

TEST_F(WebTextLoaderTest, FetchesWithAFreshHashParameter)
{
    HttpTestServer server;
    server.Route("/terms", HttpTestServer::Response::Text("Terms of use"));
    // 2024-01-01 00:00:00 UTC on the manual clock.
    EXPECT_EQ(UtcTicksNow(), "638396640000000000");

    TextDelivery plain;
    TextDelivery withQuery;
    Helper::LoadWebText(server.Url("/terms"), plain.Done());
    Helper::LoadWebText(server.Url("/terms?lang=en"), withQuery.Done());
    ASSERT_TRUE(TestSupport::RunUntilHttp(driver, [&] { return plain.calls > 0 && withQuery.calls > 0; }));

    EXPECT_EQ(plain.text, "Terms of use");
    EXPECT_EQ(withQuery.text, "Terms of use");
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    // Both loads are under way at once, so their order at the server isn't fixed. Sorting by query
    // puts "hash=..." before "lang=...".
    std::sort(requests.begin(), requests.end(),
              [](const auto& a, const auto& b) { return a.Query < b.Query; });
    EXPECT_EQ(requests[0].Query, "hash=638396640000000000");
    EXPECT_EQ(requests[1].Query, "lang=en&hash=638396640000000000");
}

TEST_F(WebTextLoaderTest, FailureCallsBackWithNone)
{
    HttpTestServer server;
    server.Route("/gone", HttpTestServer::Response::Text("Not here", 404));
    TextDelivery missing;
    TextDelivery invalid;
    TextDelivery local;
    Helper::LoadWebText(server.Url("/gone"), missing.Done());
    Helper::LoadWebText("no address", invalid.Done());
    Helper::LoadWebText("file:///etc/hostname", local.Done());
    // This is checked before a frame has run, so an unusable address is answered inside the
    // LoadWebText call itself.
    EXPECT_EQ(invalid.calls, 1);
    EXPECT_FALSE(invalid.text);
    ASSERT_TRUE(TestSupport::RunUntilHttp(driver, [&] { return missing.calls > 0 && local.calls > 0; }));
    EXPECT_FALSE(missing.text);
    EXPECT_FALSE(local.text);
    EXPECT_EQ(missing.calls, 1);
}

TEST_F(WebTextLoaderTest, RequestGoesOutWithinTheStartCall)
{
    auto transport = std::make_shared<HttpScriptedTransport>();
    IO::HttpClient::SetTransport(transport);
    transport->SetAnswer("http://example.com/terms", HttpScriptedTransport::Answer::Text("t"));
    TextDelivery delivery;
    Helper::LoadWebText("http://example.com/terms", delivery.Done());
    // No frame has run yet: the request is already out, but the answer waits for the next frame.
    ASSERT_EQ(transport->Requests().size(), 1u);
    EXPECT_EQ(transport->Requests()[0].Url, "http://example.com/terms?hash=638396640000000000");
    EXPECT_EQ(delivery.calls, 0);
    driver.RunFrames(1);
    EXPECT_EQ(delivery.text, "t");
}

TEST_F(WebTextLoaderTest, TimeOutCallsBackWithNone)
{
    auto transport = std::make_shared<HttpScriptedTransport>();
    IO::HttpClient::SetTransport(transport);
    transport->SetAnswer("http://example.com/terms", HttpScriptedTransport::Answer::Held());
    TextDelivery delivery;
    Helper::LoadWebText("http://example.com/terms", delivery.Done());
    // The held answer never comes, so only the stall limit can end the load. One second more than
    // the limit, in steps of one second, is enough to pass it.
    driver.RunFor(IO::HttpRequest::DefaultStallSeconds + 1, 1.0);
    EXPECT_EQ(delivery.calls, 1);
    EXPECT_FALSE(delivery.text);
}

TEST_F(WebTextLoaderTest, StoppedLoadNeverCallsBack)
{
    auto transport = std::make_shared<HttpScriptedTransport>();
    IO::HttpClient::SetTransport(transport);
    auto answer = HttpScriptedTransport::Answer::Text("t");
    // The delay keeps the request open, so that the stop below meets a running load and not a
    // finished one. The two seconds run afterwards go past the moment when the answer was due.
    answer.DelaySeconds = 1;
    transport->SetAnswer("http://example.com/terms", answer);
    TextDelivery delivery;
    const auto handle = Helper::LoadWebText("http://example.com/terms", delivery.Done());
    ASSERT_TRUE(handle);
    Helper::StopLoadWebText(handle);
    EXPECT_EQ(transport->ActiveCount(), 0u);
    driver.RunFor(2);
    EXPECT_EQ(delivery.calls, 0);
}
}  // namespace
