#pragma once

#include <cstdint>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Color.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/widgets/FieldList.h"
#include "platform/widgets/IEventReceiver.h"

namespace Toolkit
{
class UIWidget;

// Colours a target widget by the pointer's state over the object: normal, hovered, pressed
// or disabled. The colour changes at once (the state is what matters here).
class UIButtonColor : public Engine::Behaviour, public IEventReceiver
{
public:
    enum class State : int32_t
    {
        Normal = 0,
        Hover = 1,
        Pressed = 2,
        Disabled = 3,
    };

    Engine::Ref<Engine::SceneObject> tweenTarget;
    Engine::Color hover{225 / 255.0f, 200 / 255.0f, 150 / 255.0f, 1};
    Engine::Color pressed{183 / 255.0f, 163 / 255.0f, 123 / 255.0f, 1};
    Engine::Color disabledColor = Engine::Color::Grey();
    float duration = 0.2f;

    static void DescribeFields(FieldList& fields);

    State GetState() const { return _state; }
    // Moves to a state: colours the target (unless overridden) and remembers the state.
    virtual void SetState(State state, bool instant);
    // The target widget's colour in the normal state (taken when the component wakes).
    Engine::Color DefaultColor() const { return _defaultColor; }
    virtual bool IsEnabled() const;
    void SetIsEnabled(bool enabled);

    void OnPress(bool isPressed) override;
    void OnHover(bool over) override;
    void OnDragStart() override {}
    void OnSelect(bool selected) override { (void)selected; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    UIWidget* TargetWidget() const;

    State _state = State::Normal;
    Engine::Color _defaultColor = Engine::Color::White();
    bool _initialized = false;
};
}  // namespace Toolkit
