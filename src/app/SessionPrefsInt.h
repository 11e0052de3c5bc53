/*
 * Binds a session integer to its key and default; a stored 0 still wins over a non-zero default.
 */
#pragma once

#include <cstdint>
#include <string>

#include "app/SessionPrefsProperty.h"

class SessionPrefsInt : public SessionPrefsProperty<int32_t>
{
public:
    using SessionPrefsProperty::SessionPrefsProperty;

    int32_t Value() const { return SessionPrefs::GetInt(KeyName, DefaultValue); }
    void SetValue(int32_t value) const { SessionPrefs::SetInt(KeyName, value); }
};
