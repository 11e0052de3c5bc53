// norveks-contentfix: made-up content for the client, and a loopback server for it.
//
//   norveks-contentfix write --out DIR [--root URL]
//       Writes DIR/resources (the packaged info: client version 1.0.0, texture compression
//       "atc") and DIR/cdn (manifests of 1.0.0 and its additional 1.0.1, a configuration,
//       file-list bundles and bundles) for the content root URL (http://127.0.0.1:8765/cdn/).
//   norveks-contentfix serve --out DIR [--port N]
//       Writes the content for its own address and serves DIR/cdn on 127.0.0.1 (an ephemeral
//       port unless --port is given) until Ctrl-C or SIGTERM, printing every request.
//
// Then: norveks --resources DIR/resources --content-root http://127.0.0.1:PORT/cdn/ --log-level info
#include <csignal>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>

#include "support/ContentFixture.h"
#include "support/ContentServer.h"

namespace
{
int Usage()
{
    std::cerr << "usage: norveks-contentfix write --out DIR [--root URL]\n"
                 "       norveks-contentfix serve --out DIR [--port N]\n";
    return 2;
}

int Write(const std::string& out, const TestSupport::ContentFixture::Options& options)
{
    for (const auto& path : TestSupport::ContentFixture::Write(out, options))
        std::cout << path << "\n";
    return 0;
}

int Serve(const std::string& out, uint16_t port)
{
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // Blocked before the server's threads start, so that only sigtimedwait below takes them.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    TestSupport::HttpTestServer::Options serverOptions;
    serverOptions.Port = port;
    serverOptions.MaxConnections = 100000;
    TestSupport::ContentServer server(serverOptions);
    TestSupport::ContentFixture::Options options;
    options.Root = server.Root();
    TestSupport::ContentFixture::Write(out, options);
    const size_t served = server.ServeFolder(std::string(out) + "/cdn");
    std::cout << "norveks-contentfix serving " << served << " files; content root " << server.Root()
              << "; resources " << out << "/resources" << std::endl;

    size_t printed = 0;
    for (;;)
    {
        timespec wait{0, 100 * 1000 * 1000};
        if (sigtimedwait(&signals, nullptr, &wait) > 0)
            break;
        const auto requests = server.Requests();
        for (; printed < requests.size(); ++printed)
            std::cout << requests[printed].Method << " " << requests[printed].Target << std::endl;
    }
    return 0;
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return Usage();
    const std::string command = argv[1];
    std::string out;
    TestSupport::ContentFixture::Options options;
    long port = 0;
    for (int i = 2; i < argc; ++i)
    {
        const std::string argument = argv[i];
        if (argument == "--out" && i + 1 < argc)
            out = argv[++i];
        else if (argument == "--root" && i + 1 < argc)
            options.Root = argv[++i];
        else if (argument == "--port" && i + 1 < argc)
        {
            port = std::strtol(argv[++i], nullptr, 10);
            if (port < 0 || port > 65535)
                return Usage();
        }
        else
            return Usage();
    }
    if (out.empty())
        return Usage();
    try
    {
        if (command == "write")
            return Write(out, options);
        if (command == "serve")
            return Serve(out, static_cast<uint16_t>(port));
    }
    catch (const std::exception& failure)
    {
        std::cerr << "norveks-contentfix: " << failure.what() << "\n";
        return 1;
    }
    return Usage();
}
