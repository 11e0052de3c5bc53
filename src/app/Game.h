#pragma once

#include "platform/core/Event.h"
#include "platform/engine/Behaviour.h"

// The session object, a component that start-up creates. For now it carries the session flags
// and events that the sound and device services read.
class Game : public Engine::Behaviour
{
public:
    // The game object of the run (what CoreBase::Game gives); null until start-up has made it.
    static Game* Current();

    // The game is ready: its managers and interface exist.
    bool IsReady() const { return _isReady; }
    void SetIsReady(bool ready) { _isReady = ready; }
    // Between GameStarted and GameStopped.
    bool IsStarted() const { return _isStarted; }
    // The load screen's fast mode.
    bool IsFast() const { return _isFast; }
    void SetIsFast(bool fast) { _isFast = fast; }

    // Marks the session started or stopped and raises the matching event.
    void FireGameStarted();
    void FireGameStopped();

    static Event<>& GameStarted();
    static Event<>& GameStopped();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool _isReady = false;
    bool _isStarted = false;
    bool _isFast = false;
};
