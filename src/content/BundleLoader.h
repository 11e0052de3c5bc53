#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <system_error>

#include "platform/core/Event.h"
#include "platform/engine/Routine.h"
#include "platform/engine/RoutineHost.h"

namespace IO
{
class HttpTransfer;
}

namespace BundleCaching
{
class Bundle;

// Downloads one bundle's file into the cache: the body goes to a temporary file beside the final
// one, a failed or stalled request is tried again while attempts are left and the device has a
// network, and the finished file is checked before it is moved into place: the file list's size
// where the bundle has one, and, for an engine bundle, the archive's CRCs. It ends with exactly
// one of Done or Error, unless disposed first. Its routine runs on the cache object; main thread.
class BundleLoader
{
public:
    // Seconds a download may go without progress.
    static constexpr int32_t PROGRESS_CHANGE_TIMEOUT = 15;
    // The error text of a full disk.
    static constexpr const char* DiskSpaceError = "diskSpace";

    // A loader for the bundle that starts at once, with that many requests in all.
    static std::shared_ptr<BundleLoader> DownloadFromWeb(const std::shared_ptr<Bundle>& bundle,
                                                         int32_t attemptCount);

    BundleLoader(const Bundle& bundle, int32_t attemptCount);
    ~BundleLoader();
    BundleLoader(const BundleLoader&) = delete;
    BundleLoader& operator=(const BundleLoader&) = delete;

    // No more events: drops the subscribers, stops the routine, aborts the request.
    void Dispose();
    // Dispose, then deletes the final file if there is one (the temporary file stays).
    void Stop();

    Event<> Done;
    Event<std::string> Error;
    // The last download progress recorded, 0 to 1.
    float Progress = 0.f;

    const std::string& FilePath() const { return _filePath; }
    const std::string& TempFilePath() const { return _tempFilePath; }
    static std::string GetTempFilePath(const std::string& filePath) { return filePath + "_download"; }

    // Whether the device has any network; asked after a failed attempt. Reachable unless set.
    static void SetNetworkReachability(std::function<bool()> reachable);
    static bool IsNetworkReachable();

private:
    Engine::Routine DownloadRoutine(std::string address);
    // Runs the checks of a finished download; fills `failure` when one fails.
    Engine::Routine CheckDownload(std::string& failure);
    bool CreateFolder(std::error_code& failure);
    void CleanDownloadRequest();
    void DeleteTempFile();
    bool MoveTempFile();
    void FireError(const std::error_code& failure, const std::string& description);
    float CurrentProgress() const;

    std::string _filePath;
    std::string _tempFilePath;
    Engine::RoutineHandle _routine;
    int32_t _attemptCount;
    std::shared_ptr<IO::HttpTransfer> _request;
    int64_t _expectedSize;
    bool _isEngineBundle;
};
}  // namespace BundleCaching
