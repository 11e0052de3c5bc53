/*
 * Drives one download as a coroutine on the cache object. DownloadRoutine makes the folder, checks
 * the address, then loops: it sends a request, watches its progress frame by frame, lets
 * CheckDownload judge the body, and either moves the file into place or cleans up and tries again.
 * The request in _request is the shared state: CurrentProgress and CheckDownload read it, while
 * Dispose and CleanDownloadRequest take it out before aborting it. The routine returns straight
 * after firing Done or Error, so nothing of the loader is used once a subscriber has run.
 */
#include "content/BundleLoader.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <utility>

#include "app/CoreBase.h"
#include "app/DateTime.h"
#include "app/ThreadObject.h"
#include "content/Bundle.h"
#include "content/BundleCache.h"
#include "platform/core/Format.h"
#include "platform/core/StaticState.h"
#include "platform/engine/Time.h"
#include "platform/io/HttpClient.h"
#include "platform/io/HttpTransfer.h"
#include "platform/io/ZipBundle.h"

namespace BundleCaching
{
namespace
{
std::function<bool()>& Reachability()
{
    // Allocated once and not deleted, so it outlives the destruction of other statics at exit.
    static std::function<bool()>* reachable = new std::function<bool()>;
    return *reachable;
}

STATIC_STATE_RESET(BundleLoader, [] { Reachability() = nullptr; });

bool IsDiskFull(const std::error_code& failure)
{
    // Error numbers mean something only within their category, so others count as not full. An
    // exhausted user quota (EDQUOT) is treated like a full disk.
    return failure.category() == std::generic_category() || failure.category() == std::system_category()
               ? failure.value() == ENOSPC || failure.value() == EDQUOT
               : false;
}

// A float as its shortest text of at most seven significant digits, a point as separator.
std::string FloatText(float value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(value));
    return buffer;
}

void Report(const std::string& text)
{
    CoreBase::TrySendLoadErrorToCrashReports(text);
}
}  // namespace

std::shared_ptr<BundleLoader> BundleLoader::DownloadFromWeb(const std::shared_ptr<Bundle>& bundle,
                                                            int32_t attemptCount)
{
    auto loader = std::make_shared<BundleLoader>(*bundle, attemptCount);
    // Without a cache object no routine starts, and the returned loader fires neither event.
    if (auto* cache = BundleCache::Existing())
        loader->_routine = cache->StartRoutine(loader->DownloadRoutine(bundle->UrlRoot() + bundle->Url));
    return loader;
}

BundleLoader::BundleLoader(const Bundle& bundle, int32_t attemptCount)
    : _filePath(bundle.FilePath()),
      _tempFilePath(GetTempFilePath(_filePath)),
      _attemptCount(attemptCount),
      _expectedSize(bundle.Size),
      _isEngineBundle(bundle.IsEngineBundle)
{
}

BundleLoader::~BundleLoader()
{
    Dispose();
}

void BundleLoader::SetNetworkReachability(std::function<bool()> reachable)
{
    Reachability() = std::move(reachable);
}

bool BundleLoader::IsNetworkReachable()
{
    const auto& reachable = Reachability();
    return !reachable || reachable();
}

void BundleLoader::Dispose()
{
    // Subscribers go first, so nothing that follows can reach them. The routine is stopped before
    // the abort, so it cannot take the aborted request for a failed attempt and retry. A second
    // call finds nothing left to do.
    Done.Clear();
    Error.Clear();
    if (_routine)
    {
        if (auto* cache = BundleCache::Existing())
            cache->StopRoutine(_routine);
        _routine = {};
    }
    if (auto request = std::exchange(_request, nullptr))
        request->Abort();
}

void BundleLoader::Stop()
{
    // The routine must be stopped before the delete, or it could still move a finished download
    // into place afterwards.
    Dispose();
    std::error_code error;
    std::filesystem::remove(_filePath, error);
}

float BundleLoader::CurrentProgress() const
{
    if (!_request)
        return 0.f;
    // Without a length the client reports no progress; the file list's size stands in, so that
    // a long body without a length does not count as stalled while it arrives.
    if (_request->ContentLength() < 0 && _expectedSize > 0 && !_request->IsDone())
    {
        // With 4,000,000 bytes expected and 1,000,000 received this gives 0.25. It is capped at 1
        // in case more arrives than the list says.
        const double fraction =
            static_cast<double>(_request->BytesReceived()) / static_cast<double>(_expectedSize);
        return static_cast<float>(fraction < 1.0 ? fraction : 1.0);
    }
    return _request->DownloadProgress();
}

// The address is taken by value because the coroutine outlives the caller's temporary string.
Engine::Routine BundleLoader::DownloadRoutine(std::string address)
{
    // Waiting a frame lets the caller subscribe to the returned loader before even an early error
    // fires.
    co_await Engine::NextFrame();

    std::error_code folderFailure;
    if (!CreateFolder(folderFailure))
    {
        const std::string description =
            "Cannot create the folder of '" + _filePath + "': " + folderFailure.message();
        Report(description);
        FireError(folderFailure, description);
        co_return;
    }

    // The tick count makes the address differ between downloads, so a cache keyed by the full
    // address does not answer with an older body. It is built once, so retries share it. The
    // address must not bring a query of its own.
    const std::string requestAddress = address + "?hash=" + std::to_string(DateTime::UtcNow().Ticks());
    const auto absolute = IO::HttpClient::AbsoluteUrl(requestAddress);
    if (!absolute || !IO::HttpClient::IsFetchable(*absolute))
    {
        // Only http and https: an address from a downloaded manifest must not read local files.
        const std::string description = "Not an http or https address: '" + address + "'";
        Report(description);
        FireError({}, description);
        co_return;
    }

    int32_t attemptsLeft = _attemptCount;
    co_await Engine::EndOfFrame();
    for (;;)
    {
        IO::HttpRequest request = IO::HttpRequest::Get(requestAddress);
        request.DownloadFile = _tempFilePath;
        // A negative size means unknown and sets no limit.
        if (_expectedSize >= 0)
            request.MaxFileSize = _expectedSize;
        _request = IO::HttpClient::Send(std::move(request));
        double lastChange = Engine::Time::RealtimeSinceStartup();
        Progress = 0.f;
        bool timedOut = false;

        while (!_request->IsDone())
        {
            co_await Engine::EndOfFrame();
            // Looks again after the wait, so a request that finished during the frame is not
            // judged as stalled.
            if (_request->IsDone())
                break;
            const float progress = CurrentProgress();
            const double now = Engine::Time::RealtimeSinceStartup();
            // Compared with the last recorded value, so small steps add up: from 0.5, 0.5006 is
            // not recorded but 0.5012 is. A body of 1,000,000,000 bytes must thus gain more than
            // 1,000,000 within the timeout.
            if (progress - Progress > 0.001f)
            {
                Progress = progress;
                lastChange = now;
            }
            else if (now - lastChange >= PROGRESS_CHANGE_TIMEOUT)
            {
                timedOut = true;
                break;
            }
        }

        std::string failure;
        if (!timedOut && _request->Succeeded())
        {
            Engine::Run check(CheckDownload(failure));
            co_await check;
            if (failure.empty())
            {
                if (MoveTempFile())
                {
                    _request = nullptr;
                    // The subscriber may drop this loader: nothing of it is touched after.
                    Done.Invoke();
                    co_return;
                }
                // A failed move ends the download without using the remaining attempts.
                CleanDownloadRequest();
                Error.Invoke("Move file");
                co_return;
            }
        }
        else if (!timedOut)
        {
            failure = _request->Error();
            // A full disk is not retried either.
            if (_request->Failure() == IO::HttpFailure::DiskSpace)
            {
                CleanDownloadRequest();
                Error.Invoke(DiskSpaceError);
                co_return;
            }
        }

        CleanDownloadRequest();
        // Stalls, request errors and failed checks all arrive here. Without a network the
        // remaining attempts are given up.
        if (IsNetworkReachable())
        {
            // With an attempt count of 3, the first two failures leave 2 and 1 and go round again;
            // the third leaves 0 and ends. A count of 0 or 1 gives a single request.
            --attemptsLeft;
            if (attemptsLeft > 0)
            {
                Report(
                    Format("Download timeout for attempt {0}: {1}", _attemptCount - attemptsLeft, address));
                co_await Engine::Seconds(0.5);
                co_await Engine::EndOfFrame();
                continue;
            }
        }
        if (!timedOut)
        {
            Report("Download error: " + failure);
            Error.Invoke(failure);
        }
        else
        {
            // A stall at 0.5 reads "progressTimeout: 50".
            Error.Invoke("progressTimeout: " + FloatText(Progress * 100.f));
        }
        co_return;
    }
}

// Leaves the text empty when the body passes. Needs _request still set, and the caller must keep
// the string alive until the routine ends.
Engine::Routine BundleLoader::CheckDownload(std::string& failure)
{
    // The one check of a body without a length.
    const int64_t received = _request->BytesReceived();
    if (_expectedSize >= 0 && received != _expectedSize)
    {
        failure =
            Format("Size mismatch: {0} bytes received, the file list gives {1}", received, _expectedSize);
        co_return;
    }
    if (!_isEngineBundle)
        co_return;
    // Reading every entry to its end checks each CRC; off the main thread, as bundles are large.
    auto job = std::make_shared<ThreadObject>(ThreadObject::Function(
        [path = _tempFilePath]() -> std::any
        {
            // The job works on its own copy of the path, so it does not touch the loader, which
            // may be disposed meanwhile.
            std::string error;
            IO::ZipBundle::Verify(path, error);
            return error;
        }));
    Engine::Until finished([&job] { return job->IsDone(); });
    co_await finished;
    if (job->Failed())
        failure = "Bundle check failed: " + job->Error();
    else if (auto* error = std::any_cast<std::string>(&job->Result()); error && !error->empty())
        failure = "Damaged bundle: " + *error;
}

bool BundleLoader::CreateFolder(std::error_code& failure)
{
    const auto folder = std::filesystem::path(_filePath).parent_path();
    if (folder.empty())
        return true;
    std::filesystem::create_directories(folder, failure);
    // The code is tested, not the return value, which is also false when the folder already
    // exists.
    return !failure;
}

void BundleLoader::CleanDownloadRequest()
{
    if (auto request = std::exchange(_request, nullptr))
        request->Abort();
    DeleteTempFile();
}

void BundleLoader::DeleteTempFile()
{
    std::error_code ignored;
    std::filesystem::remove(_tempFilePath, ignored);
}

bool BundleLoader::MoveTempFile()
{
    std::error_code error;
    // Without a temporary file the existing final file is left alone.
    if (!std::filesystem::is_regular_file(_tempFilePath, error))
        return false;
    // Removing a file that does not exist is no error, so a first download passes on to the
    // rename.
    std::filesystem::remove(_filePath, error);
    if (!error)
        std::filesystem::rename(_tempFilePath, _filePath, error);
    if (error)
    {
        Report("Cannot move '" + _tempFilePath + "' into place: " + error.message());
        return false;
    }
    return true;
}

void BundleLoader::FireError(const std::error_code& failure, const std::string& description)
{
    // An empty code, as for a rejected address, goes straight to the description.
    if (failure && IsDiskFull(failure))
        Error.Invoke(DiskSpaceError);
    else
        Error.Invoke(description);
}
}  // namespace BundleCaching
