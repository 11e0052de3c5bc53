/*
 * Renders an item price as text: 5 of item 12 gives "5 items of 12".
 */
#include "dictionary/records/ItemPrice.h"

#include "platform/core/Format.h"

namespace DictionaryInfo
{
std::string ItemPrice::ToString() const
{
    return Format("{0} items of {1}", Value, ItemId);
}
}  // namespace DictionaryInfo
