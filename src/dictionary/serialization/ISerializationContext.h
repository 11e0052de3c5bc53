#pragma once

#include <memory>
#include <typeindex>

namespace Serialization
{
// What one parse or one write carries through every record: one shared instance of each
// serializer class.
class ISerializationContext
{
public:
    virtual ~ISerializationContext() = default;

    // The context's instance of a serializer class; may be null when the context keeps none.
    template <class TSerializer>
    std::shared_ptr<TSerializer> GetSerializer()
    {
        return std::static_pointer_cast<TSerializer>(GetSerializerInstance(
            std::type_index(typeid(TSerializer)),
            [] { return std::static_pointer_cast<void>(std::make_shared<TSerializer>()); }));
    }

    // One object of class T for everything this context serves: state that the readers of one
    // load share and hand on to the dictionary they fill. Null when the context keeps none.
    template <class T>
    std::shared_ptr<T> GetShared()
    {
        return GetSerializer<T>();
    }

    virtual void Dispose() = 0;

protected:
    using SerializerFactory = std::shared_ptr<void> (*)();
    virtual std::shared_ptr<void> GetSerializerInstance(std::type_index type, SerializerFactory create) = 0;
};
}  // namespace Serialization
