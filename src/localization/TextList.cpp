#include "localization/TextList.h"

#include "net/JSONArray.h"

int32_t TextList::Count() const
{
    return _array ? _array->Count() : 0;
}

std::optional<std::string> TextList::operator[](int64_t index) const
{
    if (!_array || index < 0 || index >= _array->Count())
        return std::nullopt;
    return SimpleJson::JSONNode::ToText(_array->Items()[static_cast<size_t>(index)]);
}

std::string TextList::Value(int64_t index) const
{
    return (*this)[index].value_or(std::string());
}
