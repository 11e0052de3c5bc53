#include "dictionary/records/RuneFragmentPrice.h"

#include "platform/core/Format.h"

namespace DictionaryInfo
{
std::string RuneFragmentPrice::ToString() const
{
    return Format("{0} rune fragments of {1}", Value, FragmentType);
}
}  // namespace DictionaryInfo
