/*
 * Renders a price as text: a Value of 3 and an ArmorId of 120 give "3 armor of 120".
 */
#include "dictionary/records/ArmorSimplePrice.h"

#include "platform/core/Format.h"

namespace DictionaryInfo
{
std::string ArmorSimplePrice::ToString() const
{
    return Format("{0} armor of {1}", Value, ArmorId);
}
}  // namespace DictionaryInfo
