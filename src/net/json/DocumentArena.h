#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

namespace SimpleJson
{
class JSONNode;
class JSONData;

// The memory of one parsed document: its scalars, the member lists of its collections and
// its long texts, taken from a few large blocks and given back at once.
//
// Ownership stays per node where it matters for lifetimes. Objects and arrays are ordinary
// shared nodes that each hold the arena; a scalar lives in the arena itself, its container
// refers to it without a count of its own, and a pointer handed out for it shares the arena's
// ownership (an aliasing shared pointer). A scalar holds no other node, so no chain of
// references can lead from an arena back to itself: sharing nodes between documents, or a
// document's nodes with nodes built in code, never keeps memory alive in a cycle.
//
// Only the parser adds to an arena, before Seal(); afterwards a collection that grows or a
// text that changes takes its memory from the heap like any other node, so a long-lived
// document that is edited does not grow its arena.
class DocumentArena
{
public:
    // An arena with room for a document parsed from `sourceSize` bytes; more is added on need.
    static std::shared_ptr<DocumentArena> Create(size_t sourceSize);

    DocumentArena(const DocumentArena&) = delete;
    DocumentArena& operator=(const DocumentArena&) = delete;

    // Memory for the document under construction.
    void* Allocate(size_t size, size_t alignment)
    {
        const auto address = reinterpret_cast<uintptr_t>(_cursor);
        const uintptr_t aligned = (address + alignment - 1) & ~static_cast<uintptr_t>(alignment - 1);
        if (aligned + size <= reinterpret_cast<uintptr_t>(_limit))
        {
            _cursor = reinterpret_cast<char*>(aligned + size);
            return reinterpret_cast<void*>(aligned);
        }
        return AllocateSlow(size, alignment);
    }
    bool Sealed() const { return _sealed; }
    void Seal() { _sealed = true; }
    // Whether p lies in the arena's memory (never freed on its own).
    bool Owns(const void* p) const;

    // A copy of the text in the arena, followed by `padding` zero bytes.
    std::string_view Copy(std::string_view text, size_t padding = 0);
    // A scalar of the document (made by the parser) holds no memory of its own until
    // HoldsMemory() says so, and is then destroyed with the arena.
    void HoldsMemory(JSONData* data);

    // An owning pointer to a scalar of this arena: it keeps the arena alive.
    std::shared_ptr<JSONNode> Share(JSONNode* node) const;

private:
    struct Chunk;
    struct Deleter;
    template <typename T>
    struct BlockAllocator;

    DocumentArena(char* begin, char* end);
    ~DocumentArena();

    void* AllocateSlow(size_t size, size_t alignment);

    char* _cursor;
    char* _limit;
    const char* _firstBegin;
    const char* _firstEnd;
    Chunk* _chunks = nullptr;  // blocks after the first, newest first
    size_t _nextChunk;
    // Scalars whose text was changed after parsing, to destroy with the arena; the others
    // hold nothing of their own. Changes may come from any thread that holds the document.
    std::mutex _ownersMutex;
    std::vector<JSONData*> _owners;
    bool _sealed = false;
    std::weak_ptr<DocumentArena> _self;
};

// The allocator of the storage of nodes: from the node's arena while its document is parsed,
// from the heap otherwise; memory of an arena is never given back on its own.
template <typename T>
class ArenaAllocator
{
public:
    using value_type = T;

    ArenaAllocator() noexcept = default;
    explicit ArenaAllocator(DocumentArena* arena) noexcept : _arena(arena) {}
    template <typename U>
    ArenaAllocator(const ArenaAllocator<U>& other) noexcept : _arena(other.Arena())
    {
    }

    T* allocate(size_t n)
    {
        if (_arena != nullptr && !_arena->Sealed())
        {
            return static_cast<T*>(_arena->Allocate(n * sizeof(T), alignof(T)));
        }
        return static_cast<T*>(::operator new(n * sizeof(T)));
    }

    void deallocate(T* p, size_t) noexcept
    {
        if (_arena != nullptr && _arena->Owns(p))
        {
            return;
        }
        ::operator delete(p);
    }

    DocumentArena* Arena() const noexcept { return _arena; }

    template <typename U>
    bool operator==(const ArenaAllocator<U>& other) const noexcept
    {
        return _arena == other.Arena();
    }

private:
    DocumentArena* _arena = nullptr;
};
}  // namespace SimpleJson
