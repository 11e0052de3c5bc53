/*
 * Keeps written text in a map keyed by full path, beside a list of the paths still to go to disk.
 * WriteFile fills both; the writer routine and FlushPending take paths from the list and pass them
 * to WritePending, which writes whatever text the map holds at that moment. Several quick writes
 * of one file therefore cost a single disk write. None of this shared state has a lock, so the
 * calls and the routine must stay on one thread.
 */
#include "app/StorageHelper.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "app/CoreBase.h"
#include "platform/core/StaticState.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Log.h"
#include "platform/engine/PreferenceStore.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "ui/PersistentRoutines.h"

namespace
{
namespace fs = std::filesystem;

// Writes what is pending when the application pauses or quits; on the persistent host's object.
class StorageFlusher : public Engine::Behaviour
{
protected:
    void OnApplicationPause(bool paused) override
    {
        if (paused)
            StorageHelper::FlushPending();
    }
    void OnApplicationQuit() override { StorageHelper::FlushPending(); }
};

struct StorageState
{
    // Keyed by the full path, the same string that filesToWrite and failing hold.
    std::unordered_map<std::string, StorageHelper::FileData> memoryCache;
    std::vector<std::string> filesToWrite;
    Engine::Ref<PersistentRoutines> host;
    Engine::RoutineHandle writer;
    // Paths whose last attempt failed. The first failure logs an error, repeats are silent, and
    // the next success logs once and removes the path.
    std::unordered_set<std::string> failing;
    bool failBeforeRename = false;
};

StorageState& State()
{
    // Allocated once and never freed, so code that runs while statics are destroyed can still use
    // it.
    static StorageState* state = new StorageState;
    return *state;
}

STATIC_STATE_RESET(StorageHelper, [] { State() = StorageState(); });

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

bool WriteAll(int fd, const std::string& data)
{
    // write may take fewer bytes than asked: if 4 of 10 are taken, the next call starts at offset
    // 4 with 6 left. Empty data makes no call and succeeds.
    size_t done = 0;
    while (done < data.size())
    {
        const auto count = ::write(fd, data.data() + done, data.size() - done);
        if (count < 0)
        {
            // A signal arrived before anything was written, so the same range is tried again.
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<size_t>(count);
    }
    return true;
}

// Temporary file in the same folder, then a rename over the old file: the old text stays whole
// until the new one is complete on disk.
bool WriteAtomically(const fs::path& path, const std::string& data, std::string& error)
{
    // mkstemp replaces the six X in place, so pattern then holds the real temporary name that
    // unlink and rename need. The shared folder also keeps both names on one file system, which
    // rename requires.
    std::string pattern = path.string() + ".XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
    {
        error = std::strerror(errno);
        return false;
    }
    // Without the sync before the rename, a crash could leave the final name on a file whose data
    // never reached the disk. errno is saved on the next line because close may overwrite it.
    bool written = WriteAll(fd, data) && ::fsync(fd) == 0;
    int code = written ? 0 : errno;
    // The descriptor is closed in either case, but a close error counts only when the writing
    // succeeded, so the first error is the one reported.
    if (::close(fd) != 0 && written)
    {
        written = false;
        code = errno;
    }
    if (!written)
    {
        error = std::strerror(code);
        ::unlink(pattern.c_str());
        return false;
    }
    if (State().failBeforeRename)
    {
        error = "stopped before the rename (test)";
        ::unlink(pattern.c_str());
        return false;
    }
    if (::rename(pattern.c_str(), path.c_str()) != 0)
    {
        error = std::strerror(errno);
        ::unlink(pattern.c_str());
        return false;
    }
    // The rename is a change to the folder, so the folder is synced as well. A failure here does
    // not fail the write, since the new file is already in place.
    const int folder = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0)
    {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

// Writes one pending path from the cache; false when it must be tried again.
bool WritePending(const std::string& path)
{
    auto& state = State();
    const auto entry = state.memoryCache.find(path);
    // No cached text means nothing is left to write, so the path counts as done and FlushPending
    // does not queue it again.
    if (entry == state.memoryCache.end())
        return true;
    std::string error;
    if (WriteAtomically(path, entry->second.Data, error))
    {
        if (state.failing.erase(path) > 0)
            Engine::Log::Message("StorageHelper: wrote " + Quoted(path) + " after earlier failures");
        return true;
    }
    if (state.failing.insert(path).second)
        Engine::Log::Error("StorageHelper: cannot write " + Quoted(path) + ": " + error + "; will retry");
    return false;
}

Engine::Routine Frames(int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        co_await Engine::NextFrame();
}

// Each round looks at the queue afresh, since writes, deletes and flushes may change it during the
// waits. A failed path stays at the back and is tried again first, unless a newer one has been
// queued behind it.
Engine::Routine WriterRoutine()
{
    co_await Frames(StorageHelper::StartFrames);
    for (;;)
    {
        auto& state = State();
        if (state.filesToWrite.empty())
        {
            co_await Frames(StorageHelper::CheckFrames);
            continue;
        }
        // A copy: erase below moves the elements of the vector, and a reference into it could
        // change during the comparison.
        const std::string path = state.filesToWrite.back();
        if (!state.memoryCache.contains(path))
        {
            // Deleted after it was queued.
            state.filesToWrite.pop_back();
            co_await Frames(StorageHelper::CheckFrames);
            continue;
        }
        if (WritePending(path))
        {
            std::erase(state.filesToWrite, path);
            co_await Engine::Seconds(StorageHelper::WrittenPause);
        }
        else
        {
            CoreBase::GCCollect();
            co_await Engine::Seconds(StorageHelper::RetryPause);
        }
        co_await Frames(StorageHelper::CheckFrames);
    }
}

void EnsureWriter()
{
    // One writer runs at a time; a new one starts when the stored host tests false or no longer
    // runs the routine. Without a host nothing starts, and queued text waits for a later WriteFile
    // or for FlushPending.
    auto& state = State();
    if (state.host && state.host->IsRoutineRunning(state.writer))
        return;
    PersistentRoutines* host = CoreBase::PersistentRoutines();
    if (!host)
        return;
    // The check keeps it to one flusher per host object, however often the writer is restarted.
    if (!host->GetComponent<StorageFlusher>())
        host->Owner()->AddComponent<StorageFlusher>();
    state.host = host;
    state.writer = host->StartRoutine(WriterRoutine());
}

// Why a name is refused, or empty when it is fine.
std::string CheckName(const std::string& name)
{
    if (name.empty())
        return "empty name";
    if (name.front() == '/')
        return "absolute name";
    // Goes through the name one segment at a time: "a/b" gives "a" and "b" and passes, "a//b" and
    // "a/" give an empty segment, and "a/../b" gives a relative one.
    size_t start = 0;
    for (;;)
    {
        const size_t slash = name.find('/', start);
        const std::string_view segment = std::string_view(name).substr(
            start, slash == std::string::npos ? std::string::npos : slash - start);
        if (segment.empty())
            return "empty segment";
        if (segment == "." || segment == "..")
            return "relative segment";
        // C path functions stop at a null character, so the file opened would have a shorter name
        // than the one checked.
        if (segment.find('\0') != std::string_view::npos)
            return "null character";
        if (slash == std::string::npos)
            return {};
        start = slash + 1;
    }
}

bool IsRefusedDataFolder(const fs::path& folder)
{
    if (folder.empty())
        return true;
    // Links and dots are resolved before the comparison, so a folder written as "/data/.." is
    // recognised as the root. A folder that cannot be resolved is refused too.
    std::error_code error;
    const fs::path resolved = fs::weakly_canonical(fs::absolute(folder, error), error);
    return error || resolved == resolved.root_path();
}
}  // namespace

std::optional<fs::path> StorageHelper::FullPath(const std::string& name)
{
    std::string relative = name;
    // Done before the check, so that "..\x" is refused just like "../x".
    std::replace(relative.begin(), relative.end(), '\\', '/');
    const std::string problem = CheckName(relative);
    if (!problem.empty())
    {
        Engine::Log::Error("StorageHelper: refused file name " + Quoted(name) + ": " + problem);
        return std::nullopt;
    }
    const std::string& folder = CoreBase::PersistentDataPath();
    if (folder.empty())
    {
        Engine::Log::Error("StorageHelper: no data folder for " + Quoted(name));
        return std::nullopt;
    }
    // An absolute right-hand side would replace the folder in this join; CheckName has already
    // ruled that out.
    return fs::path(folder) / relative;
}

bool StorageHelper::WriteFile(const std::string& name, const std::string& data, bool backup)
{
    const auto path = FullPath(name);
    if (!path)
        return false;
    EnsureWriter();
    std::error_code error;
    fs::create_directories(path->parent_path(), error);
    if (error)
    {
        Engine::Log::Error("StorageHelper: cannot create the folder of " + Quoted(path->string()) + ": " +
                           error.message());
        return false;
    }
    auto& state = State();
    const std::string key = path->string();
    state.memoryCache[key] = FileData{data, backup};
    // A path is queued once. A rewrite keeps its place in the list, and the writer finds the newer
    // text in the cache; once written, the path has left the list and can be queued again.
    if (std::find(state.filesToWrite.begin(), state.filesToWrite.end(), key) == state.filesToWrite.end())
        state.filesToWrite.push_back(key);
    return true;
}

std::optional<std::string> StorageHelper::ReadFile(const std::string& name)
{
    const auto path = FullPath(name);
    if (!path)
        return std::nullopt;
    auto& state = State();
    // The cache is asked first because the disk may still hold the older text.
    if (const auto entry = state.memoryCache.find(path->string()); entry != state.memoryCache.end())
        return entry->second.Data;
    std::error_code error;
    // Folders are ruled out here, since opening one for reading can succeed on Linux.
    if (!fs::is_regular_file(*path, error))
        return std::nullopt;
    std::ifstream in(*path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    // Inserting an empty buffer sets the fail bit of text, not of in, so an empty file gives an
    // empty string rather than nothing.
    if (in.bad())
        return std::nullopt;
    return text.str();
}

void StorageHelper::DeleteFile(const std::string& name)
{
    const auto path = FullPath(name);
    if (!path)
        return;
    // The path may stay in filesToWrite; whoever reaches it finds no cached text and drops it, so
    // the file is not written again.
    State().memoryCache.erase(path->string());
    std::error_code error;
    // symlink_status looks at the link itself, so a link is removed and its target stays. A folder
    // of this name matches neither test and is left alone.
    if (fs::is_regular_file(fs::symlink_status(*path, error)) ||
        fs::is_symlink(fs::symlink_status(*path, error)))
        fs::remove(*path, error);
}

bool StorageHelper::FileExists(const std::string& name)
{
    const auto path = FullPath(name);
    std::error_code error;
    return path && fs::exists(*path, error);
}

void StorageHelper::FlushPending()
{
    auto& state = State();
    // Newest first, as the writer goes.
    std::vector<std::string> pending;
    pending.swap(state.filesToWrite);
    std::vector<std::string> failed;
    // Inserting at the front restores the old order: with a, b, c queued, c is tried first, and if
    // c and a fail the list becomes a, c.
    for (auto path = pending.rbegin(); path != pending.rend(); ++path)
    {
        if (!WritePending(*path))
            failed.insert(failed.begin(), *path);
    }
    // Anything queued while writing (nothing on one thread) stays after the failures.
    failed.insert(failed.end(), state.filesToWrite.begin(), state.filesToWrite.end());
    state.filesToWrite = std::move(failed);
}

size_t StorageHelper::PendingCount()
{
    return State().filesToWrite.size();
}

void StorageHelper::SetFailBeforeRenameForTests(bool fail)
{
    State().failBeforeRename = fail;
}

void StorageHelper::ClearCache()
{
    // Read before the wipe, since DeleteAll removes it with the rest.
    const std::string editorUserId = Engine::PreferenceStore::GetString("EditorUserId");
    Engine::PreferenceStore::DeleteAll();

    const fs::path folder = CoreBase::PersistentDataPath();
    if (IsRefusedDataFolder(folder))
    {
        Engine::Log::Error("StorageHelper: ClearCache refused to delete the data folder " +
                           Quoted(folder.string()));
    }
    else
    {
        std::error_code error;
        // Entries are collected first and removed later, because it is unspecified whether a
        // running directory iterator notices removals.
        std::vector<fs::path> files;
        std::vector<fs::path> folders;
        for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        {
            // A link is removed itself, never followed.
            if (fs::is_directory(it->symlink_status()))
                folders.push_back(it->path());
            else
                files.push_back(it->path());
        }
        // A missing folder is no failure, as there is nothing to delete. Any other error stops
        // both loops below before their first removal.
        std::string failure = error && error != std::errc::no_such_file_or_directory ? error.message() : "";
        for (const auto& file : files)
        {
            if (!failure.empty())
                break;
            // remove also returns false, without an error, for a file that is already gone; that
            // does not count as a failure.
            if (!fs::remove(file, error) && error)
                failure = file.string() + ": " + error.message();
        }
        for (const auto& sub : folders)
        {
            if (!failure.empty())
                break;
            fs::remove_all(sub, error);
            if (error)
                failure = sub.string() + ": " + error.message();
        }
        if (!failure.empty())
            Engine::Log::Warning("ClearCache: exception:\n" + failure + "\n");
        // Runs even after a failure above, so whatever the loops left behind gets one more
        // attempt.
        fs::remove_all(folder, error);
        if (error)
            Engine::Log::Warning("ClearCache: exception:\n" + error.message() + "\n");
        // The client keeps writing here (preferences, logs, files).
        fs::create_directories(folder, error);
    }

    Engine::PreferenceStore::SetString("EditorUserId", editorUserId);
    Engine::PreferenceStore::Save();
}
