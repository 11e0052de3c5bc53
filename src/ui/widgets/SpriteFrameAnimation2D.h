#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/widgets/FieldList.h"
#include "platform/widgets/Sprite.h"
#include "platform/widgets/UI2DSprite.h"

// Cycles the single-sprite widget on its object through a list of sprites at a fixed rate,
// advancing at most once per rendered frame.
class SpriteFrameAnimation2D : public Engine::Behaviour
{
public:
    std::vector<std::shared_ptr<Toolkit::Sprite>> Frames;
    int32_t FPS = 16;

    static void DescribeFields(Toolkit::FieldList& fields);
    int32_t CurrentSprite() const { return currentSprite; }

protected:
    void Update() override;

private:
    Engine::Ref<Toolkit::UI2DSprite> _sprite;
    bool _looked = false;
    float time = 0;
    int32_t currentSprite = 0;
};
