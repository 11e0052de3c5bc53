/*
 * Stores the new state before raising its event, so a handler asking IsEnabled gets the new
 * answer.
 */
#include "ui/widgets/EnableEventSender.h"

#include "platform/widgets/ComponentRegistry.h"

TOOLKIT_COMPONENT(EnableEventSender);

void EnableEventSender::OnEnable()
{
    _isEnabled = true;
    OnEnabled.Invoke();
}

void EnableEventSender::OnDisable()
{
    _isEnabled = false;
    OnDisabled.Invoke();
}
