/*
 * Runs two start-up steps as routines on a single loader object, each waiting for its texts before
 * calling its continuation. The second step learns of its load through a flag that only Stop
 * clears, so a restart must call Stop first. Stop also raises the run number, which cuts off loads
 * still in progress.
 */
#include "app/GameLoader.h"

#include <utility>

#include "app/Game.h"
#include "localization/LanguageInitializer.h"
#include "platform/core/StaticState.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

namespace
{
Engine::Ref<GameLoader>& TheLoader()
{
    static auto* loader = new Engine::Ref<GameLoader>;
    return *loader;
}

STATIC_STATE_RESET(GameLoader, [] { TheLoader().Reset(); });
}  // namespace

GameLoader* GameLoader::Create()
{
    if (!TheLoader())
    {
        if (auto* object = Engine::SceneObject::Create("GameLoader"))
            TheLoader() = object->AddComponent<GameLoader>();
    }
    return TheLoader().Get();
}

void GameLoader::BeginGameStep(EmptyHandler continuation)
{
    StartRoutine(BeginGameRoutine(std::move(continuation)));
}

void GameLoader::GameInitializeStep(EmptyHandler continuation)
{
    _gameInitializeCallback = std::move(continuation);
    Engine::Ref<GameLoader> self(this);
    const uint64_t run = _run;
    // The load can finish after Stop, so the callback compares the run it was started in: begun in
    // run 3 and stopped into run 4, it leaves the flag alone.
    LanguageInitializer::Init(
        [self, run]
        {
            if (self && self->_run == run)
                self->_languageLoaded = true;
        });
    StartRoutine(GameInitializeRoutine());
}

void GameLoader::Stop()
{
    ++_run;
    _gameInitializeCallback = nullptr;
    _languageLoaded = false;
    StopAllRoutines();
}

Engine::Routine GameLoader::BeginGameRoutine(EmptyHandler continuation)
{
    co_await Engine::Run(LanguageInitializer::InitDefaults());
    if (continuation)
        continuation();
}

Engine::Routine GameLoader::GameInitializeRoutine()
{
    // A named wait: g++ 12 destroys a co_await operand's temporaries twice.
    Engine::Until settled([this] { return _languageLoaded || LanguageInitializer::IsLanguageFileMissing(); });
    co_await settled;
    // A loaded language wins when both wait conditions hold; otherwise the file is missing, and
    // the step ends without calling its continuation.
    if (!_languageLoaded)
    {
        const std::string path = LanguageInitializer::LanguageFilePath(LanguageInitializer::GetLanguage());
        if (Game* game = Game::Current())
            game->BundleLoadError(path);
        else
            Engine::Log::Error("GameLoader: no language file \"" + path + "\" and no session to report it");
        co_return;
    }
    // Taken out of the field before the call, so a callback that starts this step again does not
    // have its new continuation wiped afterwards.
    EmptyHandler callback = std::move(_gameInitializeCallback);
    _gameInitializeCallback = nullptr;
    if (callback)
        callback();
}
