#include "dictionary/records/RunePrice.h"

#include "platform/core/Format.h"

namespace DictionaryInfo
{
std::string RunePrice::ToString() const
{
    return Format("{0} Rune of {1}. ClassType {2}", Value, StoneType, ClassType);
}
}  // namespace DictionaryInfo
