/*
 * Binds a session float to its key and default; a value stored as an integer reads as the default.
 */
#pragma once

#include <cstdint>
#include <string>

#include "app/SessionPrefsProperty.h"

class SessionPrefsFloat : public SessionPrefsProperty<float>
{
public:
    using SessionPrefsProperty::SessionPrefsProperty;

    float Value() const { return SessionPrefs::GetFloat(KeyName, DefaultValue); }
    void SetValue(float value) const { SessionPrefs::SetFloat(KeyName, value); }
};
