#pragma once

#include <string>
#include <string_view>

#include "platform/device/HostMessages.h"
#include "platform/engine/Behaviour.h"

// Receives the host's answer to the store-country request; its scene object lives only while
// the request is open.
class StorefrontLocaleReceiver : public Engine::Behaviour, public Device::IHostMessageReceiver
{
public:
    static constexpr const char* ReceiverName = "StorefrontLocaleReceiver";
    static constexpr double RequestTimeout = 5.0;

    // Asks once per process.
    static void RequestCountryCode();
    // An answer came, or the request has been open longer than RequestTimeout of real time.
    static bool IsResolved();
    // Empty until the store names one.
    static std::string CountryCode();

    void OnStoreCountrySuccess(const std::string& countryCode);
    void OnStoreCountryError(const std::string& error);
    bool ReceiveHostMessage(std::string_view method, const std::string& data) override;
};

// The country of the user's store account, asked once at start and sent with purchases.
class StorefrontLocale
{
public:
    static void Prepare();
    static bool IsReady();
    // The code once known; "" while not.
    static std::string GetCountryCode();
    // The code, or "(not resolved)".
    static std::string CountryCodeForLog();
    // "US" or "USA" in any letter case.
    static bool IsUsa();
};
