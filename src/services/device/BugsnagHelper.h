#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/device/CrashReporter.h"

// The crash reporter's set-up: the user fields, and a filter that sends each distinct error once
// per game run. The login id is a credential: reports carry it masked.
class BugsnagHelper
{
public:
    static void InitialSetup();
    // The game user's numeric id, and the login id of the start parameters.
    static void SetupUserParameters(int32_t userId);
    // True to send: at least one of the report's errors was not sent before in this game run.
    static bool BeforeNotifyHandler(Device::CrashReporter::Report& report);
    static void ClearSentExceptionsCache();

    // The last four characters after a fixed run of stars ("****" alone for four or fewer).
    static std::string MaskLoginId(std::string_view loginId);
    // Keys on the error's type, its message and its source location.
    static uint32_t ErrorKey(const Device::CrashReporter::Error& error);
};
