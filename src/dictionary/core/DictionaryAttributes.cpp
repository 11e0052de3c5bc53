#include "dictionary/core/DictionaryAttributes.h"

#include "platform/core/StaticState.h"

namespace DictionaryInfo
{
std::atomic<bool> DictionaryAttributes::TryUseThreads{true};

STATIC_STATE_RESET(DictionaryAttributes, [] { DictionaryAttributes::TryUseThreads = true; });
}  // namespace DictionaryInfo
