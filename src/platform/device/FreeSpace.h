#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace Device
{
// Free disk space as the application may use it. One implementation for the whole client; a
// setting stands in for the file system in tests (a static-state reset clears it).
class FreeSpace
{
public:
    // Bytes available to an unprivileged process on the file system that holds `path`: the
    // available blocks times the fragment size (statvfs), formed in 64 bits. 0, logged, when the
    // file system cannot be asked. The override answers instead when set.
    static uint64_t Available(const std::filesystem::path& path);

    // The product of the two statistics, saturated at the largest value instead of wrapping.
    static uint64_t Product(uint64_t availableBlocks, uint64_t blockSize);

    static void SetOverride(std::optional<uint64_t> bytes);
    static std::optional<uint64_t> Override();
};
}  // namespace Device
