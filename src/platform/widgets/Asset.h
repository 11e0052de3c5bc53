#pragma once

#include <string>
#include <utility>

namespace Toolkit
{
// Base of the shared assets that components refer to by name (atlases, materials, textures,
// fonts, sprites, meshes). Assets are held by std::shared_ptr.
class Asset
{
public:
    explicit Asset(std::string name = {}) : _name(std::move(name)) {}
    virtual ~Asset() = default;
    Asset(const Asset&) = default;
    Asset& operator=(const Asset&) = default;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

private:
    std::string _name;
};
}  // namespace Toolkit
