#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace TestSupport
{
// An HTTP/1.1 listener on an ephemeral port of 127.0.0.1 for tests of HTTP clients. Each path has
// a scripted response (status, headers, body, with or without Content-Length, a delay, a hold
// until released, a body streamed on request); every request is recorded. One connection, one
// request: answers carry "Connection: close". Everything is bounded: connections, request sizes,
// and every wait (a hold or a stream ends by itself after Options::HoldLimit). Thread-safe; the
// destructor wakes and joins every thread.
class HttpTestServer
{
public:
    using HeaderList = std::vector<std::pair<std::string, std::string>>;

    struct Response
    {
        int32_t Status = 200;
        // Empty: the usual text for the status.
        std::string Reason;
        HeaderList Headers;
        std::string Body;
        // Without Content-Length the body ends when the connection closes.
        bool SendLength = true;
        // Real time before the answer.
        int32_t DelayMilliseconds = 0;
        // Nothing is sent until Release().
        bool Hold = false;
        // After the head and Body, the connection stays open and sends what Push gives until
        // EndStream(). Implies no Content-Length.
        bool Stream = false;
        // Sent as Content-Length instead of the body's true length (with SendLength), to lie.
        int64_t DeclaredLength = -1;
        // Only this many bytes of Body go out, then the connection closes.
        int64_t CutAfter = -1;
        // After this many bytes of Body nothing more is sent until Release(): a stall mid-body.
        int64_t HoldAfter = -1;

        static Response Text(std::string body, int32_t status = 200);
        static Response Bytes(const std::vector<uint8_t>& body, std::string contentType,
                              int32_t status = 200);
        static Response Redirect(std::string location, int32_t status = 302);
    };

    struct Request
    {
        std::string Method;
        // As sent: path and query.
        std::string Target;
        std::string Path;
        std::string Query;
        HeaderList Headers;
        std::string Body;

        // The first header of that name (case-insensitive), or empty.
        std::string Header(const std::string& name) const;
    };

    struct Options
    {
        std::chrono::milliseconds HoldLimit{10'000};
        int32_t MaxConnections = 64;
        std::size_t MaxRequestBytes = 1024 * 1024;
        // 0: an ephemeral port.
        uint16_t Port = 0;
    };

    HttpTestServer();
    explicit HttpTestServer(Options options);
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    static constexpr const char* Host = "127.0.0.1";
    uint16_t Port() const { return _port; }
    // "http://127.0.0.1:<port>" followed by the path.
    std::string Url(const std::string& path) const;

    // The response for a path (without query); replaces an earlier one. Paths without a route
    // answer 404.
    void Route(const std::string& path, Response response);

    std::vector<Request> Requests() const;
    std::size_t RequestCount() const;
    std::size_t RequestCount(const std::string& path) const;
    bool WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const;

    // Held answers go out.
    void Release();
    // Bytes for the streamed answers; false when no stream is open.
    bool Push(const std::string& bytes);
    // Ends the streamed answers (the connection closes after what was pushed).
    void EndStream();
    // Waits until an open stream exists.
    bool WaitForStream(std::chrono::milliseconds timeout) const;

    // Connections the client closed while the server was holding or streaming an answer.
    int32_t ClientClosedCount() const;
    bool WaitForClientClosed(int32_t count, std::chrono::milliseconds timeout) const;

private:
    struct Connection
    {
        int fd = -1;
        std::thread thread;
    };

    void AcceptLoop();
    void Serve(int fd);
    // Reads one request; false when the client sent none or too much.
    bool ReadRequest(int fd, Request& request);
    // Waits in slices until `done` says so, the hold limit passes or the server stops; true when
    // `done` ended it. Sets clientClosed when the client went away meanwhile.
    template <class Done>
    bool WaitWhileOpen(int fd, std::chrono::milliseconds limit, Done done, bool& clientClosed);
    bool Stopping() const;

    Options _options;
    int _listenFd = -1;
    uint16_t _port = 0;
    std::thread _acceptThread;

    mutable std::mutex _mutex;
    mutable std::condition_variable _changed;
    bool _stopping = false;
    std::map<std::string, Response> _routes;
    std::vector<Request> _requests;
    std::vector<std::shared_ptr<Connection>> _connections;
    uint64_t _releases = 0;
    std::deque<std::string> _streamQueue;
    int32_t _openStreams = 0;
    uint64_t _streamEnds = 0;
    int32_t _clientClosed = 0;
};
}  // namespace TestSupport
