#pragma once

#include "platform/core/Event.h"
#include "platform/engine/Behaviour.h"

// Reports its own enabling and disabling (the object's activation counts).
class EnableEventSender : public Engine::Behaviour
{
public:
    Event<> OnEnabled;
    Event<> OnDisabled;
    bool IsEnabled() const { return _isEnabled; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool _isEnabled = false;
};
