#pragma once

#include <memory>

#include "dictionary/serialization/ISerializationContext.h"

namespace Serialization
{
// The context's instance of a serializer class, or a new one when there is no context or it
// keeps none, so a reader without a context still works.
template <class TSerializer>
std::shared_ptr<TSerializer> GetSerializer(ISerializationContext* context)
{
    if (context != nullptr)
    {
        if (auto serializer = context->GetSerializer<TSerializer>())
            return serializer;
    }
    return std::make_shared<TSerializer>();
}
}  // namespace Serialization
