#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Event.h"

namespace
{
struct Counter
{
    int64_t total = 0;
    void OnValue(int value) { total += value; }
};

constexpr int Handlers = 100;

// Half member handlers, half lambdas, interleaved.
void EventInvoke(benchmark::State& state)
{
    std::vector<std::unique_ptr<Counter>> owners;
    Event<int> event;
    int64_t lambdaTotal = 0;
    for (int i = 0; i < Handlers; ++i)
    {
        if (i % 2 == 0)
        {
            owners.push_back(std::make_unique<Counter>());
            event.Add(owners.back().get(), &Counter::OnValue);
        }
        else
        {
            event.Add([&lambdaTotal](int value) { lambdaTotal += value; });
        }
    }
    int value = 1;
    for (auto _ : state)
    {
        event.Invoke(value);
        benchmark::DoNotOptimize(lambdaTotal);
    }
    state.SetItemsProcessed(state.iterations() * Handlers);
}
BENCHMARK(EventInvoke);

// Raising an event nobody listens to: what most raises cost.
void EventInvokeEmpty(benchmark::State& state)
{
    Event<int> event;
    for (auto _ : state)
    {
        event.Invoke(1);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(EventInvokeEmpty);

// A subscription that comes and goes beside 100 others, as panels opening and closing do.
void EventSubscribeAndEnd(benchmark::State& state)
{
    Event<int> event;
    std::vector<EventSubscription> others;
    for (int i = 0; i < Handlers; ++i)
        others.push_back(event.Subscribe([](int) {}));
    for (auto _ : state)
    {
        EventSubscription token = event.Subscribe([](int) {});
        benchmark::DoNotOptimize(token);
    }
}
BENCHMARK(EventSubscribeAndEnd);

// The floor: a loop over a plain vector of std::function with no snapshot.
void PlainFunctionLoop(benchmark::State& state)
{
    std::vector<std::unique_ptr<Counter>> owners;
    std::vector<std::function<void(int)>> handlers;
    int64_t lambdaTotal = 0;
    for (int i = 0; i < Handlers; ++i)
    {
        if (i % 2 == 0)
        {
            owners.push_back(std::make_unique<Counter>());
            Counter* owner = owners.back().get();
            handlers.emplace_back([owner](int value) { owner->OnValue(value); });
        }
        else
        {
            handlers.emplace_back([&lambdaTotal](int value) { lambdaTotal += value; });
        }
    }
    int value = 1;
    for (auto _ : state)
    {
        for (auto& handler : handlers)
            handler(value);
        benchmark::DoNotOptimize(lambdaTotal);
    }
    state.SetItemsProcessed(state.iterations() * Handlers);
}
BENCHMARK(PlainFunctionLoop);
}  // namespace
