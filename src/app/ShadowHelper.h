#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Matrix4x4.h"
#include "platform/engine/Ref.h"
#include "platform/widgets/SkinnedMeshRenderer.h"

// A fake shadow that follows a skinned model: every 35 to 55 ms it moves under the model's
// bounding box and, when asked, takes three times its half size as its scale.
class ShadowHelper : public Engine::Behaviour
{
public:
    // Starts following the target.
    void Init(Toolkit::SkinnedMeshRenderer* target);
    float NextUpdateTime() const { return _updateTime; }

protected:
    void OnDisable() override { _updateScale = true; }
    void Update() override;

private:
    Engine::Ref<Toolkit::SkinnedMeshRenderer> _targetRenderer;
    float _updateTime = 0;
    Engine::Matrix4x4 _transformMatrix;
    bool _updateScale = false;
};
