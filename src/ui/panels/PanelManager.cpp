#include "ui/panels/PanelManager.h"

#include "platform/core/StaticState.h"
#include "platform/widgets/ComponentRegistry.h"

TOOLKIT_COMPONENT(PanelManager);

namespace
{
PanelManager* instance = nullptr;
STATIC_STATE_RESET(UiPanelManager, [] { instance = nullptr; });
}  // namespace

PanelManager::~PanelManager()
{
    if (instance == this)
        instance = nullptr;
}

PanelManager* PanelManager::Instance()
{
    return instance;
}

void PanelManager::DescribeFields(Toolkit::FieldList& fields)
{
    fields.Add("Scale", &PanelManager::Scale);
}

float PanelManager::CurrentScale()
{
    const float scale = instance ? instance->Scale : 1.0f;
    return scale > 0 ? scale : 1.0f;
}

void PanelManager::Awake()
{
    instance = this;
}
