#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "content/AssetsLoader.h"

// The loader of the content's text assets (configuration, maps, language files), asked by bundle
// path: a path under the content root with the bundle extension, "localization/en.bundle"; a text
// asset is its UTF-8 text. Until the bundle store is built its source reads plain files, the path
// without the extension under "content": first in the data folder, where downloaded or developer
// content is put, then among the packaged resources (whose "localization/" + code are the start-up
// texts, not language files). A path that is absolute, has a ".." part or leads out of the folder
// is refused.
class ConfigsLoader : public AssetsLoader<std::string>
{
public:
    // The folder of the content, in the data folder and among the packaged resources.
    static constexpr std::string_view ContentFolder = "content";

    ConfigsLoader();

    // The loader of the run (until the bundles facade hands it out).
    static ConfigsLoader& Instance();

    // The text of a bundle path in the content folders, or null.
    static std::shared_ptr<std::string> ReadContent(const std::string& bundlePath);
};
