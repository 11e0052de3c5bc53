#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"
#include "platform/widgets/FieldList.h"

// A camera that glides along a fixed vertical range, set by a drag amount 0..1, and keeps
// looking at its target.
class LibraryCameraScroll : public Engine::Behaviour
{
public:
    Engine::Ref<Engine::SceneObject> target;

    static void DescribeFields(Toolkit::FieldList& fields);

    // The place to glide to: 0 is the top of the range (y 2.2), 1 its bottom (y -2).
    void SetCameraPosition(float drag);
    // Jumps to the top of the range at once.
    void ResetCameraPosition();
    Engine::Vector3 Destination() const { return _newPosVector3; }

protected:
    void Start() override { SetCameraPosition(0); }
    void Update() override;

private:
    void LookAtTarget();

    float _newPosition = 0;
    Engine::Vector3 _newPosVector3;
    Engine::Vector2 _bounds{-2, 2.2f};
};
