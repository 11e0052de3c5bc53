#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/io/HttpClient.h"
#include "platform/io/HttpScriptedTransport.h"
#include "support/FrameDriver.h"

namespace
{
// A download to a file stops at the request's MaxFileSize on the scripted transport as on libcurl's.
TEST(HttpFileLimitTest, ScriptedDownloadStopsAtItsSize)
{
    TestSupport::FrameDriver driver;
    auto transport = std::make_shared<IO::HttpScriptedTransport>();
    IO::HttpClient::SetTransport(transport);
    transport->SetAnswer("http://host/f", IO::HttpScriptedTransport::Answer::Text("0123456789"));
    for (const int64_t limit : {int64_t{9}, int64_t{10}, int64_t{-1}})
    {
        auto request = IO::HttpRequest::Get("http://host/f");
        request.DownloadFile = driver.DataPath() / "f";
        request.MaxFileSize = limit;
        auto transfer = IO::HttpClient::Send(request);
        ASSERT_TRUE(driver.RunUntil([&] { return transfer->IsDone(); }));
        if (limit == 9)
        {
            EXPECT_EQ(transfer->Failure(), IO::HttpFailure::TooLarge);
        }
        else
        {
            EXPECT_TRUE(transfer->Succeeded()) << transfer->Error();
            EXPECT_EQ(std::filesystem::file_size(driver.DataPath() / "f"), 10u);
        }
    }
}
}  // namespace
