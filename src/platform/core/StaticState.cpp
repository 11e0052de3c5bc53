#include "platform/core/StaticState.h"

#include <mutex>
#include <utility>
#include <vector>

namespace
{
struct Entry
{
    std::string name;
    std::function<void()> reset;
};

std::mutex& Mutex()
{
    static std::mutex mutex;
    return mutex;
}

std::vector<Entry>& Entries()
{
    static std::vector<Entry> entries;
    return entries;
}
}  // namespace

void StaticState::Register(const std::string& name, std::function<void()> reset)
{
    std::lock_guard lock(Mutex());
    for (auto& entry : Entries())
    {
        if (entry.name == name)
        {
            entry.reset = std::move(reset);
            return;
        }
    }
    Entries().push_back({name, std::move(reset)});
}

void StaticState::ResetAll()
{
    std::vector<Entry> copy;
    {
        std::lock_guard lock(Mutex());
        copy = Entries();
    }
    for (auto& entry : copy)
    {
        if (entry.reset)
            entry.reset();
    }
}
