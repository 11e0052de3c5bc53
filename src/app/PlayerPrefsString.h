/*
 * Reads and writes one text preference; Value returns its own copy, so the caller may keep it
 * after the preference changes.
 */
#pragma once

#include <string>

#include "app/PlayerPrefsType.h"

class PlayerPrefsString : public PlayerPrefsType<std::string>
{
public:
    using PlayerPrefsType::PlayerPrefsType;

    std::string Value() const
    {
        return HasValue() ? Engine::PreferenceStore::GetString(KeyName, DefaultValue) : DefaultValue;
    }
    void SetValue(const std::string& value) const
    {
        Engine::PreferenceStore::SetString(KeyName, value);
        Engine::PreferenceStore::Save();
    }
};
