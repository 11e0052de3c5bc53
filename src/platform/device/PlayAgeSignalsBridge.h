#pragma once

#include <deque>
#include <string>

#include "platform/device/CallRecorder.h"

namespace Device
{
// The host's age-signals bridge class, headless. Each checkAgeSignals takes the next scripted
// answer (or the default answer when none is queued) and sends it as a host message to the named
// scene object: the success or the error method with the answer's JSON text. An answer marked
// silent sends nothing, as a host that never answers.
class PlayAgeSignalsBridge
{
public:
    struct Answer
    {
        bool success = true;
        std::string json;
        bool silent = false;
    };

    static void checkAgeSignals(const std::string& objectName, const std::string& successMethod,
                                const std::string& errorMethod);

    static void QueueAnswer(Answer answer);
    // Without a queued answer: success with {"userStatus":null}, an account the rules don't
    // restrict.
    static void SetDefaultAnswer(Answer answer);

    static CallRecorder& Calls();
};
}  // namespace Device
