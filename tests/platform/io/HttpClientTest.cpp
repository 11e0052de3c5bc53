#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/io/HttpClient.h"
#include "platform/io/HttpFileSink.h"
#include "platform/io/HttpTransport.h"
#include "platform/io/Zlib.h"
#include "support/FrameDriver.h"
#include "support/HttpFrames.h"
#include "support/HttpTestServer.h"
#include "support/TempDir.h"

using IO::HttpClient;
using IO::HttpFailure;
using IO::HttpRequest;
using IO::HttpTransfer;
using TestSupport::HttpTestServer;

namespace
{
constexpr std::chrono::seconds RealWait{5};

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class HttpClientTest : public testing::Test
{
protected:
    bool RunUntilDone(const std::shared_ptr<HttpTransfer>& transfer)
    {
        return TestSupport::RunUntilHttp(driver, [&] { return transfer->IsDone(); });
    }

    TestSupport::FrameDriver driver;
    HttpTestServer server;
    TestSupport::TempDir temp;
};

TEST_F(HttpClientTest, GetKeepsStatusHeadersAndBody)
{
    auto response = HttpTestServer::Response::Text("hi there");
    response.Headers.emplace_back("X-Test", "1");
    server.Route("/hello", response);

    auto transfer = HttpClient::Get(server.Url("/hello?x=1"));
    ASSERT_TRUE(RunUntilDone(transfer));

    EXPECT_TRUE(transfer->Succeeded()) << transfer->Error();
    EXPECT_EQ(transfer->Status(), 200);
    EXPECT_EQ(transfer->Text(), "hi there");
    EXPECT_EQ(transfer->ResponseHeader("x-test"), "1");
    EXPECT_EQ(transfer->ContentLength(), 8);
    EXPECT_EQ(transfer->BytesReceived(), 8);
    EXPECT_FLOAT_EQ(transfer->DownloadProgress(), 1.f);
    ASSERT_EQ(server.RequestCount(), 1u);
    EXPECT_EQ(server.Requests()[0].Method, "GET");
    EXPECT_EQ(server.Requests()[0].Query, "x=1");
    EXPECT_EQ(HttpClient::Transport().ActiveCount(), 0u);
}

// curl reports an error status as a finished transfer; the client fails it.
TEST_F(HttpClientTest, ErrorStatusIsAFailure)
{
    for (const int32_t status : {404, 503})
    {
        server.Route("/bad", HttpTestServer::Response::Text("gone", status));
        auto transfer = HttpClient::Get(server.Url("/bad"));
        ASSERT_TRUE(RunUntilDone(transfer));

        EXPECT_FALSE(transfer->Succeeded());
        EXPECT_EQ(transfer->Failure(), HttpFailure::HttpStatus);
        EXPECT_EQ(transfer->Status(), status);
        EXPECT_NE(transfer->Error().find(std::to_string(status)), std::string::npos) << transfer->Error();
        EXPECT_EQ(transfer->Text(), "gone");
    }
}

TEST_F(HttpClientTest, PostSendsHeadersAndBody)
{
    server.Route("/api", HttpTestServer::Response::Text("{}"));
    const std::string body = R"({"PlayerId":7})";
    auto transfer = HttpClient::Post(server.Url("/api"), std::vector<uint8_t>(body.begin(), body.end()),
                                     {{"Content-Type", "application/json"}, {"Pragma", "no-cache"}});
    ASSERT_TRUE(RunUntilDone(transfer));

    EXPECT_TRUE(transfer->Succeeded()) << transfer->Error();
    ASSERT_EQ(server.RequestCount(), 1u);
    const auto request = server.Requests()[0];
    EXPECT_EQ(request.Method, "POST");
    EXPECT_EQ(request.Body, body);
    EXPECT_EQ(request.Header("Content-Type"), "application/json");
    EXPECT_EQ(request.Header("Pragma"), "no-cache");
}

TEST_F(HttpClientTest, HeaderWithALineBreakIsNotSent)
{
    server.Route("/api", HttpTestServer::Response::Text("{}"));
    auto request = HttpRequest::Get(server.Url("/api"));
    request.Headers = {{"X-Token", "a\r\nX-Injected: 1"}, {"X-Plain", "b"}};
    auto transfer = HttpClient::Send(request);
    ASSERT_TRUE(RunUntilDone(transfer));

    ASSERT_EQ(server.RequestCount(), 1u);
    EXPECT_EQ(server.Requests()[0].Header("X-Injected"), "");
    EXPECT_EQ(server.Requests()[0].Header("X-Token"), "");
    EXPECT_EQ(server.Requests()[0].Header("X-Plain"), "b");
}

TEST_F(HttpClientTest, DownloadToFileWritesTheBodyThere)
{
    const std::string body(100'000, 'x');
    server.Route("/big", HttpTestServer::Response::Text(body));
    auto request = HttpRequest::Get(server.Url("/big"));
    request.DownloadFile = temp / "big.bin";
    auto transfer = HttpClient::Send(request);
    ASSERT_TRUE(RunUntilDone(transfer));

    EXPECT_TRUE(transfer->Succeeded()) << transfer->Error();
    EXPECT_EQ(ReadFile(temp / "big.bin"), body);
    EXPECT_TRUE(transfer->Body().empty());
    EXPECT_EQ(transfer->BytesReceived(), 100'000);
}

TEST_F(HttpClientTest, ErrorBodyIsNotWrittenToTheFile)
{
    server.Route("/bad", HttpTestServer::Response::Text("not the bundle", 404));
    auto request = HttpRequest::Get(server.Url("/bad"));
    request.DownloadFile = temp / "bundle.bin";
    auto transfer = HttpClient::Send(request);
    ASSERT_TRUE(RunUntilDone(transfer));

    EXPECT_EQ(transfer->Failure(), HttpFailure::HttpStatus);
    EXPECT_EQ(ReadFile(temp / "bundle.bin"), "");
    EXPECT_EQ(transfer->Text(), "not the bundle");
}

TEST_F(HttpClientTest, LocalFilesAreNeverRead)
{
    const auto secret = temp / "secret.txt";
    std::ofstream(secret) << "secret";
    server.Route("/to-file", HttpTestServer::Response::Redirect("file://" + secret.string()));
    // Also a scheme curl would follow by default.
    server.Route("/to-ftp", HttpTestServer::Response::Redirect("ftp://127.0.0.1:1/x"));

    for (const std::string& url : {"file://" + secret.string(), server.Url("/to-file"), server.Url("/to-ftp"),
                                   std::string("gopher://127.0.0.1:1/")})
    {
        auto transfer = HttpClient::Get(url);
        ASSERT_TRUE(RunUntilDone(transfer)) << url;
        EXPECT_EQ(transfer->Failure(), HttpFailure::UnsupportedUrl) << url << ": " << transfer->Error();
        EXPECT_EQ(transfer->Text().find("secret"), std::string::npos) << url;
    }
}

TEST_F(HttpClientTest, NotAnAddressFailsInTheNextPumpNotInSend)
{
    bool called = false;
    auto transfer = HttpClient::Get("not an address");
    transfer->OnCompleted([&](HttpTransfer&) { called = true; });
    EXPECT_FALSE(transfer->IsDone());
    driver.RunFrames(2);
    EXPECT_TRUE(called);
    EXPECT_EQ(transfer->Failure(), HttpFailure::UnsupportedUrl);
}

TEST_F(HttpClientTest, TimeOutIsCountedOnTheEngineClock)
{
    auto response = HttpTestServer::Response::Text("late");
    response.Hold = true;
    server.Route("/slow", response);
    auto request = HttpRequest::Get(server.Url("/slow"));
    request.TimeoutSeconds = 5;
    request.StallSeconds = 0;
    auto transfer = HttpClient::Send(request);
    ASSERT_TRUE(TestSupport::RunUntilHttp(driver, [&] { return server.RequestCount() == 1; }));

    driver.RunFor(4.8, 0.1);
    EXPECT_FALSE(transfer->IsDone());
    driver.RunFor(0.3, 0.1);
    ASSERT_TRUE(transfer->IsDone());
    EXPECT_EQ(transfer->Failure(), HttpFailure::TimedOut);
    EXPECT_TRUE(server.WaitForClientClosed(1, RealWait));
}

// A body without a length never moves its progress fraction; while bytes arrive it is not stalled.
TEST_F(HttpClientTest, StallWithoutLengthIsJudgedByBytesArriving)
{
    auto response = HttpTestServer::Response::Text("abc");
    response.Stream = true;
    server.Route("/stream", response);
    auto request = HttpRequest::Get(server.Url("/stream"));
    request.StallSeconds = 15;
    auto transfer = HttpClient::Send(request);
    ASSERT_TRUE(TestSupport::RunUntilHttp(driver, [&] { return transfer->BytesReceived() >= 3; }));
    EXPECT_EQ(transfer->ContentLength(), -1);

    for (int round = 0; round < 3; ++round)
    {
        driver.RunFor(10, 1.0);
        ASSERT_FALSE(transfer->IsDone()) << "round " << round << ": " << transfer->Error();
        EXPECT_FLOAT_EQ(transfer->DownloadProgress(), 0.f);
        const int64_t before = transfer->BytesReceived();
        ASSERT_TRUE(server.Push("more"));
        ASSERT_TRUE(TestSupport::RunUntilHttp(driver, [&] { return transfer->BytesReceived() > before; }));
    }

    driver.RunFor(14, 1.0);
    EXPECT_FALSE(transfer->IsDone());
    driver.RunFor(1.5, 0.5);
    ASSERT_TRUE(transfer->IsDone());
    EXPECT_EQ(transfer->Failure(), HttpFailure::Stalled);
    EXPECT_EQ(transfer->Text(), "abcmoremoremore");
}

TEST_F(HttpClientTest, StreamWithoutLengthEndsWhenTheConnectionCloses)
{
    auto response = HttpTestServer::Response::Text("abc");
    response.Stream = true;
    server.Route("/stream", response);
    auto transfer = HttpClient::Get(server.Url("/stream"));
    ASSERT_TRUE(TestSupport::RunUntilHttp(driver, [&] { return transfer->BytesReceived() == 3; }));
    ASSERT_TRUE(server.Push("def"));
    server.EndStream();
    ASSERT_TRUE(RunUntilDone(transfer));
    EXPECT_TRUE(transfer->Succeeded()) << transfer->Error();
    EXPECT_EQ(transfer->Text(), "abcdef");
}

TEST_F(HttpClientTest, AbortCompletesAtOnceAndDropsTheConnection)
{
    auto response = HttpTestServer::Response::Text("never");
    response.Hold = true;
    server.Route("/held", response);
    auto transfer = HttpClient::Get(server.Url("/held"));
    int completions = 0;
    transfer->OnCompleted([&](HttpTransfer&) { ++completions; });
    ASSERT_TRUE(TestSupport::RunUntilHttp(driver, [&] { return server.RequestCount() == 1; }));

    transfer->Abort();
    EXPECT_TRUE(transfer->IsDone());
    EXPECT_EQ(transfer->Failure(), HttpFailure::Aborted);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(HttpClient::Transport().ActiveCount(), 0u);
    EXPECT_TRUE(server.WaitForClientClosed(1, RealWait));

    server.Release();
    driver.RunFrames(5);
    transfer->Abort();
    EXPECT_EQ(transfer->Failure(), HttpFailure::Aborted);
    EXPECT_EQ(completions, 1);
}

TEST_F(HttpClientTest, FullDiskIsTheDiskSpaceFailure)
{
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    server.Route("/big", HttpTestServer::Response::Text(std::string(64 * 1024, 'x')));
    auto request = HttpRequest::Get(server.Url("/big"));
    request.DownloadFile = "/dev/full";
    auto transfer = HttpClient::Send(request);
    ASSERT_TRUE(RunUntilDone(transfer));

    EXPECT_EQ(transfer->Failure(), HttpFailure::DiskSpace) << transfer->Error();
}

TEST(HttpFileSinkTest, ErrorNumbersMapToFailureKinds)
{
    EXPECT_EQ(IO::HttpFileSink::FailureOfErrno(ENOSPC), HttpFailure::DiskSpace);
    EXPECT_EQ(IO::HttpFileSink::FailureOfErrno(EDQUOT), HttpFailure::DiskSpace);
    EXPECT_EQ(IO::HttpFileSink::FailureOfErrno(EACCES), HttpFailure::File);
    EXPECT_EQ(IO::HttpFileSink::FailureOfErrno(EIO), HttpFailure::File);
}

TEST_F(HttpClientTest, FileThatCannotBeOpenedFailsAsFile)
{
    server.Route("/x", HttpTestServer::Response::Text("x"));
    auto request = HttpRequest::Get(server.Url("/x"));
    request.DownloadFile = temp / "missing-folder" / "x.bin";
    auto transfer = HttpClient::Send(request);
    ASSERT_TRUE(RunUntilDone(transfer));
    EXPECT_EQ(transfer->Failure(), HttpFailure::File);
    EXPECT_EQ(server.RequestCount(), 0u);
}

// A small compressed body may not expand past the limit in memory.
TEST_F(HttpClientTest, BodyIsBoundedAfterDecoding)
{
    const std::vector<uint8_t> zeros(1024 * 1024, 0);
    const std::vector<uint8_t> deflated = IO::Zlib::Deflate(zeros.data(), zeros.size(), 9);
    ASSERT_LT(deflated.size(), 8 * 1024u);
    auto response = HttpTestServer::Response::Bytes(deflated, "application/octet-stream");
    response.Headers.emplace_back("Content-Encoding", "deflate");
    server.Route("/bomb", response);

    auto request = HttpRequest::Get(server.Url("/bomb"));
    request.MaxBodySize = 64 * 1024;
    auto transfer = HttpClient::Send(request);
    ASSERT_TRUE(RunUntilDone(transfer));
    EXPECT_EQ(transfer->Failure(), HttpFailure::TooLarge);
    EXPECT_LE(transfer->Body().size(), 64 * 1024u);

    request.MaxBodySize = 2 * 1024 * 1024;
    auto whole = HttpClient::Send(request);
    ASSERT_TRUE(RunUntilDone(whole));
    EXPECT_TRUE(whole->Succeeded()) << whole->Error();
    EXPECT_EQ(whole->Body(), zeros);
}

TEST_F(HttpClientTest, CompletionCallbackMaySendTheNextRequest)
{
    server.Route("/a", HttpTestServer::Response::Text("a"));
    server.Route("/b", HttpTestServer::Response::Text("b"));
    std::shared_ptr<HttpTransfer> second;
    auto first = HttpClient::Get(server.Url("/a"));
    first->OnCompleted([&](HttpTransfer&) { second = HttpClient::Get(server.Url("/b")); });
    ASSERT_TRUE(RunUntilDone(first));
    ASSERT_TRUE(second);
    ASSERT_TRUE(RunUntilDone(second));
    EXPECT_EQ(second->Text(), "b");
}

TEST(HttpClientUrlTest, AbsoluteUrls)
{
    struct Case
    {
        std::string text;
        std::optional<std::string> absolute;
        bool fetchable;
    };
    const std::vector<Case> cases = {
        {"http://example.com/a b", "http://example.com/a%20b", true},
        {"HTTPS://Example.com", "https://Example.com/", true},
        {"http://example.com/x?y=%20", "http://example.com/x?y=%20", true},
        {"file:///etc/passwd", "file:///etc/passwd", false},
        {"ftp://example.com/x", "ftp://example.com/x", false},
        {"//example.com/x", std::nullopt, false},
        {"not an address", std::nullopt, false},
        {"", std::nullopt, false},
        {std::string("http://a\0b/", 11), std::nullopt, false},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(HttpClient::AbsoluteUrl(c.text), c.absolute) << c.text;
        EXPECT_EQ(HttpClient::IsFetchable(c.text), c.fetchable) << c.text;
    }
}
}  // namespace
