#include "platform/widgets/ComponentRegistry.h"

#include <map>
#include <unordered_map>
#include <vector>

#include "platform/engine/Log.h"

namespace Toolkit
{
namespace
{
struct Registry
{
    std::vector<std::unique_ptr<ComponentType>> types;
    std::map<std::string, const ComponentType*, std::less<>> byName;
    std::unordered_map<std::type_index, const ComponentType*> byType;
};

// Filled during static initialisation, read afterwards; never torn down.
Registry& Types()
{
    static auto* registry = new Registry;
    return *registry;
}
}  // namespace

ComponentType::ComponentType(std::string name, std::type_index type,
                             std::function<Engine::Component*(Engine::SceneObject&)> create,
                             void (*describe)(FieldList&))
    : _name(std::move(name)), _type(type), _create(std::move(create)), _describe(describe)
{
}

const FieldList& ComponentType::Fields() const
{
    std::call_once(_once,
                   [this]
                   {
                       if (_describe)
                           _describe(_fields);
                   });
    return _fields;
}

const FieldInfo* FieldList::Find(std::string_view name) const
{
    for (const FieldInfo& field : _fields)
    {
        if (field.name == name)
            return &field;
    }
    return nullptr;
}

void FieldList::Put(FieldInfo info)
{
    for (FieldInfo& field : _fields)
    {
        if (field.name == info.name)
        {
            field = std::move(info);
            return;
        }
    }
    _fields.push_back(std::move(info));
}

bool ComponentRegistry::Add(std::unique_ptr<ComponentType> type)
{
    Registry& registry = Types();
    if (registry.byName.count(type->Name()) || registry.byType.count(type->Type()))
    {
        Engine::Log::Error("Component type '" + type->Name() + "' is registered twice");
        return false;
    }
    registry.byName.emplace(type->Name(), type.get());
    registry.byType.emplace(type->Type(), type.get());
    registry.types.push_back(std::move(type));
    return true;
}

const ComponentType* ComponentRegistry::Find(std::string_view name)
{
    const Registry& registry = Types();
    auto it = registry.byName.find(name);
    return it == registry.byName.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::Find(std::type_index type)
{
    const Registry& registry = Types();
    auto it = registry.byType.find(type);
    return it == registry.byType.end() ? nullptr : it->second;
}
}  // namespace Toolkit
