#pragma once

#include <functional>
#include <string>

// Owners of static state register a reset here, so that a test can start from a clean process
// state with one call.
class StaticState
{
public:
    // Registers a reset under a name; registering the same name again replaces the reset.
    static void Register(const std::string& name, std::function<void()> reset);

    // Runs every registered reset, in registration order.
    static void ResetAll();
};

// Registers a reset at static-initialisation time: `STATIC_STATE_RESET(MyOwner, [] { ... });`
#define STATIC_STATE_RESET(owner, fn) \
    static const bool owner##StaticStateRegistered = (StaticState::Register(#owner, fn), true)
