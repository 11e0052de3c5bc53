#pragma once

#include <functional>
#include <vector>

namespace Engine
{
// The completion of a load that finishes on a later frame, shared (std::shared_ptr) between
// its producer and whoever waits: a routine (co_await operation) or a completion callback.
// Main thread only.
class AsyncOperation
{
public:
    using Callback = std::function<void(AsyncOperation&)>;

    bool IsDone() const { return _done; }
    // 0..1; 1 once done.
    float Progress() const { return _progress; }
    // Clamped to 0..1; ignored once done.
    void SetProgress(float progress);

    // Marks the operation done and runs the completion callbacks, in the order they were added.
    // Only the first call counts.
    void Complete();
    // Runs at completion, or at once when the operation is already done.
    void OnCompleted(Callback callback);

private:
    bool _done = false;
    float _progress = 0.f;
    std::vector<Callback> _callbacks;
};
}  // namespace Engine
