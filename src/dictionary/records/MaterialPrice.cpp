/*
 * Renders a material price as text from its amount, material id and quality class.
 */
#include "dictionary/records/MaterialPrice.h"

#include "platform/core/Format.h"

namespace DictionaryInfo
{
std::string MaterialPrice::ToString() const
{
    return Format("{0} materials of {1}, class {2}", Value, MaterialId, Class);
}
}  // namespace DictionaryInfo
