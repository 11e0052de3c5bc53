#pragma once

#include <cstdint>
#include <memory>
#include <utility>

// A scoped subscription: the handler it stands for is removed when the token goes (or on
// Reset), and from then on it is never called again, not even by a call of the event that is
// already under way. Safe when the event, or the object that holds it, has gone first.
// Move-only; an empty token stands for nothing.
class EventSubscription
{
public:
    using Cancel = void (*)(void* target, uint64_t id);

    EventSubscription() = default;
    EventSubscription(std::weak_ptr<void> anchor, void* target, uint64_t id, Cancel cancel)
        : _anchor(std::move(anchor)), _target(target), _id(id), _cancel(cancel)
    {
    }
    ~EventSubscription() { Reset(); }

    EventSubscription(const EventSubscription&) = delete;
    EventSubscription& operator=(const EventSubscription&) = delete;
    EventSubscription(EventSubscription&& other) noexcept
        : _anchor(std::move(other._anchor)),
          _target(std::exchange(other._target, nullptr)),
          _id(std::exchange(other._id, 0)),
          _cancel(std::exchange(other._cancel, nullptr))
    {
    }
    EventSubscription& operator=(EventSubscription&& other) noexcept
    {
        if (this != &other)
        {
            Reset();
            _anchor = std::move(other._anchor);
            _target = std::exchange(other._target, nullptr);
            _id = std::exchange(other._id, 0);
            _cancel = std::exchange(other._cancel, nullptr);
        }
        return *this;
    }

    // Removes the handler now; nothing when it is gone already.
    void Reset()
    {
        if (_cancel == nullptr)
            return;
        // The anchor is held while the handler is removed, so the event cannot go meanwhile.
        if (std::shared_ptr<void> anchor = _anchor.lock())
            _cancel(_target, _id);
        _anchor.reset();
        _target = nullptr;
        _id = 0;
        _cancel = nullptr;
    }

    // True while it stands for a handler of an event that still exists.
    explicit operator bool() const { return _cancel != nullptr && !_anchor.expired(); }

private:
    std::weak_ptr<void> _anchor;
    void* _target = nullptr;
    uint64_t _id = 0;
    Cancel _cancel = nullptr;
};
