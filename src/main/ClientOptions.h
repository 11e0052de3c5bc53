#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Log.h"

// Command-line options of the headless client.
struct ClientOptions
{
    std::string dataDir;
    std::string resourcesDir;
    std::string balancerHost;
    int32_t balancerPort = 0;
    std::string contentRoot;
    double runSeconds = 0;  // 0: until SIGINT or SIGTERM
    Engine::ConsoleLevel logLevel = Engine::ConsoleLevel::Warning;
};

// Parses the command line. On --help or an error, returns nothing and sets exitCode (0 or 2);
// the message goes to standard output or error.
std::optional<ClientOptions> ParseClientOptions(int argc, const char* const* argv, int& exitCode);

// "host:port" with a port of 1..65535; false for anything else.
bool ParseHostPort(const std::string& text, std::string& host, int32_t& port);
