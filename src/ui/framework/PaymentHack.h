#pragma once

#include "platform/engine/Behaviour.h"

// A component that removes itself as soon as it wakes.
class PaymentHack : public Engine::Behaviour
{
protected:
    void Awake() override;
};
