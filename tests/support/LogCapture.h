#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/engine/Log.h"

namespace TestSupport
{
// Collects every engine log message while it lives.
class LogCapture
{
public:
    struct Entry
    {
        Engine::LogType type;
        std::string message;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Entry> Entries() const;
    // True when some message of that type contains the fragment.
    bool Contains(Engine::LogType type, const std::string& fragment) const;
    bool HasErrors() const;
    void Clear();

private:
    mutable std::mutex _mutex;
    std::vector<Entry> _entries;
    int64_t _handle;
};
}  // namespace TestSupport
