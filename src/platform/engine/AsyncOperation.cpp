#include "platform/engine/AsyncOperation.h"

#include <algorithm>
#include <utility>

namespace Engine
{
void AsyncOperation::SetProgress(float progress)
{
    if (!_done)
        _progress = std::clamp(progress, 0.f, 1.f);
}

void AsyncOperation::Complete()
{
    if (_done)
        return;
    _done = true;
    _progress = 1.f;
    // A callback may add another; it then runs at once, from OnCompleted.
    auto callbacks = std::move(_callbacks);
    _callbacks.clear();
    for (auto& callback : callbacks)
        callback(*this);
}

void AsyncOperation::OnCompleted(Callback callback)
{
    if (!callback)
        return;
    if (_done)
        callback(*this);
    else
        _callbacks.push_back(std::move(callback));
}
}  // namespace Engine
