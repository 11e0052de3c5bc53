#pragma once

#include <string>

// The device's unique identifier: it seeds the local profile's cipher and is the default login
// id. It is made once at random and kept in the data folder ("device_id"), not taken from the
// machine, since every clone of a system image shares the machine's id (and clones would share
// one account). A setting can fix it instead.
//
// Main thread only.
class DeviceIdentity
{
public:
    static constexpr const char* FileName = "device_id";

    // The fixed identifier when one is set, else the stored one, made and stored on first use.
    // When it cannot be stored it lives for this run only (logged).
    static std::string UniqueIdentifier();
    // Fixes the identifier for the run; nothing is stored. An empty text goes back to the
    // stored identifier.
    static void SetUniqueIdentifier(std::string identifier);
};
