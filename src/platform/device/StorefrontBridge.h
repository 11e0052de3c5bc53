#pragma once

#include <string>

#include "platform/device/CallRecorder.h"

namespace Device
{
// The host's store-front bridge class, headless. getStoreCountry answers by a host message to
// the named scene object: the success method with the store country, or the error method. The
// answer is settable; by default the store gives no country (an error "unavailable").
class StorefrontBridge
{
public:
    enum class Mode
    {
        Success,
        Error,
        Silent,  // the host never answers
        Throw,   // the call through the Java bridge fails
    };

    static void getStoreCountry(const std::string& objectName, const std::string& successMethod,
                                const std::string& errorMethod);

    static void SetAnswer(Mode mode, std::string text = {});

    static CallRecorder& Calls();
};
}  // namespace Device
