#pragma once

#include <chrono>
#include <cstddef>
#include <memory>

#include "platform/io/HttpRequest.h"
#include "platform/io/HttpTransfer.h"

namespace IO
{
// What carries HTTP requests: libcurl in the client (HttpCurlTransport), a script in tests
// (HttpScriptedTransport). Main thread only.
class HttpTransport
{
public:
    virtual ~HttpTransport() = default;

    // Starts a transfer. A request that cannot start (an address that is not http or https, a
    // file that cannot be opened) gives a transfer that fails in the next Pump, never inside Send.
    virtual std::shared_ptr<HttpTransfer> Send(HttpRequest request) = 0;
    // Moves the running transfers on, applies their time-out and stall limits and completes the
    // ones that ended. Completion callbacks run here, after the transport's own bookkeeping, and
    // may send or abort transfers. A call from inside a callback does nothing.
    virtual void Pump() = 0;
    // Blocks up to the time until there is network activity to pump (nothing to wait for: returns
    // at once). For tests and tools; the frame loop never waits here.
    virtual void WaitForActivity(std::chrono::milliseconds timeout) = 0;
    // Transfers started and not yet completed.
    virtual std::size_t ActiveCount() const = 0;
    // Completes every running transfer as Aborted.
    virtual void AbortAll() = 0;
};
}  // namespace IO
