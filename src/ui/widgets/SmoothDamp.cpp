/*
 * Eases an object towards a target that may move, one step per frame. The first update places the
 * object at the source; every update then asks the provider for the target, steps the position
 * with the velocity carried over in _currentSpeed and checks the squared distance left.
 */
#include "ui/widgets/SmoothDamp.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/widgets/ComponentRegistry.h"

TOOLKIT_COMPONENT(SmoothDamp);

void SmoothDamp::DescribeFields(Toolkit::FieldList& fields)
{
    fields.Add("worldSpace", &SmoothDamp::worldSpace);
    fields.Add("smoothTime", &SmoothDamp::smoothTime);
}

void SmoothDamp::NotifyListeners()
{
    if (onFinished)
        onFinished();
}

Engine::Vector3 SmoothDamp::Position() const
{
    const Engine::Transform& t = Owner()->GetTransform();
    return worldSpace ? t.Position() : t.LocalPosition();
}

void SmoothDamp::SetPosition(Engine::Vector3 position)
{
    Engine::Transform& t = Owner()->GetTransform();
    if (worldSpace)
        t.SetPosition(position);
    else
        t.SetLocalPosition(position);
}

void SmoothDamp::Update()
{
    if (!_sourceIsUsed)
    {
        _sourceIsUsed = true;
        SetPosition(_source);
    }
    const Engine::Vector3 target = _provider ? _provider() : Engine::Vector3();
    const Engine::Vector3 p = Position();
    // Fixed by the first update that finds it zero. In local space, a start 100 units away gives
    // 10000 * 0.00001 = 0.1, so the snap comes within about 0.32 units.
    if (mThreshold == 0)
        mThreshold = (p - target).SqrMagnitude() * (worldSpace ? 0.001f : 0.00001f);
    const Engine::Vector3 next = Engine::Vector3::SmoothDamp(p, target, _currentSpeed, smoothTime,
                                                             static_cast<float>(Engine::Time::DeltaTime()));
    SetPosition(next);
    if ((next - target).SqrMagnitude() <= mThreshold)
    {
        // Lands exactly on the target before the listener runs, so onFinished sees the final
        // position.
        SetPosition(target);
        NotifyListeners();
        SetEnabled(false);
    }
}
