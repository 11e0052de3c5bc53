/*
 * Passes each bound value to a button's enabled state; despite the name, true enables the button.
 */
#include "ui/widgets/ButtonDisabledBinding.h"

#include "platform/widgets/ComponentRegistry.h"

TOOLKIT_COMPONENT(ButtonDisabledBinding);

void ButtonDisabledBinding::DescribeFields(Toolkit::FieldList& fields)
{
    NguiBooleanBinding::DescribeFields(fields);
    fields.Add("Button", &ButtonDisabledBinding::Button);
}

void ButtonDisabledBinding::Awake()
{
    // A button that is already set wins, and the lookup comes before the base's wake step.
    if (!Button)
        Button = GetComponent<Toolkit::UIButton>();
    NguiBooleanBinding::Awake();
}

void ButtonDisabledBinding::ApplyNewValue(bool value)
{
    if (Toolkit::UIButton* button = Button.Get())
        button->SetIsEnabled(value);
}
