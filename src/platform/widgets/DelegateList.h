#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/engine/Log.h"

namespace Toolkit
{
// Names one handler of a DelegateList.
class DelegateHandle
{
public:
    DelegateHandle() = default;
    explicit operator bool() const { return _id != 0; }
    uint64_t Id() const { return _id; }
    friend bool operator==(const DelegateHandle&, const DelegateHandle&) = default;

private:
    template <typename...>
    friend class DelegateList;
    explicit DelegateHandle(uint64_t id) : _id(id) {}
    uint64_t _id = 0;
};

// The handlers of a toolkit event (a click, a finished tween, a changed value). Invoke calls a
// snapshot of the list, each handler inside its own guard: a handler that throws is logged and
// the handlers after it still run. A one-shot handler is dropped as it is called. Handlers
// added during an invoke run from the next one. Subscribers remove themselves (RemoveAll(this)
// or their handle) before they die. Main thread only.
template <typename... Args>
class DelegateList
{
public:
    using Handler = std::function<void(Args...)>;

    DelegateHandle Add(Handler fn, bool oneShot = false) { return Put(nullptr, std::move(fn), oneShot); }
    template <class T>
    DelegateHandle Add(const T* owner, Handler fn, bool oneShot = false)
    {
        return Put(Identity(owner), std::move(fn), oneShot);
    }
    bool Remove(DelegateHandle handle)
    {
        if (!handle || !_list)
            return false;
        auto& list = Writable();
        auto it = std::find_if(list.begin(), list.end(), [&](const Entry& e) { return e.id == handle.Id(); });
        if (it == list.end())
            return false;
        list.erase(it);
        return true;
    }
    template <class T>
    void RemoveAll(const T* owner)
    {
        if (!_list)
            return;
        const void* identity = Identity(owner);
        std::erase_if(Writable(), [&](const Entry& e) { return e.owner == identity; });
    }
    void Clear() { _list.reset(); }
    size_t Count() const { return _list ? _list->size() : 0; }
    bool Empty() const { return Count() == 0; }

    void Invoke(const Args&... args)
    {
        std::shared_ptr<List> snapshot = _list;
        if (!snapshot)
            return;
        bool anyOneShot = false;
        for (const Entry& e : *snapshot)
            anyOneShot = anyOneShot || e.oneShot;
        if (anyOneShot)
            std::erase_if(Writable(), [](const Entry& e) { return e.oneShot; });
        for (const Entry& e : *snapshot)
        {
            try
            {
                e.fn(args...);
            }
            catch (const std::exception& ex)
            {
                Engine::Log::Exception(ex.what());
            }
            catch (...)
            {
                Engine::Log::Exception("Unknown exception");
            }
        }
    }

private:
    struct Entry
    {
        uint64_t id = 0;
        const void* owner = nullptr;
        bool oneShot = false;
        Handler fn;
    };
    using List = std::vector<Entry>;

    template <class T>
    static const void* Identity(const T* owner)
    {
        if constexpr (std::is_polymorphic_v<T>)
            return dynamic_cast<const void*>(owner);
        else
            return static_cast<const void*>(owner);
    }

    static uint64_t NextId()
    {
        static uint64_t counter = 0;
        return ++counter;
    }

    DelegateHandle Put(const void* owner, Handler fn, bool oneShot)
    {
        if (!fn)
            return {};
        Entry e{NextId(), owner, oneShot, std::move(fn)};
        DelegateHandle handle(e.id);
        Writable().push_back(std::move(e));
        return handle;
    }

    List& Writable()
    {
        if (!_list)
            _list = std::make_shared<List>();
        else if (_list.use_count() > 1)
            _list = std::make_shared<List>(*_list);
        return *_list;
    }

    std::shared_ptr<List> _list;
};
}  // namespace Toolkit
