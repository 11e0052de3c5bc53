#include "platform/engine/RoutineScheduler.h"

#include <exception>

#include "platform/engine/Log.h"
#include "platform/engine/RoutineHost.h"
#include "platform/engine/World.h"

namespace Engine
{
namespace
{
using Link = Routine::promise_type::Link;

struct SchedulerState
{
    Link frameWaits;
    Link endOfFrameWaits;
    uint64_t frame = 0;
    uint64_t nextId = 1;
    size_t parked = 0;

    SchedulerState()
    {
        frameWaits.prev = frameWaits.next = &frameWaits;
        endOfFrameWaits.prev = endOfFrameWaits.next = &endOfFrameWaits;
    }
};

SchedulerState& State()
{
    static SchedulerState* state = new SchedulerState;
    return *state;
}

void InsertTail(Link& list, Link& link)
{
    link.prev = list.prev;
    link.next = &list;
    list.prev->next = &link;
    list.prev = &link;
}

void Unlink(Link& link)
{
    link.prev->next = link.next;
    link.next->prev = link.prev;
    link.prev = link.next = nullptr;
}
}  // namespace

void RoutineScheduler::BeginFrame()
{
    ++State().frame;
}

void RoutineScheduler::ResumeFrameWaits()
{
    ResumeList(State().frameWaits, true);
}

void RoutineScheduler::ResumeEndOfFrameWaits()
{
    ResumeList(State().endOfFrameWaits, false);
}

size_t RoutineScheduler::ParkedCount()
{
    return State().parked;
}

void RoutineScheduler::Park(Promise& leaf, RoutineWait* wait, bool needsNewFrame)
{
    auto& state = State();
    // A stopped routine stays suspended here; its frame is destroyed once it is back in the engine.
    if (leaf._root->_stopRequested)
        return;
    leaf._wait = wait;
    leaf._waitFrame = state.frame;
    leaf._waitNeedsNewFrame = needsNewFrame;
    InsertTail(state.frameWaits, leaf._waitLink);
    ++state.parked;
}

void RoutineScheduler::ParkEndOfFrame(Promise& leaf)
{
    auto& state = State();
    if (leaf._root->_stopRequested)
        return;
    leaf._wait = nullptr;
    leaf._waitNeedsNewFrame = false;
    InsertTail(state.endOfFrameWaits, leaf._waitLink);
    ++state.parked;
}

void RoutineScheduler::Unpark(Promise& leaf)
{
    Unlink(leaf._waitLink);
    --State().parked;
}

void RoutineScheduler::ResumeList(Link& list, bool checkReady)
{
    auto& state = State();
    World::DispatchScope scope;
    // Everything parked after the marker (routines that wait again, or start waiting, during the
    // pass) is left for the next pass. Each routine is taken off the list before it runs, and a
    // destroyed routine unlinks itself, so the head is always the next one to look at.
    Link marker;
    InsertTail(list, marker);
    while (list.next != &marker)
    {
        Link* link = list.next;
        Promise& leaf = *link->owner;
        Promise& root = *leaf._root;
        Unlink(*link);
        --state.parked;
        if (checkReady)
        {
            bool ready = true;
            if (leaf._waitNeedsNewFrame && leaf._waitFrame >= state.frame)
            {
                ready = false;
            }
            else if (leaf._wait)
            {
                // Marked running: a predicate that stops its own routine only requests it.
                root._running = true;
                try
                {
                    ready = leaf._wait->Ready();
                }
                catch (const std::exception& e)
                {
                    Log::Exception(e.what());
                    root._stopRequested = true;
                }
                catch (...)
                {
                    Log::Exception("Unknown exception in a routine wait");
                    root._stopRequested = true;
                }
                root._running = false;
                if (root._stopRequested)
                {
                    Finish(root);
                    continue;
                }
            }
            if (!ready)
            {
                InsertTail(list, *link);
                ++state.parked;
                continue;
            }
        }
        leaf._wait = nullptr;
        Resume(root, Routine::Handle::from_promise(leaf));
    }
    Unlink(marker);
}

void RoutineScheduler::Resume(Promise& root, Routine::Handle from)
{
    root._running = true;
    from.resume();
    root._running = false;
    if (root._done || root._stopRequested)
        Finish(root);
}

void RoutineScheduler::Stop(Promise& root)
{
    DetachFromHost(root);
    if (root._running)
        root._stopRequested = true;
    else
        Finish(root);
}

void RoutineScheduler::Finish(Promise& root)
{
    World::DispatchScope scope;
    DetachFromHost(root);
    Routine::Handle::from_promise(root).destroy();
}

void RoutineScheduler::DetachFromHost(Promise& root)
{
    RoutineHost* host = root._host;
    if (!host)
        return;
    if (root._hostPrev)
        root._hostPrev->_hostNext = root._hostNext;
    else
        host->_first = root._hostNext;
    if (root._hostNext)
        root._hostNext->_hostPrev = root._hostPrev;
    else
        host->_last = root._hostPrev;
    root._hostPrev = root._hostNext = nullptr;
    root._host = nullptr;
}

uint64_t RoutineScheduler::NextId()
{
    return State().nextId++;
}
}  // namespace Engine
