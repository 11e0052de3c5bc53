#pragma once

#include "platform/engine/Ref.h"
#include "platform/widgets/UIButton.h"
#include "ui/binding/NguiBooleanBinding.h"

// Binds a boolean to a button's enabled state.
class ButtonDisabledBinding : public NguiBooleanBinding
{
public:
    // From the template, or the button on the same object.
    Engine::Ref<Toolkit::UIButton> Button;

    static void DescribeFields(Toolkit::FieldList& fields);
    void ApplyNewValue(bool value) override;

protected:
    void Awake() override;
};
