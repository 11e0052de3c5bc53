/*
 * Registers a component whose whole wake step is to destroy itself.
 */
#include "ui/framework/PaymentHack.h"

#include "platform/widgets/ComponentRegistry.h"

TOOLKIT_COMPONENT(PaymentHack);

void PaymentHack::Awake()
{
    Engine::Object::Destroy(this);
}
