#pragma once

#include <string>
#include <utility>

#include "platform/engine/PreferenceStore.h"

// A typed value under a fixed key of the preference store; the default reads while the key is
// absent, and every write saves the store at once.
template <typename T>
class PlayerPrefsType
{
public:
    PlayerPrefsType(std::string name, T value) : DefaultValue(std::move(value)), KeyName(std::move(name)) {}

    bool HasValue() const { return Engine::PreferenceStore::HasKey(KeyName); }

    T DefaultValue;
    std::string KeyName;
};
