#pragma once

#include "platform/engine/Behaviour.h"

// Hosts frame-spread routines that must outlive scene changes and the end of a game; its object
// lives for the whole run.
class PersistentRoutines : public Engine::Behaviour
{
};
