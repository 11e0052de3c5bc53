/*
 * Checks how HttpClient behaves over a scripted transport, where the answers come from a table the
 * test fills. Each test registers answers by address, starts transfers and then advances the
 * engine with the frame driver, because a started transfer finishes in a later frame and not in
 * the call that starts it. Results are therefore read after frames have run, except where a
 * transport change aborts the transfer at once. The transport also records what was sent, so tests
 * can look at requests as well as outcomes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/io/HttpClient.h"
#include "platform/io/HttpScriptedTransport.h"
#include "support/FrameDriver.h"
#include "support/TempDir.h"

using IO::HttpClient;
using IO::HttpFailure;
using IO::HttpRequest;
using IO::HttpScriptedTransport;
using IO::HttpTransfer;

namespace
{
// Adds nothing to Behaviour; the routine test needs some component to call StartRoutine on.
class RoutineHost final : public Engine::Behaviour
{
};

// HttpClient's transport is set statically, so the constructor replaces whatever an earlier test
// left there. The fixture keeps its own shared pointer to script answers and to read counts, even
// after the client has let go of the transport.
class HttpScriptedTransportTest : public testing::Test
{
protected:
    HttpScriptedTransportTest() : transport(std::make_shared<HttpScriptedTransport>())
    {
        HttpClient::SetTransport(transport);
    }

    TestSupport::FrameDriver driver;
    std::shared_ptr<HttpScriptedTransport> transport;
};

TEST_F(HttpScriptedTransportTest, AnswersByAddressAndRecordsRequests)
{
    transport->SetAnswer("http://example.com/a", HttpScriptedTransport::Answer::Text("exact"));
    transport->SetAnswer("http://example.com/b", HttpScriptedTransport::Answer::Text("any query"));

    auto exact = HttpClient::Get("http://example.com/a");
    // The answer was registered without a query, and the address with "?hash=1" must still find
    // it.
    auto withQuery = HttpClient::Get("http://example.com/b?hash=1");
    auto unknown = HttpClient::Get("http://example.com/c");
    auto post = HttpClient::Post("http://example.com/a", {'x'}, {{"Content-Type", "application/json"}});
    transport->SetAnswer("file:///etc/hostname", HttpScriptedTransport::Answer::Text("local"));
    auto local = HttpClient::Get("file:///etc/hostname");
    EXPECT_FALSE(exact->IsDone());
    driver.RunFrames(2);

    EXPECT_EQ(exact->Text(), "exact");
    EXPECT_EQ(withQuery->Text(), "any query");
    EXPECT_EQ(unknown->Failure(), HttpFailure::HttpStatus);
    EXPECT_EQ(unknown->Status(), 404);
    // The file address has an answer registered and is refused all the same: the scheme is checked
    // before the script counts.
    EXPECT_EQ(local->Failure(), HttpFailure::UnsupportedUrl);
    // Five transfers were started, and the refused file address is among those recorded. The
    // assertion stops the test here because index 3 is read next.
    ASSERT_EQ(transport->Requests().size(), 5u);
    EXPECT_EQ(transport->Requests()[3].Method, IO::HttpMethod::Post);
    EXPECT_EQ(transport->Requests()[3].Headers[0].second, "application/json");
    EXPECT_EQ(transport->CountRequests("http://example.com/b"), 1u);
    // The query is ignored in the count too: "a?x" counts the GET and the POST to "/a", which
    // makes 2.
    EXPECT_EQ(transport->CountRequests("http://example.com/a?x"), 2u);
}

TEST_F(HttpScriptedTransportTest, DelayAndLimitsFollowTheEngineClock)
{
    auto delayed = HttpScriptedTransport::Answer::Text("later");
    delayed.DelaySeconds = 2;
    transport->SetAnswer("http://example.com/delayed", delayed);
    transport->SetAnswer("http://example.com/held", HttpScriptedTransport::Answer::Held());

    auto late = HttpClient::Get("http://example.com/delayed");
    auto timed = HttpRequest::Get("http://example.com/held");
    timed.TimeoutSeconds = 3;
    auto timedOut = HttpClient::Send(timed);
    auto stalls = HttpClient::Get("http://example.com/held");

    // The clock stands at 1.9 s here, then at 2.1 s, past the delay of 2 but short of the timeout
    // of 3, and then at 3.1 s, past both.
    driver.RunFor(1.9, 0.1);
    EXPECT_FALSE(late->IsDone());
    driver.RunFor(0.2, 0.1);
    EXPECT_TRUE(late->Succeeded());
    EXPECT_FALSE(timedOut->IsDone());
    driver.RunFor(1.0, 0.1);
    EXPECT_EQ(timedOut->Failure(), HttpFailure::TimedOut);
    EXPECT_FALSE(stalls->IsDone());
    // The last transfer set no timeout of its own. It has already waited 3.1 s, so a further
    // DefaultStallSeconds takes it beyond the stall limit.
    driver.RunFor(HttpRequest::DefaultStallSeconds, 1.0);
    EXPECT_EQ(stalls->Failure(), HttpFailure::Stalled);
    EXPECT_EQ(transport->ActiveCount(), 0u);
}

TEST_F(HttpScriptedTransportTest, FileDownloadsFollowTheSameRules)
{
    TestSupport::TempDir temp;
    transport->SetAnswer("http://example.com/f", HttpScriptedTransport::Answer::Text("body"));
    auto request = HttpRequest::Get("http://example.com/f");
    request.DownloadFile = temp / "f.bin";
    auto written = HttpClient::Send(request);
    // The same request object is sent again with a new target, so the first transfer must keep the
    // path it was sent with.
    request.DownloadFile = temp / "no-folder" / "f.bin";
    auto unopened = HttpClient::Send(request);
    std::shared_ptr<HttpTransfer> full;
    // On Linux each write to this device fails for lack of space. Where it does not exist, the
    // transfer stays null and its check is skipped.
    if (std::filesystem::exists("/dev/full"))
    {
        request.DownloadFile = "/dev/full";
        full = HttpClient::Send(request);
    }
    driver.RunFrames(2);

    EXPECT_TRUE(written->Succeeded()) << written->Error();
    EXPECT_EQ(std::filesystem::file_size(temp / "f.bin"), 4u);
    EXPECT_EQ(unopened->Failure(), HttpFailure::File);
    if (full)
    {
        EXPECT_EQ(full->Failure(), HttpFailure::DiskSpace);
    }
}

TEST_F(HttpScriptedTransportTest, RoutineResumesInTheFrameTheTransferCompletes)
{
    transport->SetAnswer("http://example.com/a", HttpScriptedTransport::Answer::Text("a"));
    auto* host = Engine::SceneObject::Create("host")->AddComponent<RoutineHost>();
    int64_t resumedFrame = -1;
    std::string text;
    // The lambda captures nothing and takes what it needs as parameters, since a coroutine copies
    // its parameters into its frame but not the captures of its lambda. The two references point
    // at locals that outlive the frames run below.
    auto routine = [](std::shared_ptr<HttpTransfer> transfer, int64_t& frame,
                      std::string& out) -> Engine::Routine
    {
        co_await transfer;
        frame = Engine::Time::FrameCount();
        out = transfer->Text();
    };
    auto transfer = HttpClient::Get("http://example.com/a");
    int64_t completedFrame = -1;
    transfer->OnCompleted([&](HttpTransfer&) { completedFrame = Engine::Time::FrameCount(); });
    host->StartRoutine(routine(transfer, resumedFrame, text));
    driver.RunFrames(3);

    EXPECT_EQ(text, "a");
    // Both counters start at -1, so without this check they would also be equal if neither the
    // callback nor the routine had run.
    EXPECT_GE(completedFrame, 0);
    EXPECT_EQ(resumedFrame, completedFrame);
}

TEST_F(HttpScriptedTransportTest, CallbackMayAbortATransferThatEndedInTheSamePump)
{
    transport->SetAnswer("http://example.com/a", HttpScriptedTransport::Answer::Text("a"));
    transport->SetAnswer("http://example.com/b", HttpScriptedTransport::Answer::Text("b"));
    auto a = HttpClient::Get("http://example.com/a");
    auto b = HttpClient::Get("http://example.com/b");
    std::shared_ptr<HttpTransfer> c;
    a->OnCompleted(
        [&](HttpTransfer&)
        {
            // A new transfer is started from inside a completion callback, and it must still
            // complete within the two frames run below.
            c = HttpClient::Get("http://example.com/a");
            b->Abort();
        });
    driver.RunFrames(2);
    EXPECT_TRUE(a->Succeeded());
    // Abort wins over an answer that had already arrived but was not yet reported, so the text is
    // empty as well.
    EXPECT_EQ(b->Failure(), HttpFailure::Aborted);
    EXPECT_TRUE(b->Text().empty());
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->Succeeded());
}

TEST_F(HttpScriptedTransportTest, ReplacingTheTransportAbortsWhatRuns)
{
    transport->SetAnswer("http://example.com/held", HttpScriptedTransport::Answer::Held());
    auto held = HttpClient::Get("http://example.com/held");
    HttpClient::SetTransport(nullptr);
    // No frame has run since the transport was replaced: the abort happens inside SetTransport.
    EXPECT_EQ(held->Failure(), HttpFailure::Aborted);
    EXPECT_EQ(transport->ActiveCount(), 0u);
}
}  // namespace
