/*
 * Turns a bundle path into text: the extension is cut off, the name is checked, then the data
 * folder is tried before the packaged resources. The constructor installs ReadContent as the
 * loader's source. A refused name ends the search, while a file that is absent or unreadable only
 * moves it on to the resources.
 */
#include "content/ConfigsLoader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

#include "app/CoreBase.h"
#include "content/Bundles.h"
#include "platform/core/StaticState.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

namespace
{
std::unique_ptr<ConfigsLoader>& Loader()
{
    // The holder is never destroyed, so it stays usable while other statics are torn down at exit.
    static auto* loader = new std::unique_ptr<ConfigsLoader>;
    return *loader;
}

STATIC_STATE_RESET(ConfigsLoader, [] { Loader().reset(); });

bool IsAcceptableName(std::string_view name)
{
    if (name.empty() || name.front() == '/' || name.find('\0') != std::string_view::npos)
        return false;
    for (const auto& part : std::filesystem::path(name))
    {
        // Whole parts are compared: "a/../b" is refused, "a..b" is accepted.
        if (part == "..")
            return false;
    }
    return true;
}

std::string WithoutExtension(std::string_view path)
{
    const std::string_view extension = Bundles::BundleFileExtension;
    std::string name(path);
    // A path that is nothing but the extension is kept, so the name does not become empty.
    if (name.size() > extension.size() && name.ends_with(extension))
        name.resize(name.size() - extension.size());
    return name;
}

// The file under the data folder's content folder, when it is there and stays inside it.
std::optional<std::string> ReadContentFile(const std::string& name)
{
    const std::string& data = CoreBase::PersistentDataPath();
    if (data.empty())
        return std::nullopt;
    std::error_code error;
    const auto folder =
        std::filesystem::weakly_canonical(std::filesystem::path(data) / ConfigsLoader::ContentFolder, error);
    if (error)
        return std::nullopt;
    // Links are resolved here, so the check below judges where the file really lies.
    const auto file = std::filesystem::weakly_canonical(folder / name, error);
    if (error || !std::filesystem::is_regular_file(file, error))
        return std::nullopt;
    // Compares part by part; a plain text prefix would take "content2/x" as inside "content".
    auto [end, _] = std::mismatch(folder.begin(), folder.end(), file.begin(), file.end());
    if (end != folder.end())
    {
        Engine::Log::Error("ConfigsLoader: \"" + name + "\" leads out of the content folder");
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
    {
        Engine::Log::Error("ConfigsLoader: cannot read \"" + file.string() + "\"");
        return std::nullopt;
    }
    return text;
}
}  // namespace

ConfigsLoader::ConfigsLoader()
{
    SetSource(&ConfigsLoader::ReadContent);
}

ConfigsLoader& ConfigsLoader::Instance()
{
    auto& loader = Loader();
    // Builds the loader again after a reset, which invalidates references handed out before.
    if (!loader)
        loader = std::make_unique<ConfigsLoader>();
    return *loader;
}

std::shared_ptr<std::string> ConfigsLoader::ReadContent(const std::string& bundlePath)
{
    const std::string name = WithoutExtension(bundlePath);
    if (!IsAcceptableName(name))
    {
        Engine::Log::Error("ConfigsLoader: refused path \"" + bundlePath + "\"");
        return nullptr;
    }
    auto text = ReadContentFile(name);
    // An empty file counts as found and hides the packaged text.
    if (!text)
        text = Engine::Resources::LoadText(std::string(ContentFolder) + "/" + name);
    return text ? std::make_shared<std::string>(std::move(*text)) : nullptr;
}
