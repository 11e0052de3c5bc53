#pragma once

#include <cstddef>
#include <memory>
#include <utility>

namespace SimpleJson
{
// Recycles the small blocks that nodes live in (node and reference counts in one block), so
// that parsing, reading and dropping message after message does not go through malloc for
// every scalar. Each thread keeps its own free lists; surplus goes to a shared list under a
// lock, and beyond a bound back to the system, so a large transient document does not pin
// its memory. Address-sanitizer builds bypass it so that they still see every use after free.
class NodePool
{
public:
    static void* Allocate(size_t size);
    static void Deallocate(void* block, size_t size) noexcept;

    // Creates a node in a pooled block.
    template <typename T, typename... Args>
    static std::shared_ptr<T> Make(Args&&... args);
};

template <typename T>
class NodePoolAllocator
{
public:
    using value_type = T;

    NodePoolAllocator() = default;
    template <typename U>
    NodePoolAllocator(const NodePoolAllocator<U>&) noexcept
    {
    }

    T* allocate(size_t n) { return static_cast<T*>(NodePool::Allocate(n * sizeof(T))); }
    void deallocate(T* block, size_t n) noexcept { NodePool::Deallocate(block, n * sizeof(T)); }

    template <typename U>
    bool operator==(const NodePoolAllocator<U>&) const noexcept
    {
        return true;
    }
};

template <typename T, typename... Args>
std::shared_ptr<T> NodePool::Make(Args&&... args)
{
    return std::allocate_shared<T>(NodePoolAllocator<T>(), std::forward<Args>(args)...);
}
}  // namespace SimpleJson
