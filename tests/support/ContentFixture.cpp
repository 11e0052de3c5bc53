#include "support/ContentFixture.h"

#include <fstream>
#include <stdexcept>
#include <utility>

#include "dictionary/serialization/BinaryWriter.h"
#include "platform/io/ZipBundleWriter.h"

namespace TestSupport
{
namespace
{
void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

std::vector<uint8_t> Bytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

struct Listed
{
    std::string File;
    std::string Url;
    bool Required;
    std::vector<ContentFixture::Asset> Assets;
};

// Writes the bundles of one version and its file list; returns the paths written.
std::vector<std::string> WriteVersion(const std::filesystem::path& folder, const std::string& version,
                                      const std::vector<Listed>& listed)
{
    std::vector<std::string> written;
    std::vector<FileDefinition> entries;
    const std::string content = "cdn/content/" + version + "/";
    for (const auto& item : listed)
    {
        const auto bytes = ContentFixture::Bundle(item.Assets);
        WriteFile(folder / (content + item.Url), bytes);
        written.push_back(content + item.Url);
        entries.push_back(
            ContentFixture::Entry(item.File, item.Url, static_cast<int32_t>(bytes.size()), item.Required));
    }
    // The cache keys bundles by relative URL alone: each version's list has a name of its own.
    const std::string list = ContentFixture::FileListName(version);
    WriteFile(folder / (content + list), ContentFixture::FileListBundle(entries));
    written.push_back(content + list);
    return written;
}
}  // namespace

std::vector<uint8_t> ContentFixture::FileListBytes(const std::vector<FileDefinition>& entries)
{
    Serialization::Binary::BinaryWriter writer(nullptr);
    writer.Write<int16_t>(static_cast<int32_t>(entries.size()), "Count");
    for (const auto& entry : entries)
        entry.Serialize(writer);
    return writer.Bytes();
}

std::vector<uint8_t> ContentFixture::FileListBundle(const std::vector<FileDefinition>& entries)
{
    IO::ZipBundleWriter writer;
    writer.Add("files.bytes", FileListBytes(entries));
    std::string error;
    auto bytes = writer.Build(&error);
    if (!bytes)
        throw std::runtime_error("file-list bundle: " + error);
    return *bytes;
}

std::vector<uint8_t> ContentFixture::Bundle(const std::vector<Asset>& assets)
{
    IO::ZipBundleWriter writer;
    for (const auto& asset : assets)
        writer.AddText(asset.Name, asset.Text);
    std::string error;
    auto bytes = writer.Build(&error);
    if (!bytes)
        throw std::runtime_error("bundle: " + error);
    return *bytes;
}

std::string ContentFixture::FileListName(const std::string& version)
{
    return "files-" + version + ".bundle";
}

FileDefinition ContentFixture::Entry(std::string file, std::string url, int32_t size, bool required)
{
    FileDefinition entry;
    entry.File = std::move(file);
    entry.Url = std::move(url);
    entry.Size = size;
    entry.Required = required;
    return entry;
}

std::vector<std::string> ContentFixture::Write(const std::filesystem::path& folder, const Options& options)
{
    std::vector<std::string> written;
    auto add = [&](const std::string& relative, const std::vector<uint8_t>& bytes)
    {
        WriteFile(folder / relative, bytes);
        written.push_back(relative);
    };

    add("resources/info.json",
        Bytes(R"({"clientVersion":")" + options.Version + R"(","textureCompression":"atc"})"));

    const std::string mainFolder = "cdn/versions/" + options.Version + "/";
    add(mainFolder + options.Platform + "/main.json",
        Bytes(R"({"cdn":")" + options.Root + "content/" + options.Version + R"(/",)" + R"("files":")" +
              FileListName(options.Version) + R"(",)" + R"("additionalVersions":[")" +
              options.AdditionalVersion + R"("],)" + R"("citySkin":"",)" + R"("bankUpdateTime":120,)" +
              R"("rate":{"enabled":true,"stars":{"5":"https://rate.norveks.example/5"}},)" +
              R"("maintenance":{"enabled":false},)" + R"("update":{"enabled":false}})"));
    add(mainFolder + "config.json", Bytes(R"({"preloader":2,"analytic":{"sendLoadErrorsToBugsnag":true}})"));
    const std::string additionalFolder = "cdn/versions/" + options.AdditionalVersion + "/";
    add(additionalFolder + options.Platform + "/main.json",
        Bytes(R"({"cdn":")" + options.Root + "content/" + options.AdditionalVersion + R"(/",)" +
              R"("files":")" + FileListName(options.AdditionalVersion) + R"("})"));

    const std::vector<Listed> main = {
        {"resources/config.bundle", "bundles/config.bundle", true, {{"config.json", R"({"preloader":2})"}}},
        {"resources/localization/en.bundle",
         "bundles/localization_en.bundle",
         true,
         {{"en.json", R"({"id8101":"Loading"})"}}},
        {"resources/ui/main.bundle", "bundles/ui_main.bundle", false, {{"main.json", R"({"nodes":[]})"}}},
    };
    const std::vector<Listed> additional = {
        {"resources/ui/main.bundle", "bundles/ui_main_2.bundle", false, {{"main.json", R"({"nodes":[1]})"}}},
        {"resources/events/fair.bundle",
         "bundles/events_fair.bundle",
         false,
         {{"fair.json", R"({"fair":1})"}}},
    };
    for (auto& path : WriteVersion(folder, options.Version, main))
        written.push_back(std::move(path));
    for (auto& path : WriteVersion(folder, options.AdditionalVersion, additional))
        written.push_back(std::move(path));
    return written;
}
}  // namespace TestSupport
