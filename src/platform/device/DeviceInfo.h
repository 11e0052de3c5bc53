#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/device/SystemLanguage.h"

namespace Device
{
// What the client asks of the device itself. The facts Linux has are read from it (free space,
// operating system, language, time-zone offset, memory, local address); the Android host's own
// answers (API level, manufacturer, model, network country) are settable, with the defaults of a
// current phone. A static-state reset restores every default. (The device's unique identifier
// is DeviceIdentity's, kept in the data folder.)
class DeviceInfo
{
public:
    // Free disk space is Device::FreeSpace's.

    // "<system> <release> <machine>" from uname, "Linux 6.1.0-18-amd64 x86_64".
    static std::string OperatingSystem();

    // The first of LC_ALL, LC_MESSAGES and LANG that is set and not empty decides (POSIX
    // precedence); none of them gives Unknown.
    static SystemLanguage Language();

    // Local time minus UTC now, from the engine's clock.
    static std::chrono::seconds UtcOffset();

    // Physical memory in megabytes; 0 when unknown.
    static int32_t SystemMemorySize();

    // The first IPv4 address of an interface that is up and not a loopback; nullopt without
    // one (no network).
    static std::optional<std::string> LocalIPAddress();
    // Settable; by default the network is reachable when a local address exists.
    static bool IsInternetReachable();
    static void SetInternetReachable(std::optional<bool> reachable);

    // The host's answers.
    static int32_t AndroidApiLevel();
    static void SetAndroidApiLevel(int32_t level);
    static std::string Manufacturer();
    static void SetManufacturer(std::string manufacturer);
    static std::string DeviceModel();
    static void SetDeviceModel(std::string model);
    // The telephony service's network country (ISO, lower case); empty without a SIM.
    static std::string NetworkCountryIso();
    static void SetNetworkCountryIso(std::string iso);

    static constexpr int32_t DefaultAndroidApiLevel = 34;
};
}  // namespace Device
