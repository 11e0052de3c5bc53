#pragma once

#include <chrono>
#include <cstddef>
#include <memory>

#include "platform/io/HttpTransport.h"

namespace IO
{
// HTTP over libcurl's multi interface, driven without threads of its own: Pump does the work
// that is ready and returns (name lookups run on curl's resolver threads). Only http and https
// are allowed, for the first address and every redirect, so an address from a downloaded file
// can't read a local file through file://. A status of 400 or above fails the transfer. The
// time-out and stall limits are judged on the engine's clock, so tests drive them.
class HttpCurlTransport final : public HttpTransport
{
public:
    HttpCurlTransport();
    ~HttpCurlTransport() override;
    HttpCurlTransport(const HttpCurlTransport&) = delete;
    HttpCurlTransport& operator=(const HttpCurlTransport&) = delete;

    std::shared_ptr<HttpTransfer> Send(HttpRequest request) override;
    void Pump() override;
    void WaitForActivity(std::chrono::milliseconds timeout) override;
    std::size_t ActiveCount() const override;
    void AbortAll() override;

private:
    struct Impl;
    std::shared_ptr<Impl> _impl;
};
}  // namespace IO
