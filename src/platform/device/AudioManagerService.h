#pragma once

#include <cstdint>
#include <vector>

#include "platform/device/CallRecorder.h"

namespace Device
{
// The Android audio manager service as the host answers its queries, headless: every answer is
// settable and every call recorded under its Java name. With SetFailing each query throws
// std::runtime_error, as a call through the Java bridge fails.
class AudioManagerService
{
public:
    static constexpr int32_t StreamMusic = 3;
    static constexpr int32_t GetDevicesOutputs = 2;

    // getApplicationContext().getSystemService("audio"): false when the host has none.
    static bool GetService();

    static int32_t getActivePlaybackConfigurationsSize();
    static int32_t getStreamVolume(int32_t stream);
    static int32_t getStreamMinVolume(int32_t stream);
    static int32_t getStreamMaxVolume(int32_t stream);
    static bool isWiredHeadsetOn();
    static bool isBluetoothA2dpOn();
    // The type of each device of getDevices(flags).
    static std::vector<int32_t> getDevices(int32_t flags);

    struct Answers
    {
        bool serviceAvailable = true;
        int32_t activePlaybacks = 0;
        int32_t volume = 0;
        int32_t minVolume = 0;
        int32_t maxVolume = 15;
        bool wiredHeadset = false;
        bool bluetoothA2dp = false;
        std::vector<int32_t> outputDevices;
        bool failing = false;
    };
    static Answers& Set();

    static CallRecorder& Calls();
};
}  // namespace Device
