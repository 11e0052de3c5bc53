#pragma once

#include <cstdint>

#include "platform/core/Handlers.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Routine.h"

// Runs the steps of a start-up. For now the two that bring the texts in: the begin-game step waits
// for the start-up texts, the game-initialization step for the language file; the start-up
// sequence completes it with the rest of each step.
class GameLoader : public Engine::Behaviour
{
public:
    // The loader, on an object of its own; made once.
    static GameLoader* Create();

    // Loads the start-up texts, then calls the continuation.
    void BeginGameStep(EmptyHandler continuation);
    // Loads the language; calls the continuation once it is in. When the content has no file for
    // the language, the connection-error screen ends the step instead.
    void GameInitializeStep(EmptyHandler continuation);
    // Stops the steps under way; a language load they asked for no longer counts for them.
    void Stop();

    bool LanguageLoaded() const { return _languageLoaded; }

private:
    Engine::Routine BeginGameRoutine(EmptyHandler continuation);
    Engine::Routine GameInitializeRoutine();

    bool _languageLoaded = false;
    uint64_t _run = 0;
    EmptyHandler _gameInitializeCallback;
};
