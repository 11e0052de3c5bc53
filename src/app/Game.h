#pragma once

#include <memory>
#include <string>

#include "platform/engine/Behaviour.h"

class User;

// The session object on the scene root. For now only what the start-up's language steps need:
// the signed-in player and the connection-error screen; the session completes it.
class Game : public Engine::Behaviour
{
public:
    // The session on the scene root, or null.
    static Game* Current();

    // The signed-in player; null until sign-in.
    std::shared_ptr<::User> User;

    // The connection-error screen, worded from the language file once one is in, else from the
    // start-up texts.
    void ConnectionError(const std::string& code, const std::string& message);
    // Content that did not load.
    void BundleLoadError(const std::string& path);
};
