#include "platform/engine/Transform.h"

#include "platform/engine/SceneObject.h"

namespace Engine
{
namespace
{
// One counter for all transforms, so a stamp never repeats across a change of parent.
uint64_t nextStamp = 0;
}  // namespace

Transform::Transform(SceneObject& owner) : _owner(owner), _stamp(++nextStamp) {}

Transform* Transform::Parent() const
{
    SceneObject* parent = _owner.Parent();
    return parent ? &parent->GetTransform() : nullptr;
}

void Transform::Touch()
{
    ++_changeCount;
    _stamp = ++nextStamp;
}

void Transform::SetLocalPosition(Vector3 position)
{
    if (_localPosition.ExactlyEquals(position))
        return;
    _localPosition = position;
    Touch();
}

void Transform::SetLocalRotation(Quaternion rotation)
{
    rotation = rotation.Normalized();
    if (rotation.x == _localRotation.x && rotation.y == _localRotation.y && rotation.z == _localRotation.z &&
        rotation.w == _localRotation.w)
        return;
    _localRotation = rotation;
    Touch();
}

void Transform::SetLocalScale(Vector3 scale)
{
    if (_localScale.ExactlyEquals(scale))
        return;
    _localScale = scale;
    Touch();
}

uint64_t Transform::WorldStamp() const
{
    uint64_t stamp = _stamp;
    for (const Transform* t = Parent(); t; t = t->Parent())
    {
        if (t->_stamp > stamp)
            stamp = t->_stamp;
    }
    return stamp;
}

const Matrix4x4& Transform::LocalToWorldMatrix() const
{
    const uint64_t stamp = WorldStamp();
    if (stamp != _cacheStamp)
    {
        Matrix4x4 local = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
        const Transform* parent = Parent();
        _localToWorld = parent ? parent->LocalToWorldMatrix() * local : local;
        _cacheStamp = stamp;
    }
    return _localToWorld;
}

Vector3 Transform::Position() const
{
    return LocalToWorldMatrix().Translation();
}

void Transform::SetPosition(Vector3 worldPosition)
{
    const Transform* parent = Parent();
    SetLocalPosition(parent ? parent->InverseTransformPoint(worldPosition) : worldPosition);
}

Quaternion Transform::Rotation() const
{
    Quaternion result = _localRotation;
    for (const Transform* t = Parent(); t; t = t->Parent())
        result = t->_localRotation * result;
    return result;
}

void Transform::SetRotation(Quaternion worldRotation)
{
    const Transform* parent = Parent();
    SetLocalRotation(parent ? parent->Rotation().Inverse() * worldRotation : worldRotation);
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp)
{
    const Vector3 direction = worldPoint - Position();
    if (direction.SqrMagnitude() == 0)
        return;
    SetRotation(Quaternion::LookRotation(direction, worldUp));
}
}  // namespace Engine
