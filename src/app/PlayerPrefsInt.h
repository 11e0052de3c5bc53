/*
 * Reads and writes one whole-number preference; reading an absent key returns the default and
 * leaves the store as it was.
 */
#pragma once

#include <cstdint>

#include "app/PlayerPrefsType.h"

class PlayerPrefsInt : public PlayerPrefsType<int32_t>
{
public:
    using PlayerPrefsType::PlayerPrefsType;

    int32_t Value() const
    {
        return HasValue() ? Engine::PreferenceStore::GetInt(KeyName, DefaultValue) : DefaultValue;
    }
    void SetValue(int32_t value) const
    {
        Engine::PreferenceStore::SetInt(KeyName, value);
        Engine::PreferenceStore::Save();
    }
};
