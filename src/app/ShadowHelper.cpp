/*
 * Moves its object under the centre of a skinned renderer's bounds at short, slightly random
 * intervals while that renderer is visible. Init must come first, as it supplies the target and
 * the matrix.
 */
#include "app/ShadowHelper.h"

#include <random>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/widgets/ComponentRegistry.h"

TOOLKIT_COMPONENT(ShadowHelper);

namespace
{
float RandomFraction()
{
    static std::minstd_rand generator(1);
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(generator);
}
}  // namespace

void ShadowHelper::Init(Toolkit::SkinnedMeshRenderer* target)
{
    _targetRenderer = target;
    const Engine::Transform* parent = Owner()->GetTransform().Parent();
    // Taken once, so later movement of the parent is not followed until Init runs again.
    _transformMatrix = parent ? parent->WorldToLocalMatrix() : Engine::Matrix4x4::Identity();
    _updateScale = true;
}

void ShadowHelper::Update()
{
    Toolkit::SkinnedMeshRenderer* target = _targetRenderer.Get();
    const auto now = static_cast<float>(Engine::Time::TimeSinceStart());
    if (!target || now < _updateTime || !target->IsVisible())
        return;
    const Engine::Bounds box = target->WorldBounds();
    Engine::Transform& t = Owner()->GetTransform();
    Engine::Vector3 local = _transformMatrix.MultiplyPoint(box.center);
    local.z = 0;
    t.SetLocalPosition(local);
    // Sized only on the first update after Init, so animation does not make it pulse.
    if (_updateScale)
    {
        t.SetLocalScale(box.extents * 3);
        _updateScale = false;
    }
    // Waits 0.035 to 0.055 s, which spreads the work of many helpers over different frames.
    _updateTime = now + 0.035f + RandomFraction() * 0.02f;
}
