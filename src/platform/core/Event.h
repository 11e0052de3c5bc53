#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/EventSubscription.h"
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
// runs still runs this time, one added while it runs does not. The exception is an owner that ends:
// once RemoveAll(owner) has run (an owner does it in Clean or its destructor), or a handler's
// EventSubscription has gone, that handler is never called again, not even by an Invoke already
// under way, so a handler may destroy another subscriber of the same event. The same handler may be
// added more than once; Remove drops the last occurrence. The event never keeps a subscriber alive:
// owners are raw pointers, and subscribers remove themselves.
//
// Adding and removing are safe from any thread (a worker thread may subscribe while the main thread
// raises the event); each Invoke calls its handlers on the invoking thread. The "never called again"
// rule holds for the thread that invokes: a handler already running on another thread is not waited
// for.
template <typename... Args>
class Event
{
public:
    using Handler = std::function<void(Args...)>;

    Event() : _core(std::make_shared<Core>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;

    // `+= owner.Method`. Identity is the owner and the method.
    template <typename T, typename Method>
    requires std::is_member_function_pointer_v<Method> && std::is_invocable_v<Method, T*, const Args&...>
    void Add(T* owner, Method method) { Append(MakeMethod(owner, method)); }

    // `-= owner.Method`: drops the last added occurrence. False when there was none.
    template <typename T, typename Method>
    requires std::is_member_function_pointer_v<Method>
    bool Remove(T* owner, Method method)
    {
        const void* identity = Identity(owner);
        MethodKey key = MethodKey::Of(method);
        return RemoveLast([&](const Entry& entry)
                          { return entry.id == 0 && entry.owner == identity && entry.key == key; });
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

    // A function handler that lives as long as the returned token. An empty function gives an
    // empty token.
    template <typename F>
    requires std::is_invocable_v < std::decay_t<F>
    &, const Args&... > [[nodiscard]] EventSubscription Subscribe(F&& fn)
    {
        return Token(AddFunction(nullptr, std::forward<F>(fn)));
    }

    // A method handler that lives as long as the returned token.
    template <typename T, typename Method>
    requires std::is_member_function_pointer_v<Method> && std::is_invocable_v<Method, T*, const Args&...>
    [[nodiscard]] EventSubscription Subscribe(T* owner, Method method)
    {
        std::shared_ptr<Entry> entry = MakeMethod(owner, method);
        entry->id = EventHandle::Next();
        const EventHandle handle(entry->id);
        Append(std::move(entry));
        return Token(handle);
    }

    // Drops every handler of the owner, its methods and the functions tagged with it, for good:
    // none of them runs again, not even in an Invoke under way.
    template <typename T>
    void RemoveAll(const T* owner)
    {
        const void* identity = Identity(owner);
        Core& core = GetCore();
        std::lock_guard lock(core.mutex);
        if (!core.list || std::none_of(core.list->begin(), core.list->end(),
                                       [&](const EntryPtr& entry) { return entry->owner == identity; }))
            return;
        List& list = Writable(core);
        for (const EntryPtr& entry : list)
        {
            if (entry->owner == identity)
                entry->live.store(false, std::memory_order_release);
        }
        std::erase_if(list, [&](const EntryPtr& entry) { return entry->owner == identity; });
        core.count.store(list.size(), std::memory_order_release);
    }

    void Clear()
    {
        if (!_core)
            return;
        std::lock_guard lock(_core->mutex);
        _core->list.reset();
        _core->count.store(0, std::memory_order_release);
    }
    std::size_t Count() const { return _core ? _core->count.load(std::memory_order_acquire) : 0; }
    bool Empty() const { return Count() == 0; }

    // Safe against handlers that change this event or destroy the object that holds it.
    void Invoke(const Args&... args) const
    {
        if (Empty())
            return;
        std::shared_ptr<const Handlers> snapshot;
        {
            std::lock_guard lock(_core->mutex);
            snapshot = _core->list;
            if (snapshot)
                snapshot->pins.fetch_add(1, std::memory_order_relaxed);
        }
        if (!snapshot)
            return;
        // While pinned the list is not changed in place; unpinning publishes that we are done
        // with it to the thread that changes it next.
        struct Unpin
        {
            const Handlers& handlers;
            ~Unpin() { handlers.pins.fetch_sub(1, std::memory_order_release); }
        } unpin{*snapshot};
        for (const EntryPtr& entry : *snapshot)
        {
            if (entry->live.load(std::memory_order_acquire))
                entry->thunk(*entry, args...);
        }
    }

private:
    struct Entry
    {
        const void* owner = nullptr;  // identity for Remove/RemoveAll
        void* target = nullptr;       // the object a method is called on
        uint64_t id = 0;              // handle of a function handler or of a subscription
        MethodKey key;
        void (*thunk)(const Entry&, const Args&...) = nullptr;
        std::function<void(const Args&...)> fn;
        // Cleared when the owner ends; a snapshot skips the entry from then on.
        std::atomic<bool> live{true};
    };

    using EntryPtr = std::shared_ptr<Entry>;
    using List = std::vector<EntryPtr>;
    // The list and the number of Invokes walking it.
    struct Handlers : List
    {
        Handlers() = default;
        Handlers(const Handlers& other) : List(other) {}
        Handlers& operator=(const Handlers&) = delete;
        mutable std::atomic<int> pins{0};
    };

    // What the handlers share with the tokens; the tokens hold it weakly.
    struct Core
    {
        std::mutex mutex;
        std::shared_ptr<Handlers> list;
        std::atomic<std::size_t> count{0};
    };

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

    template <typename T, typename Method>
    static EntryPtr MakeMethod(T* owner, Method method)
    {
        auto entry = std::make_shared<Entry>();
        entry->owner = Identity(owner);
        entry->target = const_cast<void*>(static_cast<const void*>(owner));
        entry->key = MethodKey::Of(method);
        entry->thunk = &CallMethod<T, Method>;
        return entry;
    }

    template <typename F>
    EventHandle AddFunction(const void* owner, F&& fn)
    {
        using D = std::decay_t<F>;
        if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D> || IsStdFunction<D>::value)
        {
            if (!fn)
                return {};
        }
        auto entry = std::make_shared<Entry>();
        entry->owner = owner;
        entry->id = EventHandle::Next();
        entry->thunk = &CallFunction;
        entry->fn = std::forward<F>(fn);
        EventHandle handle(entry->id);
        Append(std::move(entry));
        return handle;
    }

    void Append(EntryPtr entry)
    {
        Core& core = GetCore();
        std::lock_guard lock(core.mutex);
        List& list = Writable(core);
        list.push_back(std::move(entry));
        core.count.store(list.size(), std::memory_order_release);
    }

    template <typename Match>
    bool RemoveLast(Match match)
    {
        if (!_core)
            return false;
        std::lock_guard lock(_core->mutex);
        return RemoveLastLocked(*_core, match, false);
    }

    template <typename Match>
    static bool RemoveLastLocked(Core& core, Match match, bool forGood)
    {
        if (!core.list)
            return false;
        auto found = std::find_if(core.list->rbegin(), core.list->rend(),
                                  [&](const EntryPtr& entry) { return match(*entry); });
        if (found == core.list->rend())
            return false;
        auto index = static_cast<std::ptrdiff_t>(std::distance(found, core.list->rend()) - 1);
        if (forGood)
            (*found)->live.store(false, std::memory_order_release);
        List& list = Writable(core);
        list.erase(list.begin() + index);
        core.count.store(list.size(), std::memory_order_release);
        return true;
    }

    EventSubscription Token(EventHandle handle)
    {
        if (!handle)
            return {};
        std::shared_ptr<Core> core = _core;
        return EventSubscription(std::weak_ptr<void>(core), core.get(), handle.Id(),
                                 [](void* target, uint64_t id)
                                 {
                                     Core& owner = *static_cast<Core*>(target);
                                     std::lock_guard lock(owner.mutex);
                                     RemoveLastLocked(
                                         owner, [id](const Entry& entry) { return entry.id == id; }, true);
                                 });
    }

    // A moved-from event starts over with a core of its own.
    Core& GetCore()
    {
        if (!_core)
            _core = std::make_shared<Core>();
        return *_core;
    }

    // Copy on write, under the core's lock: a running Invoke holds the old list, so changes made
    // meanwhile go to a copy.
    static List& Writable(Core& core)
    {
        if (!core.list)
            core.list = std::make_shared<Handlers>();
        else if (core.list->pins.load(std::memory_order_acquire) > 0)
            core.list = std::make_shared<Handlers>(*core.list);
        return *core.list;
    }

    template <typename T>
    struct IsStdFunction : std::false_type
    {
    };
    template <typename R, typename... A>
    struct IsStdFunction<std::function<R(A...)>> : std::true_type
    {
    };

    std::shared_ptr<Core> _core;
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
