#include "ui/panels/PanelManager.h"

#include "platform/core/StaticState.h"
#include "platform/engine/Ref.h"

namespace
{
Engine::Ref<PanelManager>& Current()
{
    static auto* current = new Engine::Ref<PanelManager>;
    return *current;
}

STATIC_STATE_RESET(PanelManager, [] { Current() = nullptr; });
}  // namespace

PanelManager* PanelManager::Instance()
{
    return Current().Get();
}

void PanelManager::Awake()
{
    Current() = this;
}

void PanelManager::OnDestroy()
{
    if (Current().Get() == this)
        Current() = nullptr;
}
