#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/Handlers.h"
#include "platform/core/UpdateTypes.h"

// A member-function pointer of any type as bytes plus its type, so methods compare by identity.
struct MethodKey
{
    alignas(void*) unsigned char bytes[2 * sizeof(void*)] = {};
    const std::type_info* type = nullptr;

    template <typename Method>
    static MethodKey Of(Method method)
    {
        static_assert(sizeof(Method) <= sizeof(bytes), "member pointer larger than expected");
        MethodKey key;
        std::memcpy(key.bytes, &method, sizeof(Method));
        key.type = &typeid(Method);
        return key;
    }

    template <typename Method>
    Method As() const
    {
        Method method;
        std::memcpy(&method, bytes, sizeof(Method));
        return method;
    }

    friend bool operator==(const MethodKey& a, const MethodKey& b)
    {
        if (a.type == nullptr || b.type == nullptr)
            return false;
        return *a.type == *b.type && std::memcmp(a.bytes, b.bytes, sizeof(a.bytes)) == 0;
    }
};

// Identifies one function handler, for Event::Remove(handle). Unique across all events.
class EventHandle
{
public:
    EventHandle() = default;

    uint64_t Id() const { return _id; }
    explicit operator bool() const { return _id != 0; }
    friend bool operator==(const EventHandle&, const EventHandle&) = default;

private:
    template <typename...>
    friend class Event;

    explicit EventHandle(uint64_t id) : _id(id) {}
    static uint64_t Next()
    {
        static std::atomic<uint64_t> counter{0};
        return ++counter;
    }

    uint64_t _id = 0;
};

// A multicast event. Invoke calls a snapshot of the handler list: a handler removed while the event
// runs still runs this time, one added while it runs does not. The same handler may be added more than
// once; Remove drops the last occurrence. The event never keeps a subscriber alive: owners are raw
// pointers and subscribers remove themselves (RemoveAll(this) in Clean or the destructor). Because a
// removed handler still runs in the invoke under way, a handler must not destroy another subscriber of
// the same event outright; end its life after the invoke (Clean now, destroy at the end of the frame).
// Use from one thread only.
template <typename... Args>
class Event
{
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;

    // `+= owner.Method`. Identity is the owner and the method.
    template <typename T, typename Method>
    requires std::is_member_function_pointer_v<Method> && std::is_invocable_v<Method, T*, const Args&...>
    void Add(T* owner, Method method)
    {
        Entry entry;
        entry.owner = Identity(owner);
        entry.target = const_cast<void*>(static_cast<const void*>(owner));
        entry.key = MethodKey::Of(method);
        entry.thunk = &CallMethod<T, Method>;
        Writable().push_back(std::move(entry));
    }

    // `-= owner.Method`: drops the last added occurrence. False when there was none.
    template <typename T, typename Method>
    requires std::is_member_function_pointer_v<Method>
    bool Remove(T* owner, Method method)
    {
        const void* identity = Identity(owner);
        MethodKey key = MethodKey::Of(method);
        return RemoveLast([&](const Entry& entry) { return entry.owner == identity && entry.key == key; });
    }

    // A function handler without an owner; remove it with the returned handle. An empty function
    // is ignored and gives an empty handle.
    template <typename F>
    requires std::is_invocable_v < std::decay_t<F>
    &, const Args&... > EventHandle Add(F&& fn) { return AddFunction(nullptr, std::forward<F>(fn)); }

    // A function handler tagged with an owner, so RemoveAll(owner) drops it too.
    template <typename T, typename F>
    requires(!std::is_member_function_pointer_v<std::decay_t<F>>) &&
        std::is_invocable_v<std::decay_t<F>&, const Args&...> EventHandle Add(T* owner, F&& fn)
    {
        return AddFunction(Identity(owner), std::forward<F>(fn));
    }

    bool Remove(EventHandle handle)
    {
        if (!handle)
            return false;
        return RemoveLast([&](const Entry& entry) { return entry.id == handle.Id(); });
    }

    // Drops every handler of the owner: its methods and the functions tagged with it.
    template <typename T>
    void RemoveAll(const T* owner)
    {
        const void* identity = Identity(owner);
        if (!_list || std::none_of(_list->begin(), _list->end(),
                                   [&](const Entry& entry) { return entry.owner == identity; }))
            return;
        std::erase_if(Writable(), [&](const Entry& entry) { return entry.owner == identity; });
    }

    void Clear() { _list.reset(); }
    std::size_t Count() const { return _list ? _list->size() : 0; }
    bool Empty() const { return Count() == 0; }

    // Safe against handlers that change this event or destroy the object that holds it.
    void Invoke(const Args&... args) const
    {
        std::shared_ptr<List> snapshot = _list;
        if (!snapshot)
            return;
        for (const Entry& entry : *snapshot)
            entry.thunk(entry, args...);
    }

private:
    struct Entry
    {
        const void* owner = nullptr;  // identity for Remove/RemoveAll
        void* target = nullptr;       // the object a method is called on
        uint64_t id = 0;              // handle of a function handler
        MethodKey key;
        void (*thunk)(const Entry&, const Args&...) = nullptr;
        std::function<void(const Args&...)> fn;
    };

    using List = std::vector<Entry>;

    // The address of the whole object, so a base-class `this` and a derived one name the same owner.
    template <typename T>
    static const void* Identity(T* owner)
    {
        if constexpr (std::is_polymorphic_v<T>)
            return dynamic_cast<const void*>(owner);
        else
            return static_cast<const void*>(owner);
    }

    template <typename T, typename Method>
    static void CallMethod(const Entry& entry, const Args&... args)
    {
        std::invoke(entry.key.template As<Method>(), static_cast<T*>(entry.target), args...);
    }

    static void CallFunction(const Entry& entry, const Args&... args) { entry.fn(args...); }

    template <typename F>
    EventHandle AddFunction(const void* owner, F&& fn)
    {
        using D = std::decay_t<F>;
        if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D> || IsStdFunction<D>::value)
        {
            if (!fn)
                return {};
        }
        Entry entry;
        entry.owner = owner;
        entry.id = EventHandle::Next();
        entry.thunk = &CallFunction;
        entry.fn = std::forward<F>(fn);
        EventHandle handle(entry.id);
        Writable().push_back(std::move(entry));
        return handle;
    }

    template <typename Match>
    bool RemoveLast(Match match)
    {
        if (!_list)
            return false;
        auto found = std::find_if(_list->rbegin(), _list->rend(), match);
        if (found == _list->rend())
            return false;
        auto index = static_cast<std::ptrdiff_t>(std::distance(found, _list->rend()) - 1);
        List& list = Writable();
        list.erase(list.begin() + index);
        return true;
    }

    // Copy on write: a running Invoke holds the old list, so changes made meanwhile go to a copy.
    List& Writable()
    {
        if (!_list)
            _list = std::make_shared<List>();
        else if (_list.use_count() > 1)
            _list = std::make_shared<List>(*_list);
        return *_list;
    }

    template <typename T>
    struct IsStdFunction : std::false_type
    {
    };
    template <typename R, typename... A>
    struct IsStdFunction<std::function<R(A...)>> : std::true_type
    {
    };

    std::shared_ptr<List> _list;
};

// The event type of a handler alias: EventOf<UpdateHandler<std::shared_ptr<CityData>>> is
// Event<UpdateTypes, std::shared_ptr<CityData>>.
template <typename Handler>
struct EventOfHandler;

template <typename... A>
struct EventOfHandler<std::function<void(A...)>>
{
    using Type = Event<A...>;
};

template <typename Handler>
using EventOf = typename EventOfHandler<Handler>::Type;
