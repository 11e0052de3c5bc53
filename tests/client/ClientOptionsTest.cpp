#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ClientOptions.h"

namespace
{
std::optional<ClientOptions> Parse(std::vector<std::string> args, int& exitCode)
{
    args.insert(args.begin(), "norveks");
    std::vector<const char*> argv;
    for (const auto& arg : args)
        argv.push_back(arg.c_str());
    return ParseClientOptions(static_cast<int>(argv.size()), argv.data(), exitCode);
}
}  // namespace

TEST(ClientOptions, ReadsEveryOption)
{
    int exitCode = -1;
    auto options = Parse(
        {"--data-dir", "/tmp/d", "--resources", "res", "--balancer", "login.example:9999", "--content-root",
         "https://cdn.example/norveks/", "--run-seconds", "2.5", "--log-level", "info"},
        exitCode);
    ASSERT_TRUE(options);
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(options->dataDir, "/tmp/d");
    EXPECT_EQ(options->resourcesDir, "res");
    EXPECT_EQ(options->balancerHost, "login.example");
    EXPECT_EQ(options->balancerPort, 9999);
    EXPECT_EQ(options->contentRoot, "https://cdn.example/norveks/");
    EXPECT_DOUBLE_EQ(options->runSeconds, 2.5);
    EXPECT_EQ(options->logLevel, Engine::ConsoleLevel::Info);
}

TEST(ClientOptions, RejectsBadValues)
{
    const std::vector<std::vector<std::string>> cases = {
        {"--balancer", "nohost"},   {"--balancer", "host:0"}, {"--balancer", "host:65536"},
        {"--balancer", "host:12x"}, {"--balancer", ":80"},    {"--run-seconds", "-1"},
        {"--log-level", "chatty"},  {"--no-such-option"},
    };
    for (const auto& args : cases)
    {
        int exitCode = 0;
        EXPECT_FALSE(Parse(args, exitCode)) << args[0] << " " << (args.size() > 1 ? args[1] : "");
        EXPECT_NE(exitCode, 0);
    }
}

TEST(ClientOptions, HostPortKeepsIpv6StyleHostBeforeLastColon)
{
    std::string host;
    int32_t port = 0;
    ASSERT_TRUE(ParseHostPort("::1:7000", host, port));
    EXPECT_EQ(host, "::1");
    EXPECT_EQ(port, 7000);
}
