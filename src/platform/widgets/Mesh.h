#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/Bounds.h"
#include "platform/widgets/Asset.h"

namespace Toolkit
{
// A mesh as a state model: its bounds and whether its data is in memory.
class Mesh : public Asset
{
public:
    explicit Mesh(std::string name = {}, Engine::Bounds bounds = {}) : Asset(std::move(name)), _bounds(bounds)
    {
    }
    const Engine::Bounds& LocalBounds() const { return _bounds; }
    bool IsLoaded() const { return _loaded; }
    // Releases the mesh data; the engine's unload of an asset.
    void Unload() { _loaded = false; }

private:
    Engine::Bounds _bounds;
    bool _loaded = true;
};
}  // namespace Toolkit
