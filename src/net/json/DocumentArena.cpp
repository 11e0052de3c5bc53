#include "net/json/DocumentArena.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <new>
#include <utility>

#include "net/JSONData.h"

namespace SimpleJson
{
namespace
{
constexpr size_t MinimumFirst = 512;
constexpr size_t MaximumFirst = size_t{1} << 20;
// Room kept in the first block for the shared pointer's control block.
constexpr size_t ControlRoom = 64;

size_t AlignUp(size_t value, size_t alignment)
{
    return (value + alignment - 1) & ~(alignment - 1);
}

void* AllocateBlock(size_t size)
{
    void* block = std::malloc(size);
    if (block == nullptr)
    {
        throw std::bad_alloc();
    }
    return block;
}
}  // namespace

struct DocumentArena::Chunk
{
    Chunk* next;
    char* end;
};

// The shared pointer's deleter destroys the arena (its scalars and later blocks); the control
// block lives in the first block, which its allocator frees once the control block is done.
struct DocumentArena::Deleter
{
    void operator()(DocumentArena* arena) const noexcept { arena->~DocumentArena(); }
};

template <typename T>
struct DocumentArena::BlockAllocator
{
    using value_type = T;

    DocumentArena* arena;
    void* block;

    BlockAllocator(DocumentArena* a, void* b) noexcept : arena(a), block(b) {}
    template <typename U>
    BlockAllocator(const BlockAllocator<U>& other) noexcept : arena(other.arena), block(other.block)
    {
    }

    T* allocate(size_t n) { return static_cast<T*>(arena->Allocate(n * sizeof(T), alignof(T))); }
    void deallocate(T*, size_t) noexcept { std::free(block); }

    template <typename U>
    bool operator==(const BlockAllocator<U>& other) const noexcept
    {
        return block == other.block;
    }
};

std::shared_ptr<DocumentArena> DocumentArena::Create(size_t sourceSize)
{
    // The source is kept, and a document of many small members takes up to about ten times its
    // size (a member and its scalar are some 90 bytes); start with that and grow by blocks.
    const size_t wanted = std::clamp(sourceSize * 10, MinimumFirst, MaximumFirst);
    const size_t header = AlignUp(sizeof(DocumentArena), alignof(std::max_align_t));
    const size_t total = header + ControlRoom + wanted;
    char* block = static_cast<char*>(AllocateBlock(total));
    auto* arena = new (block) DocumentArena(block + header, block + total);
    std::shared_ptr<DocumentArena> owner(arena, Deleter{}, BlockAllocator<DocumentArena>(arena, block));
    arena->_self = owner;
    return owner;
}

DocumentArena::DocumentArena(char* begin, char* end)
    : _cursor(begin),
      _limit(end),
      _firstBegin(begin),
      _firstEnd(end),
      _nextChunk(static_cast<size_t>(end - begin) * 2)
{
}

DocumentArena::~DocumentArena()
{
    // A scalar holds memory of its own only once its text was changed after parsing.
    for (JSONData* data : _owners)
    {
        data->JSONData::~JSONData();
    }
    Chunk* chunk = _chunks;
    while (chunk != nullptr)
    {
        Chunk* next = chunk->next;
        std::free(chunk);
        chunk = next;
    }
}

void* DocumentArena::AllocateSlow(size_t size, size_t alignment)
{
    const size_t header = AlignUp(sizeof(Chunk), alignof(std::max_align_t));
    const size_t room = std::max(_nextChunk, size + alignment);
    auto* chunk = static_cast<Chunk*>(AllocateBlock(header + room));
    chunk->next = _chunks;
    chunk->end = reinterpret_cast<char*>(chunk) + header + room;
    _chunks = chunk;
    // Growth stops at 4 MiB blocks, so a large document wastes at most one block.
    _nextChunk = std::min(room * 2, size_t{4} << 20);
    _cursor = reinterpret_cast<char*>(chunk) + header;
    _limit = chunk->end;
    void* memory = Allocate(size, alignment);
    return memory;
}

bool DocumentArena::Owns(const void* p) const
{
    const char* c = static_cast<const char*>(p);
    // The ordering of unrelated pointers through std::less is total.
    const std::less<const char*> less;
    if (!less(c, _firstBegin) && less(c, _firstEnd))
    {
        return true;
    }
    for (const Chunk* chunk = _chunks; chunk != nullptr; chunk = chunk->next)
    {
        if (!less(c, reinterpret_cast<const char*>(chunk)) && less(c, chunk->end))
        {
            return true;
        }
    }
    return false;
}

std::string_view DocumentArena::Copy(std::string_view text, size_t padding)
{
    if (text.empty() && padding == 0)
    {
        return {};
    }
    auto* copy = static_cast<char*>(Allocate(text.size() + padding, 1));
    if (!text.empty())
    {
        std::memcpy(copy, text.data(), text.size());
    }
    std::memset(copy + text.size(), 0, padding);
    return {copy, text.size()};
}

void DocumentArena::HoldsMemory(JSONData* data)
{
    std::lock_guard<std::mutex> lock(_ownersMutex);
    _owners.push_back(data);
}

std::shared_ptr<JSONNode> DocumentArena::Share(JSONNode* node) const
{
    return std::shared_ptr<JSONNode>(_self.lock(), node);
}
}  // namespace SimpleJson
