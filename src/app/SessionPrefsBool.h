/*
 * Binds a session flag to its key and default; a stored false counts as a value and overrides the
 * default.
 */
#pragma once

#include <cstdint>
#include <string>

#include "app/SessionPrefsProperty.h"

class SessionPrefsBool : public SessionPrefsProperty<bool>
{
public:
    using SessionPrefsProperty::SessionPrefsProperty;

    bool Value() const { return SessionPrefs::GetBool(KeyName, DefaultValue); }
    void SetValue(bool value) const { SessionPrefs::SetBool(KeyName, value); }
};
