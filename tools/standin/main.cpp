// norveks-standin: the loopback game-server stand-in as a program, for trying the client by hand.
//
//   norveks-standin [--port N] [--compressed] [--reply COMMAND=TEXT]...
//
// Listens on 127.0.0.1 (an ephemeral port unless --port is given), answers each COMMAND with
// TEXT as one frame (compressed with --compressed), and prints every frame it receives. Stops on
// Ctrl-C or SIGTERM.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <string>

#include "support/StandInServer.h"

namespace
{
int Usage()
{
    std::cerr << "usage: norveks-standin [--port N] [--compressed] [--reply COMMAND=TEXT]...\n";
    return 2;
}
}  // namespace

int main(int argc, char** argv)
{
    TestSupport::StandInServer::Options options;
    bool compressed = false;
    std::map<std::string, std::string> replies;
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        if (argument == "--port" && i + 1 < argc)
        {
            const long port = std::strtol(argv[++i], nullptr, 10);
            if (port < 0 || port > 65535)
                return Usage();
            options.Port = static_cast<uint16_t>(port);
        }
        else if (argument == "--compressed")
        {
            compressed = true;
        }
        else if (argument == "--reply" && i + 1 < argc)
        {
            const std::string pair = argv[++i];
            const auto equals = pair.find('=');
            if (equals == std::string::npos || equals == 0)
                return Usage();
            replies[pair.substr(0, equals)] = pair.substr(equals + 1);
        }
        else
        {
            return Usage();
        }
    }

    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // Blocked before the server's threads start, so that only sigtimedwait below takes them.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    TestSupport::StandInServer server(options);
    for (const auto& [command, text] : replies)
        server.On(command, {TestSupport::StandInServer::Action::Reply(text, compressed)});
    std::cout << "norveks-standin listening on " << TestSupport::StandInServer::Host << ":" << server.Port()
              << std::endl;

    std::size_t printed = 0;
    for (;;)
    {
        timespec wait{0, 100 * 1000 * 1000};
        if (sigtimedwait(&signals, nullptr, &wait) > 0)
            break;
        const auto frames = server.Frames();
        for (; printed < frames.size(); ++printed)
        {
            const auto& frame = frames[printed];
            std::cout << "#" << frame.Connection << " options " << static_cast<int>(frame.Options)
                      << " plugin " << static_cast<int>(frame.Sender) << "/"
                      << static_cast<int>(frame.Receiver) << ": " << frame.Text() << std::endl;
        }
    }
    return 0;
}
