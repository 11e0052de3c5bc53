#pragma once

#include <functional>
#include <memory>
#include <utility>

// One asset request: the callback that takes the asset (or null when there is none), and whether
// the request only preloads. Firing clears the callback, so it runs once.
template <class T>
struct LoadWaiter
{
    std::function<void(std::shared_ptr<T>)> Callback;
    bool IsPreload = false;

    void Fire(std::shared_ptr<T> asset)
    {
        auto callback = std::move(Callback);
        Callback = nullptr;
        if (callback)
            callback(std::move(asset));
    }
};
