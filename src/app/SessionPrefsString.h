/*
 * Binds a session text to its key and default; a stored empty text counts as present, so the
 * default is not used.
 */
#pragma once

#include <cstdint>
#include <string>

#include "app/SessionPrefsProperty.h"

class SessionPrefsString : public SessionPrefsProperty<std::string>
{
public:
    using SessionPrefsProperty::SessionPrefsProperty;

    std::string Value() const { return SessionPrefs::GetString(KeyName, DefaultValue); }
    void SetValue(const std::string& value) const { SessionPrefs::SetString(KeyName, value); }
};
