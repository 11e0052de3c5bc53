#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace DictionaryInfo
{
// The Loaded event of a table or object. The handler list is replaced as a whole by
// compare-and-swap, so adding and removing take no lock and never disturb a raise under way;
// Raise calls the list it read at that moment.
class LoadedEvent
{
public:
    using Handler = std::function<void()>;

    LoadedEvent() = default;
    LoadedEvent(const LoadedEvent&) = delete;
    LoadedEvent& operator=(const LoadedEvent&) = delete;

    // A handle for Remove; never 0.
    uint64_t Add(Handler handler);
    void Remove(uint64_t handle);
    void Clear();
    void Raise() const;
    size_t Count() const;

private:
    using List = std::vector<std::pair<uint64_t, Handler>>;

    std::atomic<std::shared_ptr<const List>> _handlers;
};
}  // namespace DictionaryInfo
