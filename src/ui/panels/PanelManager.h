#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/widgets/FieldList.h"

// The panel manager: opens, stacks and closes every panel. What exists of it so far is its
// presence (the sound service plays nothing before it exists) and the interface scale.
class PanelManager : public Engine::Behaviour
{
public:
    // The live panel manager, or null.
    static PanelManager* Instance();

    // Device pixels per interface unit.
    float Scale = 1;

    static void DescribeFields(Toolkit::FieldList& fields);
    // Scale of the live manager, 1 without one; never 0 or less, so dividing by it is safe.
    static float CurrentScale();

protected:
    void Awake() override;
    void OnDestroy() override;
};
