/*
 * Renders the amount and id: 3 of material 7 gives "3 materials of 7".
 */
#include "dictionary/records/MaterialSimplePrice.h"

#include "platform/core/Format.h"

namespace DictionaryInfo
{
std::string MaterialSimplePrice::ToString() const
{
    return Format("{0} materials of {1}", Value, MaterialId);
}
}  // namespace DictionaryInfo
