#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "dictionary/records/FileDefinition.h"

namespace TestSupport
{
// Made-up content in the content server's layout: manifests, a configuration, file-list bundles
// and bundles. Shared by the content tests and the developer tool norveks-contentfix.
class ContentFixture
{
public:
    struct Asset
    {
        std::string Name;
        std::string Text;
    };

    // The file list's bytes: a signed 16-bit count, then each entry.
    static std::vector<uint8_t> FileListBytes(const std::vector<FileDefinition>& entries);
    // A file-list bundle: one text asset "files.bytes" holding the list.
    static std::vector<uint8_t> FileListBundle(const std::vector<FileDefinition>& entries);
    // A bundle of text assets.
    static std::vector<uint8_t> Bundle(const std::vector<Asset>& assets);
    // The relative URL of a version's file-list bundle.
    static std::string FileListName(const std::string& version);
    static FileDefinition Entry(std::string file, std::string url, int32_t size, bool required = false);

    struct Options
    {
        // The content root the manifests and the client name ("http://127.0.0.1:8765/cdn/").
        std::string Root = "http://127.0.0.1:8765/cdn/";
        std::string Version = "1.0.0";
        std::string AdditionalVersion = "1.0.1";
        // The manifests' platform folder (the default texture compression "atc").
        std::string Platform = "and_atc";
    };

    // Writes "resources/" (the packaged info: client version and texture compression) and
    // "cdn/" (what the content server serves at its root) under `folder`. Returns the paths
    // written, relative to `folder`.
    static std::vector<std::string> Write(const std::filesystem::path& folder, const Options& options);
};
}  // namespace TestSupport
