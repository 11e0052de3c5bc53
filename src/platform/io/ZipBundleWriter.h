#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace IO
{
// Builds a bundle (a zip archive) for the developer tools and the tests: entries are added in
// order and written in one go.
class ZipBundleWriter
{
public:
    struct Entry
    {
        std::string Name;
        std::vector<uint8_t> Bytes;
        // Deflated unless stored.
        bool Stored = false;
        std::string Comment;
    };

    ZipBundleWriter& Add(std::string name, std::vector<uint8_t> bytes, bool stored = false,
                         std::string comment = {});
    ZipBundleWriter& AddText(std::string name, const std::string& text, bool stored = false);

    // The archive's bytes, or nothing (with the reason) when libzip refuses.
    std::optional<std::vector<uint8_t>> Build(std::string* error = nullptr) const;
    // Writes the archive to the file (replacing it); false with the reason.
    bool WriteFile(const std::filesystem::path& path, std::string* error = nullptr) const;

private:
    std::vector<Entry> _entries;
};
}  // namespace IO
