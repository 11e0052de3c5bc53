#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Vector3.h"
#include "platform/widgets/FieldList.h"
#include "platform/widgets/IEventReceiver.h"

namespace Toolkit
{
// Moves a target object with the pointer while its own object is dragged; `scale` weighs each
// axis (0 locks it).
class UIDragObject : public Engine::Behaviour, public IEventReceiver
{
public:
    Engine::Ref<Engine::SceneObject> target;
    Engine::Vector3 scale{1, 1, 0};

    static void DescribeFields(FieldList& fields);
    void OnDrag(Engine::Vector2 delta) override;
};

}  // namespace Toolkit
