/*
 * Renders a jewel price as text from its amount, stone type and class.
 */
#include "dictionary/records/JewelPrice.h"

#include "platform/core/Format.h"

namespace DictionaryInfo
{
std::string JewelPrice::ToString() const
{
    return Format("{0} Jewelry of {1}. ClassType {2}", Value, StoneType, ClassType);
}
}  // namespace DictionaryInfo
