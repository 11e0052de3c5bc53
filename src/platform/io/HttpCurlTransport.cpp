/*
 * Runs HTTP transfers on one curl multi handle, with progress made only while Pump is being
 * called. Start turns a request into a curl easy handle plus an Active entry whose address curl
 * hands back to the callbacks. OnHeader, OnWrite and OnProgress then fill the shared HttpTransfer
 * while curl_multi_perform runs. Pump gathers what finished, expired or could not start into a
 * local list, takes those entries out of the transport, and only then calls Finish on each. A
 * transfer reaches back into the transport through its _cancel function, which holds the Impl
 * weakly and is cleared before the transfer is finished.
 */
#include "platform/io/HttpCurlTransport.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/io/HttpClient.h"
#include "platform/io/HttpFileSink.h"

namespace IO
{
namespace
{
constexpr const char* AllowedProtocols = "http,https";
constexpr long MaxRedirects = 10;
// What is kept of a response head; curl itself bounds each header line.
constexpr std::size_t MaxHeaderCount = 200;
constexpr std::size_t MaxHeaderBytes = 256 * 1024;

// curl_global_init has to run before other curl calls. If it fails, the exception leaves the
// once_flag unset, so the next transport tries again.
void EnsureCurlInitialised()
{
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
                           throw std::runtime_error("curl_global_init failed");
                   });
}

// One clock for start times, activity marks and limits; mixing in another would make ExpiredLimit
// compare unrelated times.
double Now()
{
    return Engine::Time::RealtimeSinceStartup();
}

// Cuts blanks and line ends from both ends, so " text/html\r\n" becomes "text/html"; text of
// blanks alone gives an empty string.
std::string Trim(std::string_view text)
{
    const auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string_view::npos)
        return {};
    const auto end = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(begin, end - begin + 1));
}

// A header that would let its text write other headers (CR, LF, NUL), or has no name.
bool IsSafeHeader(const std::string& name, const std::string& value)
{
    // The explicit count of 5 makes the search include the NUL, where a plain C string would end.
    // The space is refused too, so "X A" is not a valid name.
    if (name.empty() || name.find_first_of(":\r\n\0 ", 0, 5) != std::string::npos)
        return false;
    return value.find_first_of("\r\n\0", 0, 3) == std::string::npos;
}
}  // namespace

struct HttpCurlTransport::Impl
{
    // State of one running transfer. curl keeps raw pointers to it and to its errorBuffer, so it
    // lives behind a unique_ptr: the vector may grow or shift without moving it.
    struct Active
    {
        std::shared_ptr<HttpTransfer> transfer;
        CURL* easy = nullptr;
        curl_slist* headers = nullptr;
        bool toFile = false;
        HttpFileSink file;
        // Set by the callbacks when they stop the transfer; wins over curl's result.
        HttpFailure failure = HttpFailure::None;
        // Text that goes with failure; used only when a callback stopped the transfer.
        std::string error;
        // Trimmed first line of the latest response head, kept as the error text for a status of
        // 400 or above.
        std::string statusLine;
        std::size_t headerBytes = 0;
        // Highest upload count seen so far; OnProgress compares against it to tell real movement
        // from a repeated call.
        curl_off_t uploaded = 0;
        char errorBuffer[CURL_ERROR_SIZE] = {};
    };

    // A result waiting to be reported. It shares ownership of the transfer, which must outlive the
    // Active entry that Detach destroys.
    struct Ended
    {
        std::shared_ptr<HttpTransfer> transfer;
        HttpFailure failure;
        std::string error;
    };

    CURLM* multi = nullptr;
    std::vector<std::unique_ptr<Active>> active;
    // Requests that could not start; they fail in the next Pump.
    std::vector<Ended> pendingFailures;
    // True while Pump works on the lists and the multi handle; a nested Pump in that time returns
    // at once.
    bool pumping = false;

    Impl()
    {
        EnsureCurlInitialised();
        multi = curl_multi_init();
        if (!multi)
            throw std::runtime_error("curl_multi_init failed");
    }

    ~Impl()
    {
        // Detach removes the entry it is given, so the loop shrinks the list to nothing. The easy
        // handles have to leave the multi handle before it is cleaned up.
        while (!active.empty())
            Detach(active.back().get());
        curl_multi_cleanup(multi);
    }

    // Takes one transfer out of curl and frees what it held, without finishing the transfer. A
    // pointer that is no longer in the list is ignored, and it is compared without being
    // dereferenced.
    void Detach(Active* entry)
    {
        auto it =
            std::find_if(active.begin(), active.end(), [entry](const auto& a) { return a.get() == entry; });
        if (it == active.end())
            return;
        // Ownership moves to a local so that the entry, with the error buffer curl points to,
        // stays alive until the handle is gone.
        std::unique_ptr<Active> owned = std::move(*it);
        active.erase(it);
        // Order matters: off the multi handle first, then the easy handle, then the header list,
        // which curl uses without copying.
        curl_multi_remove_handle(multi, owned->easy);
        curl_easy_cleanup(owned->easy);
        curl_slist_free_all(owned->headers);
        owned->file.Close();
    }

    void DropPending(const HttpTransfer* transfer)
    {
        std::erase_if(pendingFailures, [transfer](const Ended& e) { return e.transfer.get() == transfer; });
    }

    // Body bytes from curl, already decoded. Returning anything but the given length makes curl
    // end the transfer with a write error; the reason is left in entry.failure for Outcome.
    static size_t OnWrite(char* data, size_t size, size_t count, void* user)
    {
        auto& entry = *static_cast<Active*>(user);
        const size_t length = size * count;
        HttpTransfer& transfer = *entry.transfer;
        transfer.NoteActivity(Now());
        // OnHeader set the status at the end of the head, before body bytes arrive. An error page
        // therefore goes to memory even for a download to a file.
        const bool errorStatus = transfer._status >= 400;
        if (entry.toFile && !errorStatus)
        {
            const int64_t limit = transfer._request.MaxFileSize;
            // Checked before writing: with a limit of 1000, 900 bytes received and 200 arriving,
            // 1100 is too many and none of the 200 reach the file.
            if (limit >= 0 && transfer._bytesReceived + static_cast<int64_t>(length) > limit)
            {
                entry.failure = HttpFailure::TooLarge;
                entry.error = "Body larger than " + std::to_string(limit) + " bytes";
                return 0;
            }
            if (!entry.file.Write(reinterpret_cast<const uint8_t*>(data), length))
            {
                entry.failure = entry.file.Failure();
                entry.error = entry.file.Error();
                return 0;
            }
        }
        else
        {
            // The same check for memory, against MaxBodySize. A body that ends exactly at the
            // limit is accepted.
            if (transfer._body.size() + length > transfer._request.MaxBodySize)
            {
                // An error body need not be whole; the status is the failure.
                entry.failure = errorStatus ? HttpFailure::HttpStatus : HttpFailure::TooLarge;
                entry.error = errorStatus ? entry.statusLine
                                          : "Body larger than " +
                                                std::to_string(transfer._request.MaxBodySize) + " bytes";
                return 0;
            }
            transfer._body.insert(transfer._body.end(), data, data + length);
        }
        transfer._bytesReceived += static_cast<int64_t>(length);
        return length;
    }

    // Called by curl once for each complete header line, including the status line and the blank
    // line that ends the head.
    static size_t OnHeader(char* data, size_t size, size_t count, void* user)
    {
        auto& entry = *static_cast<Active*>(user);
        const size_t length = size * count;
        HttpTransfer& transfer = *entry.transfer;
        transfer.NoteActivity(Now());
        const std::string_view line(data, length);
        if (line.starts_with("HTTP/"))
        {
            // A new response (after a redirect or an interim 100): its head replaces the last one.
            transfer._responseHeaders.clear();
            entry.headerBytes = 0;
            entry.statusLine = Trim(line);
            return length;
        }
        // End of the head: the status is stored here because OnWrite chooses between file and
        // memory by it. A length of -1 means the server gave none.
        if (line == "\r\n" || line == "\n")
        {
            long status = 0;
            curl_easy_getinfo(entry.easy, CURLINFO_RESPONSE_CODE, &status);
            transfer._status = static_cast<int32_t>(status);
            curl_off_t contentLength = -1;
            curl_easy_getinfo(entry.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &contentLength);
            transfer._contentLength = contentLength;
            return length;
        }
        const auto colon = line.find(':');
        // Lines over the limits are dropped while the transfer goes on, since returning less than
        // length would abort it. With 262000 bytes kept, a line of 200 would pass 262144 and is
        // skipped, though a shorter one after it can still fit.
        if (colon == std::string_view::npos || transfer._responseHeaders.size() >= MaxHeaderCount ||
            entry.headerBytes + length > MaxHeaderBytes)
            return length;
        entry.headerBytes += length;
        transfer._responseHeaders.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
        return length;
    }

    // Received bytes already count as activity in OnHeader and OnWrite, so only upload movement is
    // noted here.
    static int OnProgress(void* user, curl_off_t downloadTotal, curl_off_t downloaded, curl_off_t,
                          curl_off_t uploaded)
    {
        auto& entry = *static_cast<Active*>(user);
        HttpTransfer& transfer = *entry.transfer;
        // The total is 0 while the size is unknown, which would mean a division by zero; 25 of 100
        // bytes gives 0.25.
        if (downloadTotal > 0)
            transfer.SetProgress(
                static_cast<float>(static_cast<double>(downloaded) / static_cast<double>(downloadTotal)));
        // curl also calls this when nothing moves, so only a growing count may put off the stall
        // limit.
        if (uploaded > entry.uploaded)
        {
            entry.uploaded = uploaded;
            transfer.NoteActivity(Now());
        }
        // Any ordinary non-zero value would make curl abort the transfer.
        return 0;
    }

    // Turns curl's result into the one reported to the caller. The order of the checks is the
    // priority: a callback's own reason, then the HTTP status, then a failed close, then curl's
    // error.
    Ended Outcome(Active& entry, CURLcode code)
    {
        HttpTransfer& transfer = *entry.transfer;
        long status = 0;
        curl_easy_getinfo(entry.easy, CURLINFO_RESPONSE_CODE, &status);
        // Read again for transfers that ended before a full head arrived; the value is 0 when
        // there was no response.
        transfer._status = static_cast<int32_t>(status);
        // Closed whatever the result, so the file is no longer open when the caller hears of it.
        // With no file open and no earlier failure this is true.
        const bool closed = entry.file.Close();
        // After a callback returned 0, code is just a write error; the stored reason says whether
        // it was size, disk or status.
        if (entry.failure != HttpFailure::None)
            return {entry.transfer, entry.failure, entry.error};
        if (code == CURLE_OK)
        {
            // curl treats a 404 as a success, so the status has to be tested here.
            if (status >= 400)
                return {entry.transfer, HttpFailure::HttpStatus,
                        entry.statusLine.empty() ? "HTTP " + std::to_string(status) : entry.statusLine};
            if (!closed)
                return {entry.transfer, entry.file.Failure(), entry.file.Error()};
            return {entry.transfer, HttpFailure::None, {}};
        }
        // The buffer holds the detailed message when curl wrote one; otherwise its first character
        // is still NUL and the general text for the code is used.
        std::string error = entry.errorBuffer[0] ? entry.errorBuffer : curl_easy_strerror(code);
        switch (code)
        {
            case CURLE_UNSUPPORTED_PROTOCOL:
            case CURLE_URL_MALFORMAT:
                return {entry.transfer, HttpFailure::UnsupportedUrl, std::move(error)};
            case CURLE_OPERATION_TIMEDOUT:
                return {entry.transfer, HttpFailure::TimedOut, std::move(error)};
            case CURLE_HTTP_RETURNED_ERROR:
                return {entry.transfer, HttpFailure::HttpStatus, std::move(error)};
            case CURLE_FILESIZE_EXCEEDED:
                return {entry.transfer, HttpFailure::TooLarge, std::move(error)};
            // Covers failed lookups, refused connections and too many redirects, among others.
            default:
                return {entry.transfer, HttpFailure::Connection, std::move(error)};
        }
    }

    // Queues a failure for the next Pump, so that Send can return the transfer before it finishes.
    // Until then _cancel can still take it off the queue.
    void FailLater(std::shared_ptr<HttpTransfer> transfer, HttpFailure failure, std::string error,
                   const std::shared_ptr<Impl>& self)
    {
        transfer->_cancel = [weak = std::weak_ptr<Impl>(self), raw = transfer.get()]
        {
            if (auto impl = weak.lock())
                impl->DropPending(raw);
        };
        pendingFailures.push_back({std::move(transfer), failure, std::move(error)});
    }

    // Sets up a transfer and returns it even when it can't start, so bad addresses and unopenable
    // files reach the caller as failed transfers. No network work is done here; that waits for
    // Pump. The self argument is this object's own shared pointer, needed for the weak reference
    // in _cancel.
    std::shared_ptr<HttpTransfer> Start(HttpRequest request, const std::shared_ptr<Impl>& self)
    {
        auto transfer = std::make_shared<HttpTransfer>(std::move(request), Now());
        const HttpRequest& spec = transfer->Request();
        const auto url = HttpClient::AbsoluteUrl(spec.Url);
        // Tested on the normalised address, the same text that is given to curl.
        if (!url || !HttpClient::IsFetchable(*url))
        {
            FailLater(transfer, HttpFailure::UnsupportedUrl, "Only http and https addresses are fetched",
                      self);
            return transfer;
        }
        // Until it is pushed into active, an early return destroys the entry, and its file sink
        // closes any open file.
        auto entry = std::make_unique<Active>();
        entry->transfer = transfer;
        entry->toFile = !spec.DownloadFile.empty();
        if (entry->toFile && !entry->file.Open(spec.DownloadFile))
        {
            FailLater(transfer, entry->file.Failure(), entry->file.Error(), self);
            return transfer;
        }
        CURL* easy = curl_easy_init();
        if (!easy)
        {
            FailLater(transfer, HttpFailure::Connection, "curl_easy_init failed", self);
            return transfer;
        }
        entry->easy = easy;
        Active* raw = entry.get();
        // curl copies the string, so the local url may go out of scope.
        curl_easy_setopt(easy, CURLOPT_URL, url->c_str());
        // The second option is needed because redirect targets are checked against their own list
        // of protocols.
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, AllowedProtocols);
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, AllowedProtocols);
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, MaxRedirects);
        // Keeps curl from using signals, for example for lookup time-outs, which is a hazard in a
        // process with several threads.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, raw->errorBuffer);
        // Lets Pump get from a finished easy handle back to its entry.
        curl_easy_setopt(easy, CURLOPT_PRIVATE, raw);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Impl::OnWrite);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, raw);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Impl::OnHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, raw);
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Impl::OnProgress);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, raw);
        // curl calls the progress function only when NOPROGRESS is off.
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        for (const auto& [name, value] : spec.Headers)
        {
            // Only the bad header is left out; the request is still sent without it.
            if (!IsSafeHeader(name, value))
            {
                Engine::Log::Error("HTTP header refused (empty name, or a line break in it): " +
                                   name.substr(0, 64));
                continue;
            }
            // "Name;" is curl's way of sending a header with an empty value ("Name:" removes one).
            const std::string line = value.empty() ? name + ";" : name + ": " + value;
            // The line is copied by curl, so the temporary string may go. A name "X-A" with no
            // value is passed as "X-A;".
            raw->headers = curl_slist_append(raw->headers, line.c_str());
        }
        if (spec.Method == HttpMethod::Post)
        {
            // No "Expect: 100-continue" pause before larger bodies.
            raw->headers = curl_slist_append(raw->headers, "Expect:");
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            // The size must be set before COPYPOSTFIELDS, which copies that many bytes at once;
            // otherwise curl would measure the body as a C string and stop at its first NUL.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(spec.Body.size()));
            curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS,
                             spec.Body.empty() ? "" : reinterpret_cast<const char*>(spec.Body.data()));
        }
        if (raw->headers)
            curl_easy_setopt(easy, CURLOPT_HTTPHEADER, raw->headers);
        if (curl_multi_add_handle(multi, easy) != CURLM_OK)
        {
            // The entry is not in active yet, so Detach would not find it and the handle and list
            // are freed by hand.
            curl_easy_cleanup(easy);
            curl_slist_free_all(raw->headers);
            FailLater(transfer, HttpFailure::Connection, "curl_multi_add_handle failed", self);
            return transfer;
        }
        // The weak pointer keeps a transfer held by a caller from keeping the transport alive, and
        // makes a late cancel do nothing once the Impl is gone.
        transfer->_cancel = [weak = std::weak_ptr<Impl>(self), raw]
        {
            if (auto impl = weak.lock())
                impl->Detach(raw);
        };
        active.push_back(std::move(entry));
        return transfer;
    }

    // Does one round: lets curl work, collects results, applies the limits, then reports.
    // Exceptions from the collecting part are passed on after the pumping flag is reset, without
    // which later calls would return at once.
    void Pump()
    {
        if (pumping)
            return;
        pumping = true;
        std::vector<Ended> ended;
        try
        {
            int running = 0;
            curl_multi_perform(multi, &running);
            int queued = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &queued))
            {
                if (message->msg != CURLMSG_DONE)
                    continue;
                Active* entry = nullptr;
                curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &entry);
                if (!entry)
                    continue;
                // Copied out first, because message is no longer valid once Detach has removed the
                // handle.
                const CURLcode code = message->data.result;
                ended.push_back(Outcome(*entry, code));
                // Out of the transport now: an Abort from an earlier callback only completes it.
                entry->transfer->_cancel = nullptr;
                Detach(entry);
            }
            // Taken after curl has run, so bytes that just arrived count before a transfer is
            // judged stalled.
            const double now = Now();
            // Collected first, because Detach erases from active and would break the loop over it.
            std::vector<Active*> expired;
            for (const auto& entry : active)
            {
                if (entry->transfer->ExpiredLimit(now) != HttpFailure::None)
                    expired.push_back(entry.get());
            }
            for (Active* entry : expired)
            {
                const HttpFailure failure = entry->transfer->ExpiredLimit(now);
                const HttpRequest& spec = entry->transfer->Request();
                std::string error = failure == HttpFailure::TimedOut
                                        ? "Timed out after " + std::to_string(spec.TimeoutSeconds) + " s"
                                        : "Nothing received for " + std::to_string(spec.StallSeconds) + " s";
                ended.push_back({entry->transfer, failure, std::move(error)});
                entry->transfer->_cancel = nullptr;
                Detach(entry);
            }
            // Moved to the local list and cleared before any callback, so a Send from a callback
            // can queue a new failure for the next round.
            for (auto& failed : pendingFailures)
            {
                failed.transfer->_cancel = nullptr;
                ended.push_back(std::move(failed));
            }
            pendingFailures.clear();
        }
        catch (...)
        {
            pumping = false;
            throw;
        }
        // Reset before the callbacks, so one that pumps again gets a full round; the results still
        // to report are in this call's own list.
        pumping = false;
        // Callbacks last: they may send, abort or drop transfers.
        for (auto& item : ended)
            item.transfer->Finish(item.failure, std::move(item.error));
    }
};

// Throws std::runtime_error when curl can't be initialised.
HttpCurlTransport::HttpCurlTransport() : _impl(std::make_shared<Impl>()) {}

HttpCurlTransport::~HttpCurlTransport() = default;

std::shared_ptr<HttpTransfer> HttpCurlTransport::Send(HttpRequest request)
{
    return _impl->Start(std::move(request), _impl);
}

void HttpCurlTransport::Pump()
{
    // The impl stays alive should a callback drop this transport.
    auto impl = _impl;
    impl->Pump();
}

void HttpCurlTransport::WaitForActivity(std::chrono::milliseconds timeout)
{
    // Nothing to wait for, or a queued failure that the next Pump can report without delay.
    if (_impl->active.empty() || !_impl->pendingFailures.empty())
        return;
    // Clamped before the narrowing to int: -5 becomes 0 and 90000 becomes 60000.
    const auto milliseconds = std::clamp<std::chrono::milliseconds::rep>(timeout.count(), 0, 60'000);
    curl_multi_poll(_impl->multi, nullptr, 0, static_cast<int>(milliseconds), nullptr);
}

// Includes requests that failed to start and wait to be reported.
std::size_t HttpCurlTransport::ActiveCount() const
{
    return _impl->active.size() + _impl->pendingFailures.size();
}

// Works on a copy of the transfers, since cancelling one erases it from the lists. The local impl
// keeps them alive should a callback drop this transport.
void HttpCurlTransport::AbortAll()
{
    auto impl = _impl;
    std::vector<std::shared_ptr<HttpTransfer>> running;
    for (const auto& entry : impl->active)
        running.push_back(entry->transfer);
    for (const auto& failed : impl->pendingFailures)
        running.push_back(failed.transfer);
    for (auto& transfer : running)
        transfer->Abort();
}
}  // namespace IO
