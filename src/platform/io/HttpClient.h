#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/io/HttpRequest.h"
#include "platform/io/HttpTransfer.h"

namespace IO
{
class HttpTransport;

// The process's HTTP client: one transport (libcurl unless a test installs another), pumped once
// a frame by a small component that Send puts into the scene when there is none ("HttpClient").
// Main thread only. A static-state reset aborts what runs and goes back to libcurl.
class HttpClient
{
public:
    static std::shared_ptr<HttpTransfer> Send(HttpRequest request);
    static std::shared_ptr<HttpTransfer> Get(std::string url);
    static std::shared_ptr<HttpTransfer> Post(std::string url, std::vector<uint8_t> body,
                                              HttpHeaders headers = {});

    static HttpTransport& Transport();
    // Null goes back to libcurl. Transfers of the previous transport are aborted.
    static void SetTransport(std::shared_ptr<HttpTransport> transport);

    // The frame's pump; the component calls it in its Update.
    static void Pump();
    // See HttpTransport::WaitForActivity.
    static void WaitForActivity(std::chrono::milliseconds timeout);

    // The absolute, escaped form of an address of any scheme (a space becomes %20), or none when
    // the text is not an absolute address.
    static std::optional<std::string> AbsoluteUrl(std::string_view text);
    // An absolute http or https address: the only ones the client fetches.
    static bool IsFetchable(std::string_view url);
};
}  // namespace IO
