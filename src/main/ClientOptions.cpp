#include "ClientOptions.h"

#include <charconv>
#include <iostream>

#include <CLI/CLI.hpp>

#include "app/Parameters.h"
#include "platform/engine/PreferenceStore.h"

bool ParseHostPort(const std::string& text, std::string& host, int32_t& port)
{
    const auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size())
        return false;
    int32_t value = 0;
    const char* first = text.data() + colon + 1;
    const char* last = text.data() + text.size();
    auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last || value < 1 || value > 65535)
        return false;
    host = text.substr(0, colon);
    port = value;
    return true;
}

std::optional<ClientOptions> ParseClientOptions(int argc, const char* const* argv, int& exitCode)
{
    ClientOptions options;
    std::string balancer;
    std::string logLevel = "warning";

    CLI::App app{"Norveks headless client"};
    app.add_option("--data-dir", options.dataDir, "Persistent data folder");
    app.add_option("--resources", options.resourcesDir, "Packaged resources folder");
    app.add_option("--balancer", balancer, "Balancer address HOST:PORT");
    app.add_option("--content-root", options.contentRoot, "Content server root URL");
    app.add_option("--language", options.language, "Language code: ru, en, sp, de, fr, it, jp, kr, tr or pt");
    app.add_option("--run-seconds", options.runSeconds, "Seconds to run; 0 runs until SIGINT/SIGTERM")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--log-level", logLevel, "none, error, warning or info");

    try
    {
        app.parse(argc, argv);
    }
    catch (const CLI::ParseError& error)
    {
        exitCode = app.exit(error);
        return std::nullopt;
    }

    if (!balancer.empty() && !ParseHostPort(balancer, options.balancerHost, options.balancerPort))
    {
        std::cerr << "--balancer: expected HOST:PORT with a port of 1..65535, got '" << balancer << "'\n";
        exitCode = 2;
        return std::nullopt;
    }
    if (!options.language.empty() && !Parameters::IsKnownLanguage(options.language))
    {
        std::cerr << "--language: expected one of " << Parameters::KnownLanguagesString << ", got '"
                  << options.language << "'\n";
        exitCode = 2;
        return std::nullopt;
    }
    if (!Engine::Log::ParseConsoleLevel(logLevel, options.logLevel))
    {
        std::cerr << "--log-level: expected none, error, warning or info, got '" << logLevel << "'\n";
        exitCode = 2;
        return std::nullopt;
    }
    exitCode = 0;
    return options;
}

void ApplyClientOptions(const ClientOptions& options, Parameters& parameters)
{
    if (!options.balancerHost.empty())
    {
        parameters.Ip = options.balancerHost;
        parameters.Port = options.balancerPort;
    }
    if (!options.contentRoot.empty())
        parameters.MainJsonRoot = options.contentRoot;
    if (!options.language.empty())
    {
        Engine::PreferenceStore::SetString(LanguagePreferenceKey, options.language);
        Engine::PreferenceStore::Save();
    }
}
