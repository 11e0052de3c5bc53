#pragma once

#include <cstdint>

#include "platform/engine/Behaviour.h"
#include "platform/widgets/FieldList.h"

// The list widget; what exists of it so far is its integer scroll position and the scroll
// request that moves it on the axes its scroll variant allows.
class UIListBox : public Engine::Behaviour
{
public:
    struct Position
    {
        int32_t x = 0;
        int32_t y = 0;
        friend bool operator==(const Position&, const Position&) = default;
    };

    // Bit 1: the y axis scrolls; bit 2: the x axis.
    int32_t ScrollVariant = 1;
    bool LockScroll = false;

    static void DescribeFields(Toolkit::FieldList& fields);

    Position ScrollAbsolutePosition() const { return _position; }
    // Ignored while LockScroll is set.
    void ScrollToPosition(Position position);
    int32_t ScrollRequests() const { return _requests; }

private:
    Position _position;
    int32_t _requests = 0;
};
