#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/LoadWaiter.h"
#include "platform/engine/Routine.h"
#include "platform/engine/RoutineHost.h"

enum class UnloadType : int32_t
{
    Normal = 0,
    Immediate = 1,
};

// Loads the asset of a bundle file by its path, reference-counted. A load answers its waiter once,
// on the next frame: with the asset, or with null when the content has no such bundle. While the
// content is not ready for loading, or for an empty path, Load returns without ever answering.
// Where the assets come from is the content layer's source (the bundle store).
template <class T>
class AssetsLoader
{
public:
    using Source = std::function<std::shared_ptr<T>(const std::string& bundlePath)>;

    void SetSource(Source source) { _source = std::move(source); }
    bool IsReady() const { return _ready; }
    void SetReady(bool ready) { _ready = ready; }

    void Load(LoadWaiter<T> waiter, const std::string& bundlePath, bool loadThisLocal)
    {
        (void)loadThisLocal;
        if (!_ready || bundlePath.empty())
            return;
        _requested.push_back(bundlePath);
        _host.StartRoutine(Deliver(std::move(waiter), bundlePath));
    }

    // Releases one reference; at none the asset goes (after the loader's delay for Normal).
    void UnloadAsset(const std::string& bundlePath, UnloadType type = UnloadType::Normal)
    {
        (void)type;
        _unloaded.push_back(bundlePath);
        auto found = _references.find(bundlePath);
        if (found == _references.end())
            return;
        if (--found->second <= 0)
            _references.erase(found);
    }

    int32_t References(const std::string& bundlePath) const
    {
        auto found = _references.find(bundlePath);
        return found == _references.end() ? 0 : found->second;
    }
    // Paths asked for and released, in order, for tests.
    const std::vector<std::string>& Requested() const { return _requested; }
    const std::vector<std::string>& Unloaded() const { return _unloaded; }

private:
    Engine::Routine Deliver(LoadWaiter<T> waiter, std::string bundlePath)
    {
        co_await Engine::NextFrame();
        std::shared_ptr<T> asset = _source ? _source(bundlePath) : nullptr;
        if (asset)
            ++_references[bundlePath];
        waiter.Fire(std::move(asset));
    }

    Source _source;
    bool _ready = true;
    std::map<std::string, int32_t> _references;
    std::vector<std::string> _requested;
    std::vector<std::string> _unloaded;
    Engine::RoutineHost _host;
};
