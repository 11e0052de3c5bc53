#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Vector3.h"
#include "platform/widgets/FieldList.h"
#include "platform/widgets/Light.h"
#include "platform/widgets/Renderer.h"

// Feeds the direction of the light on its object (and its intensity) to a water material's
// vector property, whenever the direction changed.
class LightDirectionDebugger : public Engine::Behaviour
{
public:
    Engine::Vector3 direction;
    Engine::Vector3 prevDirection;
    Engine::Ref<Toolkit::Renderer> waterRenderer;
    std::string propertyName = "_LightDirection";
    int32_t propertyId = std::numeric_limits<int32_t>::min();

    static void DescribeFields(Toolkit::FieldList& fields);

protected:
    void Awake() override { _light = GetComponent<Toolkit::Light>(); }
    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    Engine::Ref<Toolkit::Light> _light;
};
