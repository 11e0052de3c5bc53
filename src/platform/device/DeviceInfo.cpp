/*
 * Answers questions about the device from two sources. System facts are queried afresh on each
 * call through POSIX and Linux interfaces, the environment or the engine's clock, and are not
 * cached. The settable answers sit in one State guarded by a mutex, and their getters return
 * copies. Reachability joins the two: a set value wins, otherwise the local address decides.
 */
#include "platform/device/DeviceInfo.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <utility>

#include "platform/core/StaticState.h"
#include "platform/engine/Time.h"

namespace Device
{
namespace
{
struct State
{
    // Has three states: unset means derive the answer from the network, while true or false
    // overrides it.
    std::optional<bool> reachable;
    int32_t apiLevel = DeviceInfo::DefaultAndroidApiLevel;
    std::string manufacturer = "Google";
    std::string model = "Pixel 8";
    std::string networkCountry;
};

std::mutex mutex;
State state;

STATIC_STATE_RESET(DeviceInfo,
                   []
                   {
                       std::lock_guard lock(mutex);
                       state = State{};
                   });

}  // namespace

std::string DeviceInfo::OperatingSystem()
{
    struct utsname name
    {
    };
    if (uname(&name) != 0)
        return "Linux";
    return std::string(name.sysname) + " " + name.release + " " + name.machine;
}

SystemLanguage DeviceInfo::Language()
{
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
    {
        const char* value = std::getenv(variable);
        // An empty variable counts as unset: with LC_ALL="" and LANG="de_DE.UTF-8", LANG decides
        // if LC_MESSAGES is unset too. The first non-empty value is final, even if it maps to no
        // known language.
        if (value && *value)
            return SystemLanguageFromLocale(value);
    }
    return SystemLanguage::Unknown;
}

std::chrono::seconds DeviceInfo::UtcOffset()
{
    return Engine::Time::UtcOffset();
}

int32_t DeviceInfo::SystemMemorySize()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    // sysconf returns -1 when it cannot tell, which would become a huge number in the unsigned
    // product below.
    if (pages <= 0 || pageSize <= 0)
        return 0;
    // Multiplied in 64 bits because the byte count exceeds 32 bits on ordinary machines: 4194304
    // pages of 4096 bytes give 16384 megabytes. The division rounds down.
    const uint64_t megabytes =
        static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize) / (1024u * 1024u);
    // Clamped because the narrowing cast could otherwise turn a larger value negative.
    return megabytes > INT32_MAX ? INT32_MAX : static_cast<int32_t>(megabytes);
}

std::optional<std::string> DeviceInfo::LocalIPAddress()
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return std::nullopt;
    std::optional<std::string> result;
    // Stops at the first address converted, so the system's interface order decides between
    // several. If a conversion fails, the search goes on.
    for (ifaddrs* entry = list; entry && !result; entry = entry->ifa_next)
    {
        // getifaddrs may list an interface without an address, so the pointer is tested before its
        // family is read.
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET)
            continue;
        if (!(entry->ifa_flags & IFF_UP) || (entry->ifa_flags & IFF_LOOPBACK))
            continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        if (inet_ntop(AF_INET, &address->sin_addr, text, sizeof text))
            result = text;
    }
    // The list belongs to this function and is freed on success and on no match alike; the result
    // is already a separate string.
    freeifaddrs(list);
    return result;
}

bool DeviceInfo::IsInternetReachable()
{
    {
        // The lock covers only the override and is released before the interfaces are listed, so
        // other callers do not wait on that system query.
        std::lock_guard lock(mutex);
        if (state.reachable)
            return *state.reachable;
    }
    return LocalIPAddress().has_value();
}

void DeviceInfo::SetInternetReachable(std::optional<bool> reachable)
{
    std::lock_guard lock(mutex);
    state.reachable = reachable;
}

int32_t DeviceInfo::AndroidApiLevel()
{
    std::lock_guard lock(mutex);
    return state.apiLevel;
}

void DeviceInfo::SetAndroidApiLevel(int32_t level)
{
    std::lock_guard lock(mutex);
    state.apiLevel = level;
}

std::string DeviceInfo::Manufacturer()
{
    std::lock_guard lock(mutex);
    return state.manufacturer;
}

void DeviceInfo::SetManufacturer(std::string manufacturer)
{
    std::lock_guard lock(mutex);
    state.manufacturer = std::move(manufacturer);
}

std::string DeviceInfo::DeviceModel()
{
    std::lock_guard lock(mutex);
    return state.model;
}

void DeviceInfo::SetDeviceModel(std::string model)
{
    std::lock_guard lock(mutex);
    state.model = std::move(model);
}

std::string DeviceInfo::NetworkCountryIso()
{
    std::lock_guard lock(mutex);
    return state.networkCountry;
}

void DeviceInfo::SetNetworkCountryIso(std::string iso)
{
    std::lock_guard lock(mutex);
    state.networkCountry = std::move(iso);
}
}  // namespace Device
