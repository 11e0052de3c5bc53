/*
 * Holds one string behind a mutex, so reads, writes and the reset can come from different threads.
 */
#include "platform/device/Clipboard.h"

#include <mutex>
#include <utility>

#include "platform/core/StaticState.h"

namespace Device
{
namespace
{
std::mutex mutex;
std::string text;

STATIC_STATE_RESET(Clipboard,
                   []
                   {
                       std::lock_guard lock(mutex);
                       text.clear();
                   });
}  // namespace

std::string Clipboard::GetText()
{
    std::lock_guard lock(mutex);
    // The returned copy is made before the lock is released.
    return text;
}

void Clipboard::SetText(std::string value)
{
    std::lock_guard lock(mutex);
    text = std::move(value);
}
}  // namespace Device
