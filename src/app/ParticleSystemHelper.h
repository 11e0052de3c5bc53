#pragma once

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/widgets/ParticleSystem.h"
#include "platform/widgets/Renderer.h"

// Plays or pauses the particle effects of its object by the visibility of its sprites and by a
// switch for all helpers at once (paused while the map is dragged).
class ParticleSystemHelper : public Engine::Behaviour
{
public:
    std::vector<Engine::Ref<Toolkit::ParticleSystem>> particleSystems;
    std::vector<Engine::Ref<Toolkit::Renderer>> checkRenderersVisibility;
    bool particlesEnabled = true;

    ~ParticleSystemHelper() override;

    // Prepares a helper its owner has just added: takes the particle systems and sprite
    // renderers of the object and its children (inactive ones too). Without particle systems,
    // or without sprites when they are required, the helper destroys itself (at the end of the
    // frame) and does nothing meanwhile.
    void Init(bool spritesRequired);
    // Plays (true) or pauses every helper's effects; helpers that watch sprites resume only
    // once one of them is seen.
    static void Toggle(bool play);
    static bool AllowPlay();
    static size_t HelperCount();

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void SetPlaying(bool play);
    void Unlist();
};
