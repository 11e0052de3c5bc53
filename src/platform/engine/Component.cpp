#include "platform/engine/Component.h"

namespace Engine
{
Component::~Component() = default;
}  // namespace Engine
