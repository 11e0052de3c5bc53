/*
 * Keeps one shared reference to the live panel manager, set when it wakes and cleared when it is
 * destroyed; the static accessors read from it.
 */
#include "ui/panels/PanelManager.h"

#include "platform/core/StaticState.h"
#include "platform/engine/Ref.h"
#include "platform/widgets/ComponentRegistry.h"

TOOLKIT_COMPONENT(PanelManager);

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

void PanelManager::DescribeFields(Toolkit::FieldList& fields)
{
    fields.Add("Scale", &PanelManager::Scale);
}

float PanelManager::CurrentScale()
{
    const PanelManager* manager = Instance();
    const float scale = manager ? manager->Scale : 1.0f;
    // The comparison also turns a NaN scale into 1.
    return scale > 0 ? scale : 1.0f;
}

void PanelManager::Awake()
{
    Current() = this;
}

void PanelManager::OnDestroy()
{
    // A newer manager may have taken the place already, so only the current one clears it.
    if (Current().Get() == this)
        Current() = nullptr;
}
