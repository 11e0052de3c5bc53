#include "net/JSONClass.h"

#include <algorithm>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cstring>
#include <functional>
#include <random>
#include <tuple>
#include <utility>

#include "net/JSONLazyCreator.h"
#include "net/json/JSONWriter.h"
#include "net/json/NodePool.h"

namespace SimpleJson
{
namespace
{

// Keys are mostly a few characters long: comparing them in line beats a call to memcmp.
bool SameKey(const JSONKey& stored, std::string_view key)
{
    const size_t length = key.size();
    if (stored.size() != length)
    {
        return false;
    }
    const char* a = stored.data();
    const char* b = key.data();
    if (length > 16)
    {
        return std::memcmp(a, b, length) == 0;
    }
    for (size_t i = 0; i < length; ++i)
    {
        if (a[i] != b[i])
        {
            return false;
        }
    }
    return true;
}

size_t HashKey(std::string_view key)
{
    return std::hash<std::string_view>()(key);
}

std::string NewUniqueKey()
{
    thread_local std::mt19937_64 generator(std::random_device{}());
    const uint64_t high = generator();
    const uint64_t low = generator();
    uint8_t bytes[16];
    std::memcpy(bytes, &high, 8);
    std::memcpy(bytes + 8, &low, 8);
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);  // variant 1
    static const char hex[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (int i = 0; i < 16; ++i)
    {
        if (i == 4 || i == 6 || i == 8 || i == 10)
        {
            text.push_back('-');
        }
        text.push_back(hex[bytes[i] >> 4]);
        text.push_back(hex[bytes[i] & 0x0F]);
    }
    return text;
}

// Invariant-like ordering for ASCII keys: letters compare without case first, lower case before
// upper case on a tie; anything else falls back to byte order. Stable, which is all that
// matters for comparing commands.
bool KeyLess(std::string_view a, std::string_view b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
    {
        const unsigned char ca = static_cast<unsigned char>(a[i]);
        const unsigned char cb = static_cast<unsigned char>(b[i]);
        const unsigned char fa = (ca >= 'A' && ca <= 'Z') ? static_cast<unsigned char>(ca + 32) : ca;
        const unsigned char fb = (cb >= 'A' && cb <= 'Z') ? static_cast<unsigned char>(cb + 32) : cb;
        if (fa != fb)
        {
            return fa < fb;
        }
    }
    if (a.size() != b.size())
    {
        return a.size() < b.size();
    }
    for (size_t i = 0; i < n; ++i)
    {
        if (a[i] != b[i])
        {
            // Same letter: the lower-case one first.
            return static_cast<unsigned char>(a[i]) > static_cast<unsigned char>(b[i]);
        }
    }
    return false;
}
}  // namespace

JSONClass::JSONClass() : JSONNode(JSONNodeKind::Object) {}

JSONClass::JSONClass(int32_t capacity) : JSONNode(JSONNodeKind::Object)
{
    if (capacity > 0)
    {
        _dict.reserve(static_cast<size_t>(capacity));
        _tags.reserve(static_cast<size_t>(capacity));
    }
}

JSONClass::JSONClass(std::shared_ptr<DocumentArena> arena)
    : JSONNode(JSONNodeKind::Object, arena.get()),
      _pin(std::move(arena)),
      _dict(ArenaAllocator<Member>(Arena())),
      _tags(ArenaAllocator<uint32_t>(Arena()))
{
}

JSONClass::~JSONClass()
{
    if (BeginRelease())
    {
        _dict.clear();
        EndRelease();
        return;
    }
    for (Member& member : _dict)
    {
        JSONNodeSlot& child = member.second;
        if (child && (child->IsArray() || child->IsObject()) && child.UseCount() == 1)
        {
            Defer(Take(std::move(child)));
        }
    }
}

int32_t JSONClass::IndexOf(std::string_view key) const
{
    if (!_index)
    {
        // The tags alone tell keys of up to three characters; longer ones are compared when
        // their tags agree.
        const uint32_t tag = KeyTag(key);
        const uint32_t* tags = _tags.data();
        const size_t n = _tags.size();
        size_t i = 0;
#if defined(__SSE2__)
        const __m128i wanted = _mm_set1_epi32(static_cast<int>(tag));
        for (; i + 4 <= n; i += 4)
        {
            unsigned mask = static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(
                _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(tags + i)), wanted))));
            while (mask != 0)
            {
                const size_t found = i + static_cast<size_t>(__builtin_ctz(mask));
                if (key.size() <= 3 || SameKey(_dict[found].first, key))
                {
                    return static_cast<int32_t>(found);
                }
                mask &= mask - 1;
            }
        }
#endif
        for (; i < n; ++i)
        {
            if (tags[i] == tag && (key.size() <= 3 || SameKey(_dict[i].first, key)))
            {
                return static_cast<int32_t>(i);
            }
        }
        return -1;
    }
    size_t slot = HashKey(key) & _indexMask;
    while (true)
    {
        const uint32_t entry = _index[slot];
        if (entry == 0)
        {
            return -1;
        }
        if (SameKey(_dict[entry - 1].first, key))
        {
            return static_cast<int32_t>(entry - 1);
        }
        slot = (slot + 1) & _indexMask;
    }
}

void JSONClass::IndexInsert(uint32_t position)
{
    size_t slot = HashKey(_dict[position].first) & _indexMask;
    while (_index[slot] != 0)
    {
        slot = (slot + 1) & _indexMask;
    }
    _index[slot] = position + 1;
}

void JSONClass::RebuildIndex()
{
    if (_dict.size() < IndexThreshold)
    {
        DropIndex();
        return;
    }
    size_t capacity = 16;
    while (capacity < _dict.size() * 2)
    {
        capacity <<= 1;
    }
    _index = std::make_unique<uint32_t[]>(capacity);
    _indexMask = static_cast<uint32_t>(capacity - 1);
    for (size_t i = 0; i < _dict.size(); ++i)
    {
        IndexInsert(static_cast<uint32_t>(i));
    }
}

void JSONClass::DropIndex()
{
    _index.reset();
    _indexMask = 0;
}

void JSONClass::Store(std::string_view key, JSONNodeSlot&& value, bool stable)
{
    const int32_t position = IndexOf(key);
    if (position >= 0)
    {
        _dict[static_cast<size_t>(position)].second = std::move(value);
        return;
    }
    AppendNew(key, std::move(value), stable);
}

void JSONClass::AppendNew(std::string_view key, JSONNodeSlot&& value, bool stable)
{
    _dict.emplace_back(JSONKey(key, stable), std::move(value));
    _tags.push_back(KeyTag(key));
    if (_index)
    {
        if (_dict.size() * 2 > static_cast<size_t>(_indexMask) + 1)
        {
            RebuildIndex();
        }
        else
        {
            IndexInsert(static_cast<uint32_t>(_dict.size() - 1));
        }
    }
    else if (_dict.size() >= IndexThreshold)
    {
        RebuildIndex();
    }
}

void JSONClass::Add(std::string_view key, JSONNodePtr item)
{
    if (key.empty())
    {
        Store(NewUniqueKey(), Adopt(std::move(item)));
    }
    else
    {
        Store(key, Adopt(std::move(item)));
    }
}

JSONNodePtr JSONClass::Get(int32_t index)
{
    if (index < 0 || index >= Count())
    {
        return nullptr;
    }
    return _dict[static_cast<size_t>(index)].second.Share();
}

void JSONClass::Set(int32_t index, JSONNodePtr value)
{
    if (index < 0 || index >= Count())
    {
        return;
    }
    _dict[static_cast<size_t>(index)].second = Adopt(std::move(value));
}

JSONNodePtr JSONClass::Get(std::string_view key)
{
    const int32_t position = IndexOf(key);
    if (position >= 0)
    {
        return _dict[static_cast<size_t>(position)].second.Share();
    }
    return NodePool::Make<JSONLazyCreator>(shared_from_this(), std::string(key));
}

void JSONClass::Set(std::string_view key, JSONNodePtr value)
{
    Store(key, Adopt(std::move(value)));
}

JSONNodePtr JSONClass::Remove(std::string_view key)
{
    const int32_t position = IndexOf(key);
    if (position < 0)
    {
        return nullptr;
    }
    return Remove(position);
}

JSONNodePtr JSONClass::Remove(int32_t index)
{
    if (index < 0 || index >= Count())
    {
        return nullptr;
    }
    JSONNodePtr removed = Take(std::move(_dict[static_cast<size_t>(index)].second));
    _dict.erase(_dict.begin() + index);
    _tags.erase(_tags.begin() + index);
    if (_index)
    {
        RebuildIndex();
    }
    return removed;
}

JSONNodePtr JSONClass::Remove(const JSONNodePtr& node)
{
    for (size_t i = 0; i < _dict.size(); ++i)
    {
        if (AreEqual(_dict[i].second.get(), node.get()))
        {
            JSONNodePtr keep = node;
            Remove(static_cast<int32_t>(i));
            return keep;
        }
    }
    return nullptr;
}

std::vector<std::string> JSONClass::GetKeys() const
{
    std::vector<std::string> keys;
    keys.reserve(_dict.size());
    for (const Member& member : _dict)
    {
        keys.push_back(member.first.String());
    }
    return keys;
}

bool JSONClass::ContainsKey(std::string_view key) const
{
    return IndexOf(key) >= 0;
}

bool JSONClass::TryGetValue(std::string_view key, JSONNodePtr& value) const
{
    const int32_t position = IndexOf(key);
    if (position < 0)
    {
        value = nullptr;
        return false;
    }
    value = _dict[static_cast<size_t>(position)].second.Share();
    return true;
}

std::shared_ptr<JSONClass> JSONClass::AsObject()
{
    return shared_from_this();
}

void JSONClass::ToStringBuilder(std::string& builder) const
{
    JSONWriter::Write(*this, builder);
}

std::string JSONClass::ToSortedString() const
{
    std::vector<const Member*> sorted;
    sorted.reserve(_dict.size());
    for (const Member& member : _dict)
    {
        sorted.push_back(&member);
    }
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Member* a, const Member* b) { return KeyLess(a->first, b->first); });
    std::string builder;
    builder.push_back('{');
    bool first = true;
    for (const Member* member : sorted)
    {
        if (!first)
        {
            builder.push_back(',');
        }
        first = false;
        builder.push_back('"');
        JSONWriter::Escape(member->first, builder);
        builder.append("\":");
        JSONWriter::WriteChild(member->second.get(), builder, 1);
    }
    builder.push_back('}');
    return builder;
}

std::optional<std::string> JSONClass::ToText(const std::shared_ptr<JSONClass>& node)
{
    if (!node)
    {
        return std::nullopt;
    }
    return node->ToString();
}
}  // namespace SimpleJson
