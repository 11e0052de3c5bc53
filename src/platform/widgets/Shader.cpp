/*
 * Answers which properties a shader declares and numbers property names for the whole process. The
 * numbering is one table behind a mutex: a name maps to its id, and the id is the index of the
 * name in a list.
 */
#include "platform/widgets/Shader.h"

#include <map>
#include <mutex>

#include "platform/widgets/AssetStore.h"

namespace Toolkit
{
namespace
{
struct PropertyIds
{
    std::mutex mutex;
    std::map<std::string, int32_t, std::less<>> byName;
    // The empty entry takes index 0, so the first name gets id 1 and 0 never stands for a
    // property.
    std::vector<std::string> names{""};
};

PropertyIds& Ids()
{
    // Never deleted, so the table can still be used while other statics are destroyed at exit.
    static auto* ids = new PropertyIds;
    return *ids;
}
}  // namespace

bool Shader::Declares(std::string_view property) const
{
    for (const std::string& name : _properties)
    {
        if (name == property)
            return true;
    }
    return false;
}

std::shared_ptr<Shader> Shader::Find(std::string_view name)
{
    return AssetStore::Find<Shader>(name);
}

int32_t Shader::PropertyToID(std::string_view name)
{
    PropertyIds& ids = Ids();
    std::lock_guard lock(ids.mutex);
    auto it = ids.byName.find(name);
    if (it != ids.byName.end())
        return it->second;
    const auto id = static_cast<int32_t>(ids.names.size());
    ids.names.emplace_back(name);
    ids.byName.emplace(std::string(name), id);
    return id;
}

// Returns a copy, because a later PropertyToID may move the stored strings once the lock is
// released.
std::string Shader::PropertyName(int32_t id)
{
    PropertyIds& ids = Ids();
    std::lock_guard lock(ids.mutex);
    if (id <= 0 || static_cast<size_t>(id) >= ids.names.size())
        return {};
    return ids.names[static_cast<size_t>(id)];
}
}  // namespace Toolkit
