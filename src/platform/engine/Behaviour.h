#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/RoutineHost.h"

namespace Engine
{
// A component with an enabled flag that can host routines. A disabled Behaviour gets no
// OnEnable, Start, Update or LateUpdate; disabling it (or deactivating its object) delivers
// OnDisable and then stops all its routines.
class Behaviour : public Component, public RoutineHost
{
public:
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);

protected:
    Behaviour();
    // Active and enabled, and neither marked for destruction nor being destroyed.
    bool CanStartRoutines() const override;
};
}  // namespace Engine
