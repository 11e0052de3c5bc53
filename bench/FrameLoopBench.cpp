// One frame of the engine with 10,000 updating behaviours and 1,000 routines waiting a frame at
// a time. Allocations are counted through the global operator new to show that a steady frame
// allocates nothing.
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

#include <benchmark/benchmark.h>

#include "platform/core/StaticState.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/ManualClock.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"

namespace
{
std::atomic<int64_t> allocations{0};
}

void* operator new(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace
{
class Ticker : public Engine::Behaviour
{
public:
    int64_t ticks = 0;

protected:
    void Update() override { ++ticks; }
};

Engine::Routine EveryFrame(int64_t* counter)
{
    while (true)
    {
        co_await Engine::NextFrame();
        ++*counter;
    }
}

void BM_FrameLoopStep(benchmark::State& state)
{
    const int components = static_cast<int>(state.range(0));
    const int routines = static_cast<int>(state.range(1));
    StaticState::ResetAll();
    auto clock = std::make_shared<Engine::ManualClock>();
    Engine::Time::SetClock(clock);

    std::vector<Ticker*> tickers;
    Engine::SceneObject* object = nullptr;
    for (int i = 0; i < components; ++i)
    {
        if (i % 100 == 0)
            object = Engine::SceneObject::Create("object");
        tickers.push_back(object->AddComponent<Ticker>());
    }
    auto* host = Engine::SceneObject::Create("host")->AddComponent<Ticker>();
    int64_t resumed = 0;
    for (int i = 0; i < routines; ++i)
        host->StartRoutine(EveryFrame(&resumed));
    clock->Advance(1.0 / 60);
    Engine::FrameLoop::Step();  // Start phase

    const int64_t before = allocations.load();
    for (auto _ : state)
    {
        clock->Advance(1.0 / 60);
        Engine::FrameLoop::Step();
    }
    const int64_t allocated = allocations.load() - before;
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocated), benchmark::Counter::kAvgIterations);
    state.counters["components"] = components;
    state.counters["routines"] = routines;
    if (!tickers.empty() && tickers.front()->ticks < static_cast<int64_t>(state.iterations()))
        state.SkipWithError("updates missing");
    if (resumed < static_cast<int64_t>(state.iterations()) * routines)
        state.SkipWithError("routines missing");
    Engine::World::DestroyAll();
}

BENCHMARK(BM_FrameLoopStep)
    ->Args({10000, 1000})
    ->Args({10000, 0})
    ->Args({0, 1000})
    ->ArgNames({"components", "routines"})
    ->Unit(benchmark::kMicrosecond);
}  // namespace
