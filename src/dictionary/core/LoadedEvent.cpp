#include "dictionary/core/LoadedEvent.h"

namespace DictionaryInfo
{
namespace
{
std::atomic<uint64_t> NextHandle{0};
}

uint64_t LoadedEvent::Add(Handler handler)
{
    const uint64_t handle = ++NextHandle;
    auto current = _handlers.load();
    for (;;)
    {
        auto next = current ? std::make_shared<List>(*current) : std::make_shared<List>();
        next->emplace_back(handle, handler);
        if (_handlers.compare_exchange_weak(current, std::shared_ptr<const List>(std::move(next))))
            return handle;
    }
}

void LoadedEvent::Remove(uint64_t handle)
{
    auto current = _handlers.load();
    for (;;)
    {
        if (!current)
            return;
        auto next = std::make_shared<List>();
        next->reserve(current->size());
        for (const auto& entry : *current)
        {
            if (entry.first != handle)
                next->push_back(entry);
        }
        if (next->size() == current->size())
            return;
        if (_handlers.compare_exchange_weak(current, std::shared_ptr<const List>(std::move(next))))
            return;
    }
}

void LoadedEvent::Clear()
{
    _handlers.store(nullptr);
}

void LoadedEvent::Raise() const
{
    const auto handlers = _handlers.load();
    if (!handlers)
        return;
    for (const auto& entry : *handlers)
        entry.second();
}

size_t LoadedEvent::Count() const
{
    const auto handlers = _handlers.load();
    return handlers ? handlers->size() : 0;
}
}  // namespace DictionaryInfo
