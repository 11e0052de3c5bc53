/*
 * Turns command lines into ClientOptions and checks the values, the refusals and the effect on the
 * start parameters. Parsing yields either a set of options with exit code 0, or nothing and a
 * non-zero exit code. ApplyClientOptions then copies what was given into a Parameters component,
 * and the language into the preference store under "Lang".
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ClientOptions.h"
#include "app/Parameters.h"
#include "platform/engine/PreferenceStore.h"
#include "platform/engine/SceneObject.h"
#include "support/FrameDriver.h"

namespace
{
// Runs the parser on the arguments as main would pass them. The list is taken by value because the
// program name is put in front of it.
std::optional<ClientOptions> Parse(std::vector<std::string> args, int& exitCode)
{
    args.insert(args.begin(), "norveks");
    // These pointers refer to the strings in args, so args must not change between here and the
    // parse call.
    std::vector<const char*> argv;
    for (const auto& arg : args)
        argv.push_back(arg.c_str());
    return ParseClientOptions(static_cast<int>(argv.size()), argv.data(), exitCode);
}
}  // namespace

TEST(ClientOptions, ReadsEveryOption)
{
    // Starting from -1 shows that a successful parse writes the 0 itself.
    int exitCode = -1;
    auto options = Parse(
        {"--data-dir", "/tmp/d", "--resources", "res", "--balancer", "login.example:9999", "--content-root",
         "https://cdn.example/norveks/", "--run-seconds", "2.5", "--log-level", "info", "--language", "de"},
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
    EXPECT_EQ(options->language, "de");
}

TEST(ClientOptions, RejectsBadValues)
{
    // The ports 0 and 65536 lie just outside the valid range 1 to 65535. "12x" shows that a number
    // with trailing text is refused, and "EN" that language codes are matched by case.
    const std::vector<std::vector<std::string>> cases = {
        {"--balancer", "nohost"},   {"--balancer", "host:0"}, {"--balancer", "host:65536"},
        {"--balancer", "host:12x"}, {"--balancer", ":80"},    {"--run-seconds", "-1"},
        {"--log-level", "chatty"},  {"--no-such-option"},     {"--language", "xx"},
        {"--language", "EN"},
    };
    for (const auto& args : cases)
    {
        // Starts at 0, the success value, so the check below passes only if the parser sets a
        // failure code.
        int exitCode = 0;
        EXPECT_FALSE(Parse(args, exitCode)) << args[0] << " " << (args.size() > 1 ? args[1] : "");
        EXPECT_NE(exitCode, 0);
    }
}

TEST(ClientOptions, HostPortKeepsIpv6StyleHostBeforeLastColon)
{
    std::string host;
    int32_t port = 0;
    // The split is at the last colon: "::1:7000" gives "::1" and 7000, where a split at the first
    // would leave no host.
    ASSERT_TRUE(ParseHostPort("::1:7000", host, port));
    EXPECT_EQ(host, "::1");
    EXPECT_EQ(port, 7000);
}

TEST(ClientOptions, FillTheStartParametersAndTheLanguageChoice)
{
    TestSupport::FrameDriver driver;
    int exitCode = -1;
    auto options = Parse({"--balancer", "127.0.0.1:7001", "--content-root", "http://127.0.0.1:8000/norveks/",
                          "--language", "fr"},
                         exitCode);
    ASSERT_TRUE(options);
    auto* parameters = Engine::SceneObject::Create("Core")->AddComponent<Parameters>();
    ApplyClientOptions(*options, *parameters);
    EXPECT_EQ(parameters->Ip, "127.0.0.1");
    EXPECT_EQ(parameters->Port, 7001);
    EXPECT_EQ(parameters->MainJsonRoot, "http://127.0.0.1:8000/norveks/");
    EXPECT_EQ(Engine::PreferenceStore::GetString("Lang"), "fr");

    // Options not given leave the defaults and the stored choice alone.
    auto none = Parse({}, exitCode);
    ASSERT_TRUE(none);
    // A second, untouched component is needed here, since the first already holds port 7001 and
    // couldn't show that the default 9999 survives.
    auto* fresh = Engine::SceneObject::Create("Core2")->AddComponent<Parameters>();
    ApplyClientOptions(*none, *fresh);
    EXPECT_EQ(fresh->Port, 9999);
    EXPECT_EQ(Engine::PreferenceStore::GetString("Lang"), "fr");
}
