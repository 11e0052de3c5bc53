#pragma once

#include <string>
#include <utility>

#include "app/SessionPrefs.h"

// A typed value under a fixed key of the session store.
template <typename T>
class SessionPrefsProperty
{
public:
    SessionPrefsProperty(std::string name, T value) : DefaultValue(std::move(value)), KeyName(std::move(name))
    {
    }

    bool HasValue() const { return SessionPrefs::HasKey(KeyName); }

    T DefaultValue;
    std::string KeyName;
};
