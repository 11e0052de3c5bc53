#include "dictionary/serialization/SerializationContext.h"

#include "dictionary/serialization/SerializationError.h"

namespace Serialization
{
void SerializationContext::Dispose()
{
    std::lock_guard lock(_mutex);
    _serializers.clear();
    _disposed = true;
}

std::shared_ptr<void> SerializationContext::GetSerializerInstance(std::type_index type,
                                                                  SerializerFactory create)
{
    std::lock_guard lock(_mutex);
    if (_disposed)
        throw SerializationError("SerializationContext was disposed");
    auto& instance = _serializers[type];
    if (!instance)
        instance = create();
    return instance;
}
}  // namespace Serialization
