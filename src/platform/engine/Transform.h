#pragma once

#include <cstdint>

#include "platform/engine/Matrix4x4.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector3.h"

namespace Engine
{
class SceneObject;

// Where a scene object is: a position, rotation and scale relative to its parent (to the world
// for a root), with the conversions between local and world space. Every scene object has one.
// Moving an object under another parent keeps its local values.
class Transform
{
public:
    explicit Transform(SceneObject& owner);
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& Owner() const { return _owner; }
    // The parent object's transform; null for a root.
    Transform* Parent() const;

    Vector3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 position);
    Quaternion LocalRotation() const { return _localRotation; }
    void SetLocalRotation(Quaternion rotation);
    Vector3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vector3 scale);
    Vector3 LocalEulerAngles() const { return _localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

    Vector3 Position() const;
    void SetPosition(Vector3 worldPosition);
    Quaternion Rotation() const;
    void SetRotation(Quaternion worldRotation);
    // The world scale as the lengths of the world matrix's axes.
    Vector3 LossyScale() const { return LocalToWorldMatrix().LossyScale(); }

    const Matrix4x4& LocalToWorldMatrix() const;
    Matrix4x4 WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }

    Vector3 TransformPoint(Vector3 localPoint) const
    {
        return LocalToWorldMatrix().MultiplyPoint3x4(localPoint);
    }
    Vector3 InverseTransformPoint(Vector3 worldPoint) const
    {
        return WorldToLocalMatrix().MultiplyPoint3x4(worldPoint);
    }
    // With rotation and scale.
    Vector3 TransformVector(Vector3 localVector) const
    {
        return LocalToWorldMatrix().MultiplyVector(localVector);
    }
    Vector3 InverseTransformVector(Vector3 worldVector) const
    {
        return WorldToLocalMatrix().MultiplyVector(worldVector);
    }
    // Rotation only.
    Vector3 TransformDirection(Vector3 localDirection) const { return Rotation() * localDirection; }
    Vector3 InverseTransformDirection(Vector3 worldDirection) const
    {
        return Rotation().Inverse() * worldDirection;
    }

    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }

    // Rotates by Euler angles in degrees, in the object's own space.
    void Rotate(Vector3 degrees) { SetLocalRotation(_localRotation * Quaternion::Euler(degrees)); }
    // Turns the forward axis towards a world point.
    void LookAt(Vector3 worldPoint, Vector3 worldUp = Vector3::Up());

    // Bumped by every change of this transform's own values or parent.
    uint64_t ChangeCount() const { return _changeCount; }
    // Grows whenever this transform or one of its ancestors changes or is moved; equal stamps
    // mean an unchanged world placement.
    uint64_t WorldStamp() const;

    // The owner was moved under another parent.
    void MarkHierarchyChanged() { Touch(); }

private:
    void Touch();

    SceneObject& _owner;
    Vector3 _localPosition;
    Quaternion _localRotation;
    Vector3 _localScale = Vector3::One();
    uint64_t _changeCount = 0;
    uint64_t _stamp = 0;
    mutable uint64_t _cacheStamp = 0;
    mutable Matrix4x4 _localToWorld;
};
}  // namespace Engine
