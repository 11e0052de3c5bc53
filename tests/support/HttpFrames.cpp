#include "support/HttpFrames.h"

#include <chrono>

#include "platform/io/HttpClient.h"

namespace TestSupport
{
bool RunUntilHttp(FrameDriver& driver, const std::function<bool()>& condition, int32_t maxFrames,
                  double frameTime)
{
    return driver.RunUntil(
        [&]
        {
            if (condition())
                return true;
            IO::HttpClient::WaitForActivity(std::chrono::milliseconds(10));
            return false;
        },
        maxFrames, frameTime);
}
}  // namespace TestSupport
