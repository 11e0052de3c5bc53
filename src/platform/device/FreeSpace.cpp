/*
 * Answers how many bytes a process may still write on a path's file system, from an override when
 * one is set and otherwise from statvfs. Two atomics hold the override: the flag decides whether
 * it applies, and the value counts only while the flag is set. A failed query gives 0, so callers
 * see such a path as a full disk.
 */
#include "platform/device/FreeSpace.h"

#include <sys/statvfs.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <limits>
#include <string>

#include "platform/core/StaticState.h"
#include "platform/engine/Log.h"

namespace Device
{
namespace
{
// Read from worker threads too (the preloader's scans), so kept atomic.
constexpr uint64_t NoOverride = std::numeric_limits<uint64_t>::max();
std::atomic<uint64_t> overrideBytes{NoOverride};
std::atomic<bool> overrideSet{false};

STATIC_STATE_RESET(DeviceFreeSpace,
                   []
                   {
                       overrideSet.store(false);
                       overrideBytes.store(NoOverride);
                   });
}  // namespace

uint64_t FreeSpace::Available(const std::filesystem::path& path)
{
    if (overrideSet.load())
        return overrideBytes.load();
    struct statvfs stats
    {
    };
    if (::statvfs(path.c_str(), &stats) != 0)
    {
        // Copied first, because building and writing the log text may change errno.
        const int error = errno;
        Engine::Log::Warning("Free space of '" + path.string() + "' unknown: " + std::strerror(error));
        return 0;
    }
    return Product(static_cast<uint64_t>(stats.f_bavail), static_cast<uint64_t>(stats.f_frsize));
}

uint64_t FreeSpace::Product(uint64_t availableBlocks, uint64_t blockSize)
{
    // Dividing the limit tests for overflow without causing it, and the zero check guards that
    // division. With 4096-byte blocks, 2^52 - 1 blocks still multiply exactly, while 2^52 blocks
    // give the maximum.
    if (blockSize != 0 && availableBlocks > std::numeric_limits<uint64_t>::max() / blockSize)
        return std::numeric_limits<uint64_t>::max();
    return availableBlocks * blockSize;
}

void FreeSpace::SetOverride(std::optional<uint64_t> bytes)
{
    // The value goes in before the flag, so a thread that sees the override newly switched on
    // finds its bytes already stored.
    overrideBytes.store(bytes.value_or(NoOverride));
    overrideSet.store(bytes.has_value());
}

std::optional<uint64_t> FreeSpace::Override()
{
    if (!overrideSet.load())
        return std::nullopt;
    return overrideBytes.load();
}
}  // namespace Device
