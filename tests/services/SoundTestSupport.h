#pragma once

#include <map>
#include <memory>
#include <string>

#include "app/Game.h"
#include "content/Bundles.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/SceneObject.h"
#include "support/FrameDriver.h"
#include "ui/panels/PanelManager.h"

namespace SoundTest
{
// Sound bundles the content layer knows, by bundle path, with their clips' lengths.
class SoundContent
{
public:
    SoundContent()
    {
        Bundles::Sounds().SetSource(
            [this](const std::string& path) -> Audio::AudioClipPtr
            {
                auto found = _lengths.find(path);
                if (found == _lengths.end())
                    return nullptr;
                return std::make_shared<Audio::AudioClip>(path, found->second);
            });
        Bundles::SetManifest(
            [this](const std::string& path) -> std::optional<std::string>
            {
                if (_lengths.count(path))
                    return "https://cdn.example/" + path;
                return std::nullopt;
            });
    }

    // A bundle at the full content path.
    void Add(const std::string& path, float length) { _lengths[path] = length; }
    // A named sound under "resources/sounds/".
    void AddSound(const std::string& name, float length)
    {
        Add("resources/sounds/" + name + Bundles::BundleFileExtension, length);
    }

private:
    std::map<std::string, float> _lengths;
};

inline std::string SoundPath(const std::string& name)
{
    return "resources/sounds/" + name + Bundles::BundleFileExtension;
}

// The game object (ready) and the panel manager, so the sound manager plays.
inline Game* MakeReadyGame(bool started = true)
{
    Engine::SceneObject* root = Engine::SceneObject::Create("Core");
    Game* game = root->AddComponent<Game>();
    game->SetIsReady(true);
    if (started)
        game->FireGameStarted();
    root->AddComponent<PanelManager>();
    return game;
}
}  // namespace SoundTest
