#include "platform/io/HttpTransfer.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "platform/engine/AsyncOperation.h"

namespace IO
{
namespace
{
bool EqualsIgnoreCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) {
                                                  return std::tolower(static_cast<unsigned char>(x)) ==
                                                         std::tolower(static_cast<unsigned char>(y));
                                              });
}
}  // namespace

const char* HttpFailureName(HttpFailure failure)
{
    switch (failure)
    {
        case HttpFailure::None:
            return "None";
        case HttpFailure::UnsupportedUrl:
            return "UnsupportedUrl";
        case HttpFailure::Connection:
            return "Connection";
        case HttpFailure::HttpStatus:
            return "HttpStatus";
        case HttpFailure::TimedOut:
            return "TimedOut";
        case HttpFailure::Stalled:
            return "Stalled";
        case HttpFailure::DiskSpace:
            return "DiskSpace";
        case HttpFailure::File:
            return "File";
        case HttpFailure::TooLarge:
            return "TooLarge";
        case HttpFailure::Aborted:
            return "Aborted";
    }
    return "Unknown";
}

HttpTransfer::HttpTransfer(HttpRequest request, double now)
    : _request(std::move(request)),
      _startTime(now),
      _lastActivity(now),
      _operation(std::make_shared<Engine::AsyncOperation>())
{
}

HttpTransfer::~HttpTransfer() = default;

std::string HttpTransfer::ResponseHeader(std::string_view name) const
{
    for (const auto& [key, value] : _responseHeaders)
    {
        if (EqualsIgnoreCase(key, name))
            return value;
    }
    return {};
}

void HttpTransfer::OnCompleted(std::function<void(HttpTransfer&)> callback)
{
    if (!callback)
        return;
    // The transport holds the transfer while it completes, so `this` outlives the callback.
    _operation->OnCompleted([this, callback = std::move(callback)](Engine::AsyncOperation&)
                            { callback(*this); });
}

void HttpTransfer::Abort()
{
    if (_done)
        return;
    // A completion callback may drop the caller's last reference.
    auto self = shared_from_this();
    if (auto cancel = std::exchange(_cancel, nullptr))
        cancel();
    Finish(HttpFailure::Aborted, "Request aborted");
}

HttpFailure HttpTransfer::ExpiredLimit(double now) const
{
    if (_request.TimeoutSeconds > 0 && now - _startTime >= _request.TimeoutSeconds)
        return HttpFailure::TimedOut;
    if (_request.StallSeconds > 0 && now - _lastActivity >= _request.StallSeconds)
        return HttpFailure::Stalled;
    return HttpFailure::None;
}

void HttpTransfer::SetProgress(float progress)
{
    // Below 1 until done: an announced length can be wrong.
    _progress = std::clamp(progress, 0.f, 0.999f);
    _operation->SetProgress(_progress);
}

void HttpTransfer::Finish(HttpFailure failure, std::string error)
{
    if (_done)
        return;
    _done = true;
    _cancel = nullptr;
    _failure = failure;
    _error = std::move(error);
    if (failure == HttpFailure::None)
        _progress = 1.f;
    _operation->Complete();
}

Engine::AsyncWait operator co_await(const std::shared_ptr<HttpTransfer>& transfer)
{
    return Engine::AsyncWait(transfer ? transfer->Operation() : nullptr);
}
}  // namespace IO
