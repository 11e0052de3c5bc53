#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "platform/widgets/Asset.h"

namespace Toolkit
{
// The assets known by name, per asset type. Templates name the assets their fields refer to;
// content loaders (and tests) register them here. Cleared by the static-state reset.
class AssetStore
{
public:
    // Replaces an asset of the same type and name. A null asset is ignored.
    template <class T>
    static void Register(const std::shared_ptr<T>& asset)
    {
        if (asset)
            Put(typeid(T), asset->Name(), asset);
    }
    template <class T>
    static std::shared_ptr<T> Find(std::string_view name)
    {
        return std::dynamic_pointer_cast<T>(Get(typeid(T), name));
    }
    static void Clear();

private:
    static void Put(std::type_index type, const std::string& name, std::shared_ptr<Asset> asset);
    static std::shared_ptr<Asset> Get(std::type_index type, std::string_view name);
};
}  // namespace Toolkit
