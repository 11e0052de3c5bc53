#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The loader of the content's text assets (configuration, maps, language files), asked by bundle
// path: a path under the content root followed by the bundle extension, "localization/en.bundle".
// Until the bundle store is built it reads plain UTF-8 files, the path without the extension, under
// "content": first in the data folder, where downloaded or developer content is put, then among
// the packaged resources (whose "localization/" + code are the start-up texts, not language
// files). It answers within the call, with no text for a path it has no file for or refuses
// (absolute, with a ".." part, or leading out of the folder). Nothing is held, so giving a text
// back costs nothing.
class ConfigsLoader
{
public:
    static constexpr std::string_view BundleExtension = ".bundle";
    // The folder of the content, in the data folder and among the packaged resources.
    static constexpr std::string_view ContentFolder = "content";

    using Callback = std::function<void(std::optional<std::string> text)>;

    static void Load(const std::string& path, const Callback& callback);
    static void UnloadAsset(const std::string& path);
};
