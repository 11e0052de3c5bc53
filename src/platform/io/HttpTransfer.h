#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Routine.h"
#include "platform/io/HttpRequest.h"

namespace Engine
{
class AsyncOperation;
}

namespace IO
{
// Why a transfer failed; callers tell the kinds apart (a full disk is not a connection error).
enum class HttpFailure : int32_t
{
    None = 0,
    // Not an absolute http or https address, or a redirect to another scheme.
    UnsupportedUrl = 1,
    // Name lookup, connection, TLS, or a transfer that broke off.
    Connection = 2,
    // The server answered with a status of 400 or above.
    HttpStatus = 3,
    // The request's TimeoutSeconds ran out.
    TimedOut = 4,
    // Nothing moved for the request's StallSeconds.
    Stalled = 5,
    // The disk holding DownloadFile is full (ENOSPC, EDQUOT).
    DiskSpace = 6,
    // DownloadFile could not be opened or written for another reason.
    File = 7,
    // The body passed the request's MaxBodySize.
    TooLarge = 8,
    Aborted = 9,
};

const char* HttpFailureName(HttpFailure failure);

// One running request, made by a transport's Send. Main thread only. The transport moves it on
// in its Pump (once a frame) and keeps it alive while it runs; the holder reads its state and
// may Abort it. A routine waits for it with `co_await transfer;`.
class HttpTransfer final : public std::enable_shared_from_this<HttpTransfer>
{
public:
    explicit HttpTransfer(HttpRequest request, double now);
    ~HttpTransfer();
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;

    const HttpRequest& Request() const { return _request; }

    bool IsDone() const { return _done; }
    // Done without a failure: a status below 400 and the whole body received (and written).
    bool Succeeded() const { return _done && _failure == HttpFailure::None; }
    HttpFailure Failure() const { return _failure; }
    // Says what went wrong, for logs; empty on success.
    const std::string& Error() const { return _error; }

    // Status of the last response (after redirects); 0 until one arrives.
    int32_t Status() const { return _status; }
    const HttpHeaders& ResponseHeaders() const { return _responseHeaders; }
    // The first header of that name (case-insensitive), or empty.
    std::string ResponseHeader(std::string_view name) const;

    // The body kept in memory: the whole body of a memory download; for a file download only the
    // body of an error status.
    const std::vector<uint8_t>& Body() const { return _body; }
    std::string Text() const { return std::string(_body.begin(), _body.end()); }

    // Body bytes received so far (decoded).
    int64_t BytesReceived() const { return _bytesReceived; }
    // The announced length of the body, or -1 when the response gives none.
    int64_t ContentLength() const { return _contentLength; }
    // Fraction of the announced length received, 0 to 1; stays 0 without a length; 1 once done.
    float DownloadProgress() const { return _progress; }
    // Engine real time of the last bytes moved (or of the start).
    double LastActivity() const { return _lastActivity; }

    // Runs once the transfer is done (at once when it is).
    void OnCompleted(std::function<void(HttpTransfer&)> callback);
    // Done operation for routines and other waiters.
    const std::shared_ptr<Engine::AsyncOperation>& Operation() const { return _operation; }

    // Stops the transfer and completes it as Aborted (its completion callbacks run inside);
    // nothing once done.
    void Abort();

private:
    friend class HttpCurlTransport;
    friend class HttpScriptedTransport;

    // The time-out or stall that has run out at `now`, or None.
    HttpFailure ExpiredLimit(double now) const;
    void NoteActivity(double now) { _lastActivity = now; }
    void SetProgress(float progress);
    // Marks it done and runs the callbacks; only the first call counts.
    void Finish(HttpFailure failure, std::string error);

    HttpRequest _request;
    double _startTime;
    double _lastActivity;
    bool _done = false;
    HttpFailure _failure = HttpFailure::None;
    std::string _error;
    int32_t _status = 0;
    HttpHeaders _responseHeaders;
    std::vector<uint8_t> _body;
    int64_t _bytesReceived = 0;
    int64_t _contentLength = -1;
    float _progress = 0.f;
    std::shared_ptr<Engine::AsyncOperation> _operation;
    // Set by the transport: takes the transfer out of it without completing it.
    std::function<void()> _cancel;
};

// `co_await transfer;` in a routine: resumes once the transfer is done. A null transfer counts
// as done.
Engine::AsyncWait operator co_await(const std::shared_ptr<HttpTransfer>& transfer);
}  // namespace IO
