#pragma once

#include "platform/engine/Behaviour.h"

// The panel manager, a component of the interface. For now only its presence is known: the sound
// service plays nothing before it exists.
class PanelManager : public Engine::Behaviour
{
public:
    static PanelManager* Instance();

protected:
    void Awake() override;
    void OnDestroy() override;
};
