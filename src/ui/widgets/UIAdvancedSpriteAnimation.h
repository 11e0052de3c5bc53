#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/RoutineHost.h"
#include "platform/widgets/FieldList.h"
#include "platform/widgets/Sprite.h"
#include "platform/widgets/UI2DSprite.h"
#include "ui/widgets/UISprite.h"

// Steps an atlas sprite through numbered frame names built from a format ({0} is the frame
// number), with a delay before and after the run and optional looping. With fps 0 it shows one
// frame per rendered frame.
class UIAdvancedSpriteAnimation : public Engine::Behaviour
{
public:
    Engine::Ref<UISprite> sprite;
    std::string frameNameFormat = "Prefix_{0}";
    int32_t numFrames = 30;
    int32_t defaultFrame = 0;
    int32_t fps = 0;
    int32_t firstFrame = 1;
    float delayBeforePlay = 0;
    float delayAfterPlay = 0;
    bool loop = false;
    bool playAtEnable = false;
    float framedelay = 0;
    int32_t currentFrame = 1;

    static void DescribeFields(Toolkit::FieldList& fields);

    void Play();
    void Stop();
    void SetFrame(int32_t frame);

protected:
    void OnEnable() override;
    void OnDisable() override { Stop(); }

private:
    Engine::Routine Run();
    Engine::RoutineHandle _routine;
};
