#include "platform/widgets/AssetStore.h"

#include <map>
#include <utility>

#include "platform/core/StaticState.h"

namespace Toolkit
{
namespace
{
std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>, std::less<>>& Assets()
{
    static auto* assets =
        new std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>, std::less<>>;
    return *assets;
}

STATIC_STATE_RESET(ToolkitAssetStore, [] { AssetStore::Clear(); });
}  // namespace

void AssetStore::Put(std::type_index type, const std::string& name, std::shared_ptr<Asset> asset)
{
    Assets()[{type, name}] = std::move(asset);
}

std::shared_ptr<Asset> AssetStore::Get(std::type_index type, std::string_view name)
{
    auto it = Assets().find(std::make_pair(type, std::string(name)));
    return it == Assets().end() ? nullptr : it->second;
}

void AssetStore::Clear()
{
    Assets().clear();
}
}  // namespace Toolkit
