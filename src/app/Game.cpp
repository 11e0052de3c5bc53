/*
 * Keeps the current session object and the two game events in static state, so subscribers can
 * attach before a session exists. Awake makes an object current, and the fire methods change its
 * flag before invoking the event, so handlers already see the new value.
 */
#include "app/Game.h"

#include "platform/core/StaticState.h"
#include "platform/engine/Ref.h"

namespace
{
struct GameState
{
    Engine::Ref<Game> current;
    Event<> started;
    Event<> stopped;
};

GameState& State()
{
    static GameState* state = new GameState;
    return *state;
}

STATIC_STATE_RESET(Game,
                   []
                   {
                       State().current = nullptr;
                       State().started.Clear();
                       State().stopped.Clear();
                   });
}  // namespace

Game* Game::Current()
{
    return State().current.Get();
}

void Game::FireGameStarted()
{
    _isStarted = true;
    State().started.Invoke();
}

void Game::FireGameStopped()
{
    _isStarted = false;
    State().stopped.Invoke();
}

Event<>& Game::GameStarted()
{
    return State().started;
}

Event<>& Game::GameStopped()
{
    return State().stopped;
}

void Game::Awake()
{
    State().current = this;
}

void Game::OnDestroy()
{
    // A newer object may have become current already, and destroying the old one must not clear
    // it.
    if (State().current.Get() == this)
        State().current = nullptr;
}
