/*
 * Renders a money price as text: 100 gives "Money 100".
 */
#include "dictionary/records/MoneyPrice.h"

#include "platform/core/Format.h"

namespace DictionaryInfo
{
std::string MoneyPrice::ToString() const
{
    return Format("Money {0}", Value);
}
}  // namespace DictionaryInfo
