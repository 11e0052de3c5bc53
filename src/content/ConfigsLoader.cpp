#include "content/ConfigsLoader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "app/CoreBase.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

namespace
{
bool IsAcceptableName(std::string_view name)
{
    if (name.empty() || name.front() == '/' || name.find('\0') != std::string_view::npos)
        return false;
    for (const auto& part : std::filesystem::path(name))
    {
        if (part == "..")
            return false;
    }
    return true;
}

std::string WithoutExtension(std::string_view path)
{
    std::string name(path);
    if (name.size() > ConfigsLoader::BundleExtension.size() && name.ends_with(ConfigsLoader::BundleExtension))
        name.resize(name.size() - ConfigsLoader::BundleExtension.size());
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
    const auto file = std::filesystem::weakly_canonical(folder / name, error);
    if (error || !std::filesystem::is_regular_file(file, error))
        return std::nullopt;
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

void ConfigsLoader::Load(const std::string& path, const Callback& callback)
{
    if (!callback)
        return;
    const std::string name = WithoutExtension(path);
    if (!IsAcceptableName(name))
    {
        Engine::Log::Error("ConfigsLoader: refused path \"" + path + "\"");
        callback(std::nullopt);
        return;
    }
    if (auto text = ReadContentFile(name))
    {
        callback(std::move(text));
        return;
    }
    callback(Engine::Resources::LoadText(std::string(ContentFolder) + "/" + name));
}

void ConfigsLoader::UnloadAsset(const std::string&) {}
