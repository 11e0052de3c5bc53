#pragma once

#include <cstdint>
#include <memory>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Bounds.h"
#include "platform/widgets/FieldList.h"
#include "platform/widgets/Material.h"

namespace Toolkit
{
// Something drawn in the scene, as a state model: its material, the box it covers and its
// shadow switches. Whether it is visible is asked of the cameras.
class Renderer : public Engine::Behaviour
{
public:
    enum class ShadowCastingMode : int32_t
    {
        Off = 0,
        On = 1,
        TwoSided = 2,
        ShadowsOnly = 3,
    };

    // The box in the object's own space; the world box follows the transform.
    Engine::Bounds localBounds{{0, 0, 0}, {1, 1, 1}};
    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool receiveShadows = true;

    static void DescribeFields(FieldList& fields);

    const std::shared_ptr<Material>& SharedMaterial() const { return _sharedMaterial; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // The renderer's own copy of its material, made on first use.
    const std::shared_ptr<Material>& GetMaterial();
    void SetMaterial(std::shared_ptr<Material> material) { SetSharedMaterial(std::move(material)); }

    // The world-space box around the transformed local box.
    Engine::Bounds WorldBounds() const;
    // Enabled on an active object and seen by an enabled camera that renders its layer.
    bool IsVisible() const;

private:
    std::shared_ptr<Material> _sharedMaterial;
    bool _ownMaterial = false;
};

class MeshRenderer : public Renderer
{
};

class SpriteRenderer : public Renderer
{
};

class ParticleSystemRenderer : public Renderer
{
};
}  // namespace Toolkit
