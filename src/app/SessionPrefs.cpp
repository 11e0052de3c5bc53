/*
 * Holds the session's values in one map from key to variant, shared by all the typed setters and
 * getters. Setters replace whatever the key held, type included, and getters go through one
 * template that checks the type. The map has no lock, so calls must not overlap between threads.
 */
#include "app/SessionPrefs.h"

#include <unordered_map>
#include <variant>

#include "platform/core/StaticState.h"

namespace
{
using Value = std::variant<int32_t, float, std::string, bool>;

std::unordered_map<std::string, Value>& Storage()
{
    // Allocated once and never freed, so it stays usable while other static objects are destroyed
    // at exit.
    static auto* storage = new std::unordered_map<std::string, Value>;
    return *storage;
}

STATIC_STATE_RESET(SessionPrefs, [] { Storage().clear(); });

template <typename T>
T Get(const std::string& key, const T& defaultValue)
{
    const auto& storage = Storage();
    const auto entry = storage.find(key);
    if (entry == storage.end())
        return defaultValue;
    // A type mismatch yields null, not a conversion: after SetInt with 1, GetFloat and GetBool
    // return their defaults, though HasKey is true.
    if (const T* value = std::get_if<T>(&entry->second))
        return *value;
    return defaultValue;
}
}  // namespace

void SessionPrefs::SetInt(const std::string& key, int32_t value)
{
    Storage()[key] = value;
}

void SessionPrefs::SetFloat(const std::string& key, float value)
{
    Storage()[key] = value;
}

void SessionPrefs::SetString(const std::string& key, const std::string& value)
{
    Storage()[key] = value;
}

void SessionPrefs::SetBool(const std::string& key, bool value)
{
    Storage()[key] = value;
}

int32_t SessionPrefs::GetInt(const std::string& key, int32_t defaultValue)
{
    return Get(key, defaultValue);
}

float SessionPrefs::GetFloat(const std::string& key, float defaultValue)
{
    return Get(key, defaultValue);
}

std::string SessionPrefs::GetString(const std::string& key, const std::string& defaultValue)
{
    return Get(key, defaultValue);
}

bool SessionPrefs::GetBool(const std::string& key, bool defaultValue)
{
    return Get(key, defaultValue);
}

bool SessionPrefs::HasKey(const std::string& key)
{
    return Storage().contains(key);
}

void SessionPrefs::DeleteKey(const std::string& key)
{
    Storage().erase(key);
}

void SessionPrefs::DeleteAll()
{
    Storage().clear();
}
