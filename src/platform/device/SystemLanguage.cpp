#include "platform/device/SystemLanguage.h"

#include <atomic>

#include "platform/core/StaticState.h"

namespace Device
{
namespace
{
std::atomic<SystemLanguage> current{SystemLanguage::English};

STATIC_STATE_RESET(SystemLanguage, [] { current.store(SystemLanguage::English); });
}  // namespace

SystemLanguage SystemLanguageSetting::Get()
{
    return current.load();
}

void SystemLanguageSetting::Set(SystemLanguage language)
{
    current.store(language);
}
}  // namespace Device
