#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/Version.h"

// The build description packaged as the text resource "info" (JSON: "clientVersion",
// "downloadSize", "showDownloadSizeWarning", "textureCompression"), read once on first use. A
// filled-in client version and texture compression replace those of the start parameters. A
// missing or malformed resource, or a version that is no version, ends the reading quietly:
// what was read before stays.
class InfoFile
{
public:
    static InfoFile& Instance();

    // Reads the resource now.
    InfoFile();

    std::string ClientVersionString;
    std::optional<Version> ClientVersion;
    uint32_t DownloadSize = 0;
    bool ShowDownloadSizeWarning = true;

    // Whole mebibytes, halves to even.
    uint32_t DownloadSizeInMb() const;

private:
    void Parse();
};
