#pragma once

#include <cstdint>
#include <functional>

namespace DictionaryInfo
{
// Something that fills itself once, on the dictionary's loading threads or on its first read, and
// tells its listeners when it has.
class ILoadable
{
public:
    using LoadedHandler = std::function<void()>;

    virtual ~ILoadable() = default;

    // Handlers run in the order they were added; adding and removing may happen on any thread.
    virtual uint64_t AddLoaded(LoadedHandler handler) = 0;
    virtual void RemoveLoaded(uint64_t handle) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Load() = 0;
};
}  // namespace DictionaryInfo
