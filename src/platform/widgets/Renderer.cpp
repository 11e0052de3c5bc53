/*
 * Keeps a renderer's material, works out its world box and asks the cameras whether it is seen.
 * The shared material and the renderer's own copy live in the same pointer, and a flag tells which
 * of the two it is.
 */
#include "platform/widgets/Renderer.h"

#include "platform/engine/SceneObject.h"
#include "platform/widgets/Camera.h"
#include "platform/widgets/ComponentRegistry.h"

namespace Toolkit
{
TOOLKIT_COMPONENT(MeshRenderer);
TOOLKIT_COMPONENT(SpriteRenderer);
TOOLKIT_COMPONENT(ParticleSystemRenderer);

void Renderer::DescribeFields(FieldList& fields)
{
    fields.Add("localBounds", &Renderer::localBounds);
    fields.Add("shadowCastingMode", &Renderer::shadowCastingMode);
    fields.Add("receiveShadows", &Renderer::receiveShadows);
    // Goes through the setter, not the member, so that the ownership flag is reset too.
    fields.AddProperty("sharedMaterial", &Renderer::SharedMaterial, &Renderer::SetSharedMaterial);
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material)
{
    _sharedMaterial = std::move(material);
    // The new material may be used by others, so the next GetMaterial must copy it again.
    _ownMaterial = false;
}

const std::shared_ptr<Material>& Renderer::GetMaterial()
{
    // Without a material there is nothing to copy, and null is returned. After the first copy,
    // SharedMaterial returns that copy as well.
    if (_sharedMaterial && !_ownMaterial)
    {
        _sharedMaterial = std::make_shared<Material>(*_sharedMaterial);
        _sharedMaterial->SetName(_sharedMaterial->Name() + " (Instance)");
        _ownMaterial = true;
    }
    return _sharedMaterial;
}

Engine::Bounds Renderer::WorldBounds() const
{
    const Engine::Transform& t = Owner()->GetTransform();
    const Engine::Vector3 lo = localBounds.Min(), hi = localBounds.Max();
    Engine::Bounds result(t.TransformPoint(lo), {});
    // The bits of i pick low or high per axis: 5 is binary 101, giving hi.x, lo.y, hi.z. Corner 0
    // already started the box. All eight are needed because a rotation can make any corner the
    // outermost.
    for (int i = 1; i < 8; ++i)
        result.Encapsulate(t.TransformPoint({i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z}));
    return result;
}

bool Renderer::IsVisible() const
{
    if (!IsActiveAndEnabled())
        return false;
    const Engine::Bounds box = WorldBounds();
    for (const Camera* camera : Camera::AllCameras())
    {
        if (camera->RendersLayer(Owner()->Layer()) && camera->CanSee(box))
            return true;
    }
    return false;
}
}  // namespace Toolkit
