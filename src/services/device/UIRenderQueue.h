#pragma once

#include <cstdint>

#include "platform/engine/Component.h"

// A template marker carrying one render-queue number, set in the template; the screens that load
// a marked model read it.
class UIRenderQueue : public Engine::Component
{
public:
    int32_t Value = 0;
};
