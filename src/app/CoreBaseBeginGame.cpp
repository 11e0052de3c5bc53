#include "app/CoreBase.h"
#include "app/GameLoader.h"
#include "localization/LanguageInitializer.h"
#include "platform/engine/Ref.h"

void CoreBase::BeginGame()
{
    LanguageInitializer::ForgetFailures();
    GameLoader* loader = GameLoader::Create();
    if (!loader)
        return;
    loader->Stop();
    Engine::Ref<GameLoader> ref(loader);
    // The content preloading between the two steps is not built yet: the language file is read
    // from the content folder or the packaged resources, so initialization follows at once.
    loader->BeginGameStep(
        [ref]
        {
            if (ref)
                ref->GameInitializeStep(nullptr);
        });
}
