#include "support/LogCapture.h"

namespace TestSupport
{
LogCapture::LogCapture()
{
    _handle = Engine::Log::AddCallback(
        [this](const std::string& message, const std::string&, Engine::LogType type)
        {
            std::lock_guard lock(_mutex);
            _entries.push_back({type, message});
        });
}

LogCapture::~LogCapture()
{
    Engine::Log::RemoveCallback(_handle);
}

std::vector<LogCapture::Entry> LogCapture::Entries() const
{
    std::lock_guard lock(_mutex);
    return _entries;
}

bool LogCapture::Contains(Engine::LogType type, const std::string& fragment) const
{
    std::lock_guard lock(_mutex);
    for (const auto& entry : _entries)
    {
        if (entry.type == type && entry.message.find(fragment) != std::string::npos)
            return true;
    }
    return false;
}

bool LogCapture::HasErrors() const
{
    std::lock_guard lock(_mutex);
    for (const auto& entry : _entries)
    {
        if (entry.type == Engine::LogType::Error || entry.type == Engine::LogType::Exception ||
            entry.type == Engine::LogType::Assert)
            return true;
    }
    return false;
}

void LogCapture::Clear()
{
    std::lock_guard lock(_mutex);
    _entries.clear();
}
}  // namespace TestSupport
