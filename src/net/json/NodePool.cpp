#include "net/json/NodePool.h"

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>

// Address sanitizer builds bypass the pool so that a use after free is still caught.
#if defined(__SANITIZE_ADDRESS__)
#define NORVEKS_NODE_POOL_BYPASS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define NORVEKS_NODE_POOL_BYPASS 1
#endif
#endif

namespace SimpleJson
{
#ifdef NORVEKS_NODE_POOL_BYPASS
void* NodePool::Allocate(size_t size)
{
    return ::operator new(size);
}

void NodePool::Deallocate(void* block, size_t) noexcept
{
    ::operator delete(block);
}
#else
namespace
{
constexpr size_t Granularity = 16;
constexpr size_t ClassCount = 16;  // blocks up to 256 bytes
constexpr uint32_t ThreadLimit = 4096;
constexpr uint32_t TransferBatch = 1024;
constexpr size_t SharedLimit = 65536;

struct FreeBlock
{
    FreeBlock* next;
};

size_t ClassOf(size_t size)
{
    return (size + Granularity - 1) / Granularity - 1;
}

size_t BlockSize(size_t sizeClass)
{
    return (sizeClass + 1) * Granularity;
}

struct FreeList
{
    FreeBlock* head = nullptr;
    size_t count = 0;

    void Push(FreeBlock* block)
    {
        block->next = head;
        head = block;
        ++count;
    }

    FreeBlock* Pop()
    {
        FreeBlock* block = head;
        head = block->next;
        --count;
        return block;
    }
};

struct SharedPool
{
    std::mutex mutex;
    FreeList lists[ClassCount];
};

// Never destroyed: threads may hand blocks back while the program exits.
SharedPool& Shared()
{
    static SharedPool* pool = new SharedPool();
    return *pool;
}

void ReturnToShared(size_t sizeClass, FreeList& from, size_t count)
{
    SharedPool& shared = Shared();
    std::lock_guard<std::mutex> lock(shared.mutex);
    FreeList& to = shared.lists[sizeClass];
    while (count > 0 && from.head != nullptr)
    {
        FreeBlock* block = from.Pop();
        if (to.count < SharedLimit)
        {
            to.Push(block);
        }
        else
        {
            std::free(block);
        }
        --count;
    }
}

struct ThreadCache
{
    FreeList lists[ClassCount];

    ~ThreadCache()
    {
        for (size_t c = 0; c < ClassCount; ++c)
        {
            ReturnToShared(c, lists[c], lists[c].count);
        }
    }
};

[[gnu::tls_model("initial-exec")]] thread_local ThreadCache* currentCache = nullptr;
[[gnu::tls_model("initial-exec")]] thread_local bool cacheGone = false;

ThreadCache* CreateCache()
{
    // The owner flushes the cache when the thread ends; the raw pointer keeps hot accesses cheap.
    thread_local struct Owner
    {
        ThreadCache cache;
        ~Owner()
        {
            currentCache = nullptr;
            cacheGone = true;
        }
    } owner;
    currentCache = &owner.cache;
    return currentCache;
}

void* AllocateFresh(size_t sizeClass)
{
    void* block = std::malloc(BlockSize(sizeClass));
    if (block == nullptr)
    {
        throw std::bad_alloc();
    }
    return block;
}

void* Refill(size_t sizeClass, FreeList& list)
{
    {
        SharedPool& shared = Shared();
        std::lock_guard<std::mutex> lock(shared.mutex);
        FreeList& from = shared.lists[sizeClass];
        for (uint32_t i = 0; i < TransferBatch && from.head != nullptr; ++i)
        {
            list.Push(from.Pop());
        }
    }
    if (list.head != nullptr)
    {
        return list.Pop();
    }
    return AllocateFresh(sizeClass);
}
}  // namespace

void* NodePool::Allocate(size_t size)
{
    const size_t sizeClass = ClassOf(size);
    if (sizeClass >= ClassCount)
    {
        return ::operator new(size);
    }
    ThreadCache* cache = currentCache;
    if (cache == nullptr)
    {
        if (cacheGone)
        {
            return AllocateFresh(sizeClass);
        }
        cache = CreateCache();
    }
    FreeList& list = cache->lists[sizeClass];
    if (list.head != nullptr)
    {
        return list.Pop();
    }
    return Refill(sizeClass, list);
}

void NodePool::Deallocate(void* block, size_t size) noexcept
{
    const size_t sizeClass = ClassOf(size);
    if (sizeClass >= ClassCount)
    {
        ::operator delete(block);
        return;
    }
    ThreadCache* cache = currentCache;
    if (cache == nullptr && !cacheGone)
    {
        cache = CreateCache();
    }
    if (cache == nullptr)
    {
        // The thread is exiting.
        FreeList single;
        single.Push(static_cast<FreeBlock*>(block));
        ReturnToShared(sizeClass, single, 1);
        return;
    }
    FreeList& list = cache->lists[sizeClass];
    list.Push(static_cast<FreeBlock*>(block));
    if (list.count > ThreadLimit)
    {
        ReturnToShared(sizeClass, list, TransferBatch);
    }
}
#endif
}  // namespace SimpleJson
