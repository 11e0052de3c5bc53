#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/engine/Object.h"

namespace Engine
{
// A weak handle to an engine object or component. It reads as null once the object has been
// destroyed (Destroy takes effect at the end of the frame; until then the Ref still reads the
// object). Copying is cheap; a Ref never keeps its object alive.
template <class T>
class Ref
{
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object)
    {
        if (object)
            _token = static_cast<const Object*>(object)->_token;
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : _token(other._token) {}

    T* Get() const
    {
        Object* target = _token ? _token->target : nullptr;
        return target ? static_cast<T*>(target) : nullptr;
    }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }

    void Reset() { _token.reset(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    template <class U>
    friend class Ref;

    std::shared_ptr<RefToken> _token;
};
}  // namespace Engine
