/*
 * Answers HTTP requests from a table of prepared answers, without a network. Send records the
 * request, copies the matching answer and queues both as a Pending with a due time on the engine
 * clock. Pump picks those that are due, failed at the start or over their limits, removes them
 * from the queue, and then delivers them. Deliver applies the request's size limits and writes to
 * a file or to memory, so the transfer ends as it would with a real response.
 */
#include "platform/io/HttpScriptedTransport.h"

#include <algorithm>
#include <utility>

#include "platform/engine/Time.h"
#include "platform/io/HttpClient.h"
#include "platform/io/HttpFileSink.h"

namespace IO
{
namespace
{
// "/list?page=2" gives "/list"; with no question mark, find returns npos and the whole text is
// kept.
std::string WithoutQuery(const std::string& url)
{
    return url.substr(0, url.find('?'));
}
}  // namespace

// One request waiting for its answer. It is shared, so Pump can go on using it after it has left
// the queue.
struct HttpScriptedTransport::Pending
{
    std::shared_ptr<HttpTransfer> transfer;
    Answer answer;
    // Engine time from which the answer may be delivered.
    double due = 0;
    HttpFileSink file;
    // The file could not be opened: the transfer fails in the next Pump.
    HttpFailure startFailure = HttpFailure::None;
    std::string startError;
};

HttpScriptedTransport::Answer HttpScriptedTransport::Answer::Text(std::string body, int32_t status)
{
    return Bytes(std::vector<uint8_t>(body.begin(), body.end()), status);
}

HttpScriptedTransport::Answer HttpScriptedTransport::Answer::Bytes(std::vector<uint8_t> body, int32_t status)
{
    Answer answer;
    answer.Status = status;
    answer.Body = std::move(body);
    return answer;
}

// An answer that stands for a transfer with no response: Deliver reports the failure and leaves
// status, headers and body untouched.
HttpScriptedTransport::Answer HttpScriptedTransport::Answer::Fail(HttpFailure failure, std::string error)
{
    Answer answer;
    answer.Status = 0;
    answer.Failure = failure;
    answer.Error = std::move(error);
    return answer;
}

// Pump does not deliver it, so the transfer ends only through a limit, a failed start or an abort.
HttpScriptedTransport::Answer HttpScriptedTransport::Answer::Held()
{
    Answer answer;
    answer.Hold = true;
    return answer;
}

// Addresses without an answer get a 404. _alive is a token whose end tells the _cancel functions
// that this object is gone.
HttpScriptedTransport::HttpScriptedTransport()
    : _defaultAnswer(Answer::Text("Not Found", 404)), _alive(std::make_shared<bool>(true))
{
}

HttpScriptedTransport::~HttpScriptedTransport() = default;

// Replaces an earlier answer for the address. Requests already sent keep the copy they took.
void HttpScriptedTransport::SetAnswer(const std::string& url, Answer answer)
{
    _answers[url] = std::move(answer);
}

void HttpScriptedTransport::SetDefaultAnswer(Answer answer)
{
    _defaultAnswer = std::move(answer);
}

// Both sides lose their query, so asking for "/list?page=1" also counts "/list?page=2".
std::size_t HttpScriptedTransport::CountRequests(const std::string& url) const
{
    const std::string wanted = WithoutQuery(url);
    return static_cast<std::size_t>(std::count_if(_requests.begin(), _requests.end(),
                                                  [&](const HttpRequest& r)
                                                  { return WithoutQuery(r.Url) == wanted; }));
}

// The exact address wins, then the one without its query, then the default. An answer set for
// "/list" thus serves "/list?page=2" unless that has its own.
const HttpScriptedTransport::Answer& HttpScriptedTransport::AnswerFor(const std::string& url) const
{
    if (auto it = _answers.find(url); it != _answers.end())
        return it->second;
    if (auto it = _answers.find(WithoutQuery(url)); it != _answers.end())
        return it->second;
    return _defaultAnswer;
}

std::shared_ptr<HttpTransfer> HttpScriptedTransport::Send(HttpRequest request)
{
    // Recorded before the request is moved from, and before it is checked, so refused addresses
    // are counted as well.
    _requests.push_back(request);
    const double now = Engine::Time::RealtimeSinceStartup();
    auto pending = std::make_shared<Pending>();
    pending->transfer = std::make_shared<HttpTransfer>(std::move(request), now);
    pending->answer = AnswerFor(pending->transfer->Request().Url);
    pending->due = now + pending->answer.DelaySeconds;
    const auto& file = pending->transfer->Request().DownloadFile;
    // Tested before the file is opened, so a refused address does not create or empty one.
    if (!HttpClient::IsFetchable(pending->transfer->Request().Url))
    {
        pending->startFailure = HttpFailure::UnsupportedUrl;
        pending->startError = "Only http and https addresses are fetched";
    }
    else if (!file.empty() && !pending->file.Open(file))
    {
        pending->startFailure = pending->file.Failure();
        pending->startError = pending->file.Error();
    }
    // The lambda holds a plain this, so it first checks the token; a transfer may outlive the
    // transport.
    pending->transfer->_cancel = [alive = std::weak_ptr<bool>(_alive), this, raw = pending.get()]
    {
        if (alive.lock())
            std::erase_if(_pending, [raw](const auto& p) { return p.get() == raw; });
    };
    _pending.push_back(pending);
    return pending->transfer;
}

// Fills and finishes one transfer. Pump has already taken it off the queue, as Finish may run
// callbacks that change the queue.
void HttpScriptedTransport::Deliver(Pending& pending)
{
    HttpTransfer& transfer = *pending.transfer;
    const Answer& answer = pending.answer;
    const double now = Engine::Time::RealtimeSinceStartup();
    if (pending.startFailure != HttpFailure::None)
    {
        transfer.Finish(pending.startFailure, pending.startError);
        return;
    }
    if (answer.Failure != HttpFailure::None)
    {
        pending.file.Close();
        transfer.Finish(answer.Failure, answer.Error);
        return;
    }
    transfer._status = answer.Status;
    transfer._responseHeaders = answer.Headers;
    transfer._contentLength = static_cast<int64_t>(answer.Body.size());
    transfer.NoteActivity(now);
    const bool errorStatus = answer.Status >= 400;
    const auto size = answer.Body.size();
    // The whole body is judged at once: 11 bytes against a limit of 10 fail with none written,
    // while 10 pass.
    if (pending.file.IsOpen() && !errorStatus)
    {
        const int64_t limit = transfer._request.MaxFileSize;
        if (limit >= 0 && static_cast<int64_t>(size) > limit)
        {
            pending.file.Close();
            transfer.Finish(HttpFailure::TooLarge, "Body larger than " + std::to_string(limit) + " bytes");
            return;
        }
        // Close runs only after a full write, and its result counts too, as it can report a late
        // error.
        const bool written = pending.file.Write(answer.Body.data(), size) && pending.file.Close();
        if (!written)
        {
            transfer.Finish(pending.file.Failure(), pending.file.Error());
            return;
        }
    }
    else
    {
        // Reached by requests without a file and by error statuses, whose body goes to memory and
        // leaves the opened file empty.
        pending.file.Close();
        if (size > transfer._request.MaxBodySize)
        {
            transfer.Finish(errorStatus ? HttpFailure::HttpStatus : HttpFailure::TooLarge,
                            errorStatus ? "HTTP " + std::to_string(answer.Status) : "Body too large");
            return;
        }
        transfer._body = answer.Body;
    }
    transfer._bytesReceived = static_cast<int64_t>(size);
    if (errorStatus)
        transfer.Finish(HttpFailure::HttpStatus, "HTTP " + std::to_string(answer.Status));
    else
        transfer.Finish(HttpFailure::None, {});
}

void HttpScriptedTransport::Pump()
{
    if (_pumping)
        return;
    _pumping = true;
    const double now = Engine::Time::RealtimeSinceStartup();
    std::vector<std::shared_ptr<Pending>> ready;
    std::vector<std::pair<std::shared_ptr<Pending>, HttpFailure>> expired;
    for (const auto& pending : _pending)
    {
        // A failed start is reported at once, whatever the answer's delay or hold. Limits are
        // looked at only for transfers that are not ready, so an answer due in this round wins
        // over a time-out.
        const bool failedAtStart = pending->startFailure != HttpFailure::None;
        if (failedAtStart || (!pending->answer.Hold && now >= pending->due))
            ready.push_back(pending);
        else if (const HttpFailure limit = pending->transfer->ExpiredLimit(now); limit != HttpFailure::None)
            expired.emplace_back(pending, limit);
    }
    // Out of the transport now: an Abort from an earlier callback only completes them.
    for (const auto& pending : ready)
        pending->transfer->_cancel = nullptr;
    for (const auto& [pending, limit] : expired)
        pending->transfer->_cancel = nullptr;
    // The queue is settled before any delivery, so callbacks may send or abort without disturbing
    // a loop over it.
    std::erase_if(_pending,
                  [&](const auto& p)
                  {
                      return std::find(ready.begin(), ready.end(), p) != ready.end() ||
                             std::any_of(expired.begin(), expired.end(),
                                         [&](const auto& e) { return e.first == p; });
                  });
    _pumping = false;
    for (auto& pending : ready)
    {
        // A callback of an earlier delivery may have aborted it.
        if (pending->transfer->IsDone())
            continue;
        Deliver(*pending);
    }
    for (auto& [pending, limit] : expired)
    {
        // Closed before Finish, so a callback finds the file no longer held open.
        pending->file.Close();
        pending->transfer->Finish(limit, limit == HttpFailure::TimedOut ? "Timed out" : "Nothing received");
    }
}

std::size_t HttpScriptedTransport::ActiveCount() const
{
    return _pending.size();
}

void HttpScriptedTransport::AbortAll()
{
    // A copy, because aborting a transfer can erase it from _pending during the loop.
    auto pending = _pending;
    for (auto& p : pending)
        p->transfer->Abort();
}
}  // namespace IO
