#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Log.h"

class Parameters;

// Command-line options of the headless client.
struct ClientOptions
{
    std::string dataDir;
    std::string resourcesDir;
    std::string balancerHost;
    int32_t balancerPort = 0;
    std::string contentRoot;
    // One of Parameters::KnownLanguages, or empty to keep the stored choice.
    std::string language;
    double runSeconds = 0;  // 0: until SIGINT or SIGTERM
    Engine::ConsoleLevel logLevel = Engine::ConsoleLevel::Warning;
};

// Parses the command line. On --help or an error, returns nothing and sets exitCode (0 or 2);
// the message goes to standard output or error.
std::optional<ClientOptions> ParseClientOptions(int argc, const char* const* argv, int& exitCode);

// The preference under which the player's language choice is kept.
constexpr const char* LanguagePreferenceKey = "Lang";

// Puts the options into the start parameters (balancer address, content root) and stores the
// language as the player's choice ("Lang"), which the language loader reads first.
void ApplyClientOptions(const ClientOptions& options, Parameters& parameters);

// "host:port" with a port of 1..65535; false for anything else.
bool ParseHostPort(const std::string& text, std::string& host, int32_t& port);
