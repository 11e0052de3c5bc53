#include "platform/engine/Behaviour.h"

#include "platform/engine/World.h"

namespace Engine
{
Behaviour::Behaviour()
{
    _routineHost = this;
}

void Behaviour::SetEnabled(bool enabled)
{
    World::SetEnabled(this, enabled);
}

bool Behaviour::CanStartRoutines() const
{
    return _owner && _enabled && !_destroyMarked && !_destroying && _owner->ActiveInHierarchy();
}
}  // namespace Engine
