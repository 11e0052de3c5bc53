#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/HttpTestServer.h"

namespace TestSupport
{
// The loopback content server: a map of paths under one content root, each with its own answer
// (status, body, a Content-Length that is right, absent or lying, a cut after N bytes, a stall
// until released, a redirect), and a record of every request. On HttpTestServer, so one
// connection per request on an ephemeral port of 127.0.0.1.
class ContentServer
{
public:
    using Response = HttpTestServer::Response;
    using Request = HttpTestServer::Request;

    // Paths are given relative to the content root "/cdn/".
    static constexpr const char* RootPath = "/cdn/";

    ContentServer();
    explicit ContentServer(HttpTestServer::Options options);

    uint16_t Port() const { return _server.Port(); }
    // "http://127.0.0.1:<port>/cdn/": the content root a manifest or the client names.
    std::string Root() const;
    // The root followed by the relative path.
    std::string Url(const std::string& relative) const;
    // The server path of a relative path ("/cdn/" + relative).
    static std::string PathOf(const std::string& relative);

    // Answers for a relative path.
    void Serve(const std::string& relative, const std::vector<uint8_t>& bytes);
    void Serve(const std::string& relative, const std::string& text);
    void Route(const std::string& relative, Response response);
    // Every file under the folder at the root, by its relative path; the number served.
    size_t ServeFolder(const std::filesystem::path& folder);

    // Answers to build on: the body with a right length, none, or a lying one; cut after
    // `bytes`; stalled after `bytes` until Release; a status; a redirect to another address.
    static Response Body(const std::vector<uint8_t>& bytes);
    static Response WithoutLength(const std::vector<uint8_t>& bytes);
    static Response LyingLength(const std::vector<uint8_t>& bytes, int64_t declared);
    static Response CutAfter(const std::vector<uint8_t>& bytes, int64_t sent, bool sendLength = true);
    static Response StallAfter(const std::vector<uint8_t>& bytes, int64_t sent);
    static Response Status(int32_t status);
    static Response Redirect(const std::string& location);

    std::vector<Request> Requests() const { return _server.Requests(); }
    size_t RequestCount() const { return _server.RequestCount(); }
    size_t RequestCount(const std::string& relative) const { return _server.RequestCount(PathOf(relative)); }
    // Stalled answers go on.
    void Release() { _server.Release(); }

    HttpTestServer& Server() { return _server; }

private:
    HttpTestServer _server;
};
}  // namespace TestSupport
