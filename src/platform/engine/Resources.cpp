#include "platform/engine/Resources.h"

#include <fstream>
#include <iterator>
#include <mutex>
#include <string_view>
#include <system_error>

#include "platform/core/StaticState.h"
#include "platform/engine/Log.h"

namespace Engine
{
namespace
{
constexpr const char* kExtensions[] = {"", ".txt", ".json", ".bytes"};

struct ResourceState
{
    std::mutex mutex;
    std::filesystem::path root;
};

ResourceState& State()
{
    static ResourceState state;
    return state;
}

std::filesystem::path CurrentRoot()
{
    auto& state = State();
    std::lock_guard lock(state.mutex);
    return state.root;
}

bool IsInside(const std::filesystem::path& folder, const std::filesystem::path& file)
{
    auto f = file.begin();
    for (auto r = folder.begin(); r != folder.end(); ++r, ++f)
    {
        // A trailing separator of the folder shows as an empty last element.
        if (r->empty() && std::next(r) == folder.end())
            break;
        if (f == file.end() || *r != *f)
            return false;
    }
    return true;
}

// False for an absolute name, a ".." part or an embedded NUL.
bool IsAcceptableName(std::string_view name)
{
    if (name.empty() || name.front() == '/' || name.find('\0') != std::string_view::npos)
        return false;
    size_t start = 0;
    for (;;)
    {
        const auto end = name.find('/', start);
        const auto part =
            name.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (part == "..")
            return false;
        if (end == std::string_view::npos)
            return true;
        start = end + 1;
    }
}

enum class Lookup
{
    Found,
    Missing,
    Refused,
};

// Resolves a name to the real path of its file, following links only within the root.
Lookup Resolve(const std::string& name, std::filesystem::path& file)
{
    const auto root = CurrentRoot();
    if (root.empty())
    {
        Log::Error("Resources: no resource folder set, cannot load \"" + name + "\"");
        return Lookup::Refused;
    }
    if (!IsAcceptableName(name))
    {
        Log::Error("Resources: refused resource name \"" + name + "\"");
        return Lookup::Refused;
    }
    std::error_code error;
    const auto realRoot = std::filesystem::weakly_canonical(root, error);
    if (error)
        return Lookup::Missing;
    for (const char* extension : kExtensions)
    {
        const auto candidate = realRoot / (name + extension);
        auto real = std::filesystem::weakly_canonical(candidate, error);
        if (error)
            continue;
        if (!std::filesystem::exists(std::filesystem::symlink_status(candidate, error)))
            continue;
        if (!IsInside(realRoot, real))
        {
            Log::Error("Resources: refused \"" + name + extension +
                       "\", it leads outside the resource folder");
            return Lookup::Refused;
        }
        if (std::filesystem::is_regular_file(real, error))
        {
            file = std::move(real);
            return Lookup::Found;
        }
    }
    return Lookup::Missing;
}

template <typename Container>
std::optional<Container> Load(const std::string& name)
{
    std::filesystem::path file;
    if (Resolve(name, file) != Lookup::Found)
        return std::nullopt;
    std::ifstream stream(file, std::ios::binary);
    if (!stream)
    {
        Log::Error("Resources: cannot open \"" + file.string() + "\"");
        return std::nullopt;
    }
    Container content;
    stream.seekg(0, std::ios::end);
    const auto size = stream.tellg();
    stream.seekg(0, std::ios::beg);
    if (size > 0)
        content.resize(static_cast<size_t>(size));
    if (!content.empty() && !stream.read(reinterpret_cast<char*>(content.data()), size))
    {
        Log::Error("Resources: cannot read \"" + file.string() + "\"");
        return std::nullopt;
    }
    return content;
}

void Reset()
{
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.root.clear();
}
}  // namespace

STATIC_STATE_RESET(EngineResources, Reset);

void Resources::SetRoot(const std::filesystem::path& root)
{
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.root = root;
}

std::filesystem::path Resources::Root()
{
    return CurrentRoot();
}

std::optional<std::string> Resources::LoadText(const std::string& path)
{
    auto text = Load<std::string>(path);
    if (text && text->starts_with("\xEF\xBB\xBF"))
        text->erase(0, 3);
    return text;
}

std::optional<std::vector<uint8_t>> Resources::LoadBytes(const std::string& path)
{
    return Load<std::vector<uint8_t>>(path);
}

bool Resources::Exists(const std::string& path)
{
    std::filesystem::path file;
    return Resolve(path, file) == Lookup::Found;
}
}  // namespace Engine
