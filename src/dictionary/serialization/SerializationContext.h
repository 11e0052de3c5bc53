#pragma once

#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>

#include "dictionary/serialization/ISerializationContext.h"

namespace Serialization
{
// Caches one instance per serializer class. The loading threads of one file share it; the
// cache is locked, and serializers keep no state, so whichever instance a caller gets serves.
class SerializationContext : public ISerializationContext
{
public:
    SerializationContext() = default;
    SerializationContext(const SerializationContext&) = delete;
    SerializationContext& operator=(const SerializationContext&) = delete;

    // Empties the cache; every later GetSerializer fails with "SerializationContext was disposed".
    void Dispose() override;

protected:
    std::shared_ptr<void> GetSerializerInstance(std::type_index type, SerializerFactory create) override;

private:
    std::mutex _mutex;
    std::unordered_map<std::type_index, std::shared_ptr<void>> _serializers;
    bool _disposed = false;
};
}  // namespace Serialization
