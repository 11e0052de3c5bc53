#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Event.h"

namespace
{
using Log = std::vector<std::string>;

struct Listener
{
    Log* log;
    std::string name;

    void OnValue(int value) { log->push_back(name + std::to_string(value)); }
    void OnOther(int value) { log->push_back(name + "other" + std::to_string(value)); }
    void OnConst(int value) const { log->push_back(name + "const" + std::to_string(value)); }
};

// What the first handler does to the event the first time it runs, and what the two invokes see.
struct MutationCase
{
    const char* name;
    std::function<void(Event<int>&, Listener& b, EventHandle& first, EventHandle& c)> mutate;
    Log firstInvoke;
    Log secondInvoke;
};

TEST(Event, InvokeRunsASnapshotOfTheList)
{
    const std::vector<MutationCase> cases = {
        {"remove a later member",
         [](Event<int>& e, Listener& b, EventHandle&, EventHandle&) { e.Remove(&b, &Listener::OnValue); },
         {"a1", "b1", "c1"},
         {"a2", "c2"}},
        {"remove a later function",
         [](Event<int>& e, Listener&, EventHandle&, EventHandle& c) { e.Remove(c); },
         {"a1", "b1", "c1"},
         {"a2", "b2"}},
        {"remove itself",
         [](Event<int>& e, Listener&, EventHandle& first, EventHandle&) { e.Remove(first); },
         {"a1", "b1", "c1"},
         {"b2", "c2"}},
        // The owner has ended: none of its handlers runs again, not even later in this invoke.
        {"remove all of an owner",
         [](Event<int>& e, Listener& b, EventHandle&, EventHandle&) { e.RemoveAll(&b); },
         {"a1"},
         {"a2"}},
        {"clear",
         [](Event<int>& e, Listener&, EventHandle&, EventHandle&) { e.Clear(); },
         {"a1", "b1", "c1"},
         {}},
        {"add",
         [](Event<int>& e, Listener& b, EventHandle&, EventHandle&) { e.Add(&b, &Listener::OnOther); },
         {"a1", "b1", "c1"},
         {"a2", "b2", "c2", "bother2"}},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        Log log;
        Event<int> event;
        Listener b{&log, "b"};
        EventHandle first;
        EventHandle c;
        bool mutated = false;
        first = event.Add(
            [&](int value)
            {
                log.push_back("a" + std::to_string(value));
                if (!mutated)
                {
                    mutated = true;
                    test.mutate(event, b, first, c);
                }
            });
        event.Add(&b, &Listener::OnValue);
        c = event.Add(&b, [&](int value) { log.push_back("c" + std::to_string(value)); });

        event.Invoke(1);
        EXPECT_EQ(log, test.firstInvoke);
        log.clear();
        event.Invoke(2);
        EXPECT_EQ(log, test.secondInvoke);
    }
}

TEST(Event, DuplicatesRunTwiceAndRemoveDropsTheLastOccurrence)
{
    Log log;
    Listener x{&log, "x"};
    Event<int> event;
    event.Add(&x, &Listener::OnValue);
    event.Add([&](int) { log.push_back("f"); });
    event.Add(&x, &Listener::OnValue);
    event.Invoke(1);
    EXPECT_EQ(log, (Log{"x1", "f", "x1"}));

    EXPECT_TRUE(event.Remove(&x, &Listener::OnValue));
    log.clear();
    event.Invoke(2);
    EXPECT_EQ(log, (Log{"x2", "f"}));

    EXPECT_TRUE(event.Remove(&x, &Listener::OnValue));
    EXPECT_FALSE(event.Remove(&x, &Listener::OnValue));
    EXPECT_EQ(event.Count(), 1u);
}

TEST(Event, MembersAreIdentifiedByOwnerAndMethod)
{
    Log log;
    Listener x{&log, "x"};
    Listener y{&log, "y"};
    Event<int> event;
    event.Add(&x, &Listener::OnValue);
    event.Add(&y, &Listener::OnValue);
    event.Add(&x, &Listener::OnOther);
    event.Add(&x, &Listener::OnConst);

    EXPECT_FALSE(event.Remove(&y, &Listener::OnOther));
    EXPECT_TRUE(event.Remove(&x, &Listener::OnValue));
    EXPECT_TRUE(event.Remove(&x, &Listener::OnConst));
    event.Invoke(3);
    EXPECT_EQ(log, (Log{"y3", "xother3"}));
}

TEST(Event, HandlesRemoveExactlyTheirHandler)
{
    Log log;
    Event<> event;
    EventHandle first = event.Add([&] { log.push_back("first"); });
    EventHandle second = event.Add([&] { log.push_back("second"); });
    EXPECT_NE(first, second);

    EXPECT_TRUE(event.Remove(first));
    EXPECT_FALSE(event.Remove(first));
    EXPECT_FALSE(event.Remove(EventHandle{}));
    event.Invoke();
    EXPECT_EQ(log, (Log{"second"}));

    // A handle of another event removes nothing here.
    Event<> other;
    EventHandle foreign = other.Add([] {});
    EXPECT_FALSE(event.Remove(foreign));
    EXPECT_EQ(event.Count(), 1u);
}

TEST(Event, EmptyFunctionsAreIgnored)
{
    Event<int> event;
    EXPECT_FALSE(event.Add(std::function<void(int)>{}));
    EXPECT_FALSE(event.Add(static_cast<void (*)(int)>(nullptr)));
    EXPECT_TRUE(event.Empty());
    event.Invoke(1);
}

TEST(Event, RemoveAllDropsOnlyThatOwnersHandlers)
{
    Log log;
    Listener x{&log, "x"};
    Listener y{&log, "y"};
    Event<int> event;
    event.Add(&x, &Listener::OnValue);
    event.Add(&y, &Listener::OnValue);
    event.Add(&x, [&](int) { log.push_back("x-lambda"); });
    event.Add([&](int) { log.push_back("free"); });
    event.RemoveAll(&x);
    event.Invoke(4);
    EXPECT_EQ(log, (Log{"y4", "free"}));
    EXPECT_EQ(event.Count(), 2u);
}

struct FirstBase
{
    virtual ~FirstBase() = default;
    int padding = 0;
};

struct SecondBase
{
    virtual ~SecondBase() = default;
    void OnSecond(int value) { seen += value; }
    int seen = 0;
};

struct Both : FirstBase, SecondBase
{
};

TEST(Event, OwnerIsTheWholeObjectWhateverBaseAddedIt)
{
    Both both;
    SecondBase* asSecond = &both;
    ASSERT_NE(static_cast<void*>(asSecond), static_cast<void*>(&both));

    Event<int> event;
    event.Add(asSecond, &SecondBase::OnSecond);
    event.Invoke(2);
    EXPECT_EQ(both.seen, 2);
    EXPECT_TRUE(event.Remove(&both, &SecondBase::OnSecond));
    EXPECT_TRUE(event.Empty());

    event.Add(asSecond, &SecondBase::OnSecond);
    event.RemoveAll(&both);
    EXPECT_TRUE(event.Empty());
}

TEST(Event, SurvivesAHandlerThatDestroysIt)
{
    auto event = std::make_unique<Event<int>>();
    int calls = 0;
    event->Add(
        [&](int)
        {
            ++calls;
            event.reset();
        });
    event->Add([&](int) { ++calls; });
    event->Invoke(1);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(event, nullptr);
}

// A subscriber that removes itself when it dies, as owners do.
struct Panel
{
    Panel(Event<int>& event, Log& log, std::string name) : event(event), log(log), name(std::move(name))
    {
        event.Add(this, &Panel::OnUpdate);
    }
    ~Panel() { event.RemoveAll(this); }
    void OnUpdate(int value) { log.push_back(name + std::to_string(value)); }

    Event<int>& event;
    Log& log;
    std::string name;
};

TEST(Event, AHandlerMayDestroyAnotherSubscriber)
{
    // A window closing its child panel on an update: the panel comes later in the same invoke.
    Log log;
    Event<int> event;
    std::unique_ptr<Panel> child;
    event.Add(
        [&](int value)
        {
            log.push_back("window" + std::to_string(value));
            child.reset();
        });
    child = std::make_unique<Panel>(event, log, "child");
    auto sibling = std::make_unique<Panel>(event, log, "sibling");
    event.Invoke(1);
    EXPECT_EQ(log, (Log{"window1", "sibling1"}));
    EXPECT_EQ(event.Count(), 2u);
}

TEST(Event, ASubscriptionLastsAsLongAsItsToken)
{
    Log log;
    Event<int> event;
    EventSubscription second;
    EventSubscription first = event.Subscribe(
        [&](int value)
        {
            log.push_back("first" + std::to_string(value));
            second.Reset();
        });
    second = event.Subscribe([&](int value) { log.push_back("second" + std::to_string(value)); });
    Listener listener{&log, "member"};
    {
        EventSubscription member = event.Subscribe(&listener, &Listener::OnValue);
        EXPECT_TRUE(member);
        EXPECT_EQ(event.Count(), 3u);
        // The first handler ends the second's token: it is skipped at once.
        event.Invoke(1);
    }
    EXPECT_FALSE(second);
    event.Invoke(2);
    EXPECT_EQ(log, (Log{"first1", "member1", "first2"}));
    EXPECT_EQ(event.Count(), 1u);

    // A moved token keeps the handler; an empty function gives an empty token.
    EventSubscription moved = std::move(first);
    EXPECT_FALSE(first);
    EXPECT_TRUE(moved);
    EXPECT_FALSE(event.Subscribe(std::function<void(int)>{}));
    moved = EventSubscription{};
    EXPECT_TRUE(event.Empty());
}

TEST(Event, ATokenOutlivingItsEventDoesNothing)
{
    EventSubscription token;
    {
        Event<> event;
        token = event.Subscribe([] {});
        EXPECT_TRUE(token);
    }
    EXPECT_FALSE(token);
    token.Reset();

    // Moving the event keeps its subscriptions.
    Event<int> source;
    int calls = 0;
    EventSubscription kept = source.Subscribe([&](int) { ++calls; });
    Event<int> target = std::move(source);
    target.Invoke(1);
    kept.Reset();
    target.Invoke(2);
    EXPECT_EQ(calls, 1);
}

TEST(Event, WorkerThreadsMaySubscribeWhileTheEventRuns)
{
    Event<int> event;
    std::atomic<int64_t> total{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> workers;
    for (int t = 0; t < 3; ++t)
    {
        workers.emplace_back(
            [&]
            {
                while (!stop)
                {
                    EventHandle handle = event.Add([&](int value) { total += value; });
                    EventSubscription token = event.Subscribe([&](int value) { total += value; });
                    event.Remove(handle);
                }
            });
    }
    for (int i = 0; i < 2000; ++i)
        event.Invoke(1);
    stop = true;
    for (auto& worker : workers)
        worker.join();
    EXPECT_TRUE(event.Empty());
    EXPECT_GE(total.load(), 0);
}

struct Record
{
    int id;
};

struct CityWatcher
{
    std::vector<std::pair<UpdateTypes, int>> seen;
    void OnCity(UpdateTypes type, const std::shared_ptr<Record>& record)
    {
        seen.emplace_back(type, record->id);
    }
};

TEST(Event, WorksWithTheHandlerAliases)
{
    static_assert(std::is_same_v<EventOf<UpdateHandler<std::shared_ptr<Record>>>,
                                 Event<UpdateTypes, std::shared_ptr<Record>>>);
    static_assert(std::is_same_v<Event<int>::Handler, ParameterHandler<int>>);

    EventOf<UpdateHandler<std::shared_ptr<Record>>> changed;
    CityWatcher watcher;
    int byValue = 0;
    changed.Add(&watcher, &CityWatcher::OnCity);
    changed.Add(UpdateHandler<std::shared_ptr<Record>>([&](UpdateTypes, std::shared_ptr<Record> record)
                                                       { byValue += record->id; }));

    auto record = std::make_shared<Record>(Record{7});
    changed.Invoke(UpdateTypes::Remove, record);
    ASSERT_EQ(watcher.seen.size(), 1u);
    EXPECT_EQ(watcher.seen[0].first, UpdateTypes::Remove);
    EXPECT_EQ(watcher.seen[0].second, 7);
    EXPECT_EQ(byValue, 7);
    EXPECT_EQ(record.use_count(), 1);
    EXPECT_EQ(static_cast<int>(UpdateTypes::Refresh), 3);

    Event<> empty;
    int emptyCalls = 0;
    empty.Add(EmptyHandler([&] { ++emptyCalls; }));
    empty.Invoke();
    EXPECT_EQ(emptyCalls, 1);
}
}  // namespace
