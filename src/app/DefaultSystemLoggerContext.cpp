/*
 * Asks the engine for the data folder on each call.
 */
#include "app/DefaultSystemLoggerContext.h"

#include "platform/engine/Application.h"

std::string DefaultSystemLoggerContext::PersistentDataPath() const
{
    return Engine::Application::PersistentDataPath();
}
