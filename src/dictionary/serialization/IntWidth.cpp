#include "dictionary/serialization/IntWidth.h"

namespace Serialization
{
std::string_view IntWidthName(IntWidth width)
{
    switch (width)
    {
        case IntWidth::Byte:
            return "byte";
        case IntWidth::Short:
            return "short";
        case IntWidth::UShort:
            return "ushort";
        case IntWidth::Int:
            return "int";
        case IntWidth::Long:
            return "long";
    }
    return "unknown";
}
}  // namespace Serialization
