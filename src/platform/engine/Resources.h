#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Engine
{
// The packaged resources: files under one root folder, named by a relative '/'-separated path
// usually given without its extension. A name resolves to the first regular file among
// "<name>", "<name>.txt", "<name>.json", "<name>.bytes".
//
// Names may come from downloaded content, so an absolute name, a ".." part or a name that
// leads outside the root through a symbolic link is refused (logged, nothing loaded).
// A missing resource is not an error: the loads give nothing and Exists gives false.
class Resources
{
public:
    static void SetRoot(const std::filesystem::path& root);
    // Empty until SetRoot.
    static std::filesystem::path Root();

    // The file's text; a leading UTF-8 byte-order mark is dropped.
    static std::optional<std::string> LoadText(const std::string& path);
    // The file's bytes as stored.
    static std::optional<std::vector<uint8_t>> LoadBytes(const std::string& path);
    static bool Exists(const std::string& path);
};
}  // namespace Engine
