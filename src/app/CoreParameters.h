#pragma once

#include "platform/engine/Behaviour.h"

// Base component of the start parameters; holds nothing.
class CoreParameters : public Engine::Behaviour
{
};
