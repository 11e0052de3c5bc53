#pragma once

#include <cstdint>
#include <map>
#include <mutex>

namespace DictionaryInfo
{
// Milliseconds from the start of a parse to the end of each loading group, by group; a
// development diagnostic. Written from the loading threads.
class LoadingTimes
{
public:
    void Set(int32_t key, double milliseconds)
    {
        std::lock_guard lock(_mutex);
        _times[key] = milliseconds;
    }

    std::map<int32_t, double> Snapshot() const
    {
        std::lock_guard lock(_mutex);
        return _times;
    }

private:
    mutable std::mutex _mutex;
    std::map<int32_t, double> _times;
};
}  // namespace DictionaryInfo
