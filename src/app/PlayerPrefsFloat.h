/*
 * Reads and writes one float preference, falling back to the default without storing it; each
 * write also saves the whole store.
 */
#pragma once

#include "app/PlayerPrefsType.h"

class PlayerPrefsFloat : public PlayerPrefsType<float>
{
public:
    using PlayerPrefsType::PlayerPrefsType;

    float Value() const
    {
        return HasValue() ? Engine::PreferenceStore::GetFloat(KeyName, DefaultValue) : DefaultValue;
    }
    void SetValue(float value) const
    {
        Engine::PreferenceStore::SetFloat(KeyName, value);
        Engine::PreferenceStore::Save();
    }
};
