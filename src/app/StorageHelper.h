#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

// Small UTF-8 text files in the persistent data folder. A write returns at once: the text goes to
// a memory cache that every later read of the run sees, and a writer routine on the persistent
// routine host puts the queued files on disk one at a time, newest first, retrying failures.
// Each file is written to a temporary file and renamed over the old one, so a crash leaves the
// old or the new text, never none. Pending files are written at once when the application
// pauses or quits.
//
// Names are relative, '/'-separated (a backslash counts as '/'); sub-folders are created as
// needed. Names may come from outside, so an empty name, an absolute one, an empty, "." or ".."
// segment is refused (logged): nothing is read, written or deleted for it.
class StorageHelper
{
public:
    struct FileData
    {
        std::string Data;
        bool Backup = false;
    };

    // Caches and queues the text; creates the file's folders now. False (logged) for a refused
    // name or a folder that cannot be created: nothing is cached or queued then.
    static bool WriteFile(const std::string& name, const std::string& data, bool backup = false);
    // The cached text, else the file's text; nothing when it is missing or unreadable.
    static std::optional<std::string> ReadFile(const std::string& name);
    // Drops the cached text and deletes the file; failures are ignored.
    static void DeleteFile(const std::string& name);
    // Whether the file is on disk now (the cache is not asked).
    static bool FileExists(const std::string& name);
    // Deletes everything in the data folder and every preference but "EditorUserId". Refused
    // (logged) when the data folder is empty or the file system's root.
    static void ClearCache();

    // Writes every pending file now; failures stay pending.
    static void FlushPending();
    static size_t PendingCount();

    // The full path of a name, or nothing (logged) when the name is refused.
    static std::optional<std::filesystem::path> FullPath(const std::string& name);

    // Makes every write stop after its temporary file and before the rename, as a crash there would.
    static void SetFailBeforeRenameForTests(bool fail);

    static constexpr int32_t StartFrames = 3;
    static constexpr int32_t CheckFrames = 2;
    static constexpr double WrittenPause = 0.5;
    static constexpr double RetryPause = 2.0;
};
