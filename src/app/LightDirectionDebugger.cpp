/*
 * Compares the reversed forward vector of its object with the last one written, and passes a
 * changed one to the water material with the light's intensity in the fourth component. The
 * property is checked by name but written by id, so the id has to be looked up before Update runs.
 */
#include "app/LightDirectionDebugger.h"

#include "platform/engine/SceneObject.h"
#include "platform/widgets/ComponentRegistry.h"
#include "platform/widgets/Shader.h"

TOOLKIT_COMPONENT(LightDirectionDebugger);

void LightDirectionDebugger::DescribeFields(Toolkit::FieldList& fields)
{
    fields.Add("direction", &LightDirectionDebugger::direction);
    fields.Add("prevDirection", &LightDirectionDebugger::prevDirection);
    fields.Add("waterRenderer", &LightDirectionDebugger::waterRenderer);
    fields.Add("propertyName", &LightDirectionDebugger::propertyName);
}

void LightDirectionDebugger::OnEnable()
{
    propertyId = Toolkit::Shader::PropertyToID(propertyName);
}

void LightDirectionDebugger::Start()
{
    propertyId = Toolkit::Shader::PropertyToID(propertyName);
    const Engine::Vector3 forward = Owner()->GetTransform().Forward();
    direction = -forward;
    prevDirection = forward;  // so the first frame writes
    if (!_light)
        _light = GetComponent<Toolkit::Light>();
}

void LightDirectionDebugger::Update()
{
    direction = -Owner()->GetTransform().Forward();
    Toolkit::Renderer* renderer = waterRenderer.Get();
    const auto material = renderer ? renderer->SharedMaterial() : nullptr;
    // The previous direction advances only after a write, so a turn made while the material is
    // absent is written once it appears. A change of intensity alone writes nothing.
    if (!material || !material->HasProperty(propertyName) ||
        (direction - prevDirection).SqrMagnitude() < 1e-10f)
        return;
    // Without a light the intensity reads as 0.
    const float intensity = _light ? _light->intensity : 0.0f;
    material->SetVector(propertyId, {direction.x, direction.y, direction.z, intensity});
    material->CountWrite();
    prevDirection = direction;
}
