#include "net/json/JSONParser.h"

#include <array>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <optional>
#include <utility>
#include <vector>

#include "net/JSON.h"
#include "net/JSONArray.h"
#include "net/JSONClass.h"
#include "net/JSONData.h"
#include "net/json/DocumentArena.h"
#include "net/json/NodePool.h"
#include "platform/core/Utf16.h"

namespace SimpleJson
{
namespace
{
constexpr const char* TooManyClosing = "JSON Parse: Too many closing brackets";
constexpr const char* QuotesMessedUp = "JSON Parse: Quotation marks seems to be messed up.";
constexpr const char* ClosingAfterValue = "JSON Parse: closing bracket after a complete value";
constexpr const char* NestedTooDeep = "JSON Parse: nesting deeper than 512 levels";
constexpr const char* BadUnicodeEscape = "JSON Parse: \\u escape without four hexadecimal digits";
constexpr const char* NeverClosed = "JSON Parse: value never closed";
constexpr const char* NoValue = "JSON Parse: no value in the text";

enum class TokenVariant : uint8_t
{
    None = 0,
    WithQuote = 1,
    WithoutQuote = 2,
};

// A member name: a slice of the source, or of the parser's name buffer when it was built from
// escapes or several runs.
struct NameRef
{
    size_t offset = 0;
    uint32_t length = 0;
    bool inBuffer = false;
};

struct NodeState
{
    NameRef name;
    JSONNodeSlot node;
    int32_t count = 0;
};

// Characters that end a run of ordinary characters, outside and inside quotes.
struct CharTables
{
    std::array<bool, 256> outside{};
    std::array<bool, 256> inside{};

    constexpr CharTables()
    {
        for (int c : {'"', '\'', '\n', '\r', '\t', ' ', '{', '[', ':', ',', '}', ']', '\\'})
        {
            outside[static_cast<size_t>(c)] = true;
        }
        for (int c : {'"', '\'', '\\', '\n', '\r'})
        {
            inside[static_cast<size_t>(c)] = true;
        }
        for (int c = 0x80; c < 0x100; ++c)
        {
            outside[static_cast<size_t>(c)] = true;
            inside[static_cast<size_t>(c)] = true;
        }
    }
};

constexpr CharTables Tables;

// The source is kept with this many zero bytes after its end, so that a scan may read whole
// blocks past it (a zero byte is an ordinary character, and the scan stops at the end).
constexpr size_t ScanPadding = 16;

// The first character at or after p that ends a run (a special character of the table, or the
// end). Sixteen characters at a time where the processor has the vector instructions.
template <bool Inside>
[[gnu::always_inline]] inline const unsigned char* SkipOrdinary(const unsigned char* p,
                                                                const unsigned char* end)
{
#if defined(__SSE2__)
    while (p < end)
    {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        auto is = [&](char c)
        {
            return _mm_cmpeq_epi8(v, _mm_set1_epi8(c));
        };
        __m128i hit;
        if constexpr (Inside)
        {
            hit = _mm_or_si128(_mm_or_si128(is('"'), is('\'')),
                               _mm_or_si128(_mm_or_si128(is('\\'), is('\n')), is('\r')));
        }
        else
        {
            // A cheap superset of the special characters outside quotes: everything below '-'
            // (blanks, quotes, the comma; as signed bytes also 0x80 and above), the colon, and
            // the brackets and the backslash, which differ in bits 1 and 5 only. Numbers and
            // words hold none of the rest ('+', '#', control characters ...), which the table
            // sorts out.
            const __m128i folded = _mm_and_si128(v, _mm_set1_epi8(static_cast<char>(0xDF)));
            const __m128i brackets = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(folded, _mm_set1_epi8(0x5B)),
                                                               _mm_cmpeq_epi8(folded, _mm_set1_epi8(0x5D))),
                                                  is('\\'));
            hit = _mm_or_si128(_mm_cmplt_epi8(v, _mm_set1_epi8('-')), _mm_or_si128(brackets, is(':')));
        }
        // Characters of 0x80 and above end a run too (their top bit).
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(hit, v)));
        while (mask != 0)
        {
            const unsigned char* found = p + __builtin_ctz(mask);
            if (found >= end)
            {
                return end;
            }
            if (Inside || Tables.outside[*found])
            {
                return found;
            }
            mask &= mask - 1;
        }
        p += 16;
    }
    return end;
#else
    const std::array<bool, 256>& special = Inside ? Tables.inside : Tables.outside;
    while (p < end && !special[*p])
    {
        ++p;
    }
    return p;
#endif
}

int HexValue(unsigned char c)
{
    if (c >= '0' && c <= '9')
    {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f')
    {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F')
    {
        return c - 'A' + 10;
    }
    return -1;
}

// Four hexadecimal digits at p (p + 4 <= end checked by the caller), or -1.
int ReadHex4(const unsigned char* p)
{
    int value = 0;
    for (int i = 0; i < 4; ++i)
    {
        const int digit = HexValue(p[i]);
        if (digit < 0)
        {
            return -1;
        }
        value = (value << 4) | digit;
    }
    return value;
}

// Length of the well-formed UTF-8 sequence at p, or 0 when it is not one; `bad` then gets the
// length of the maximal ill-formed part to replace by one U+FFFD.
size_t Utf8SequenceLength(const unsigned char* p, const unsigned char* end, size_t& bad)
{
    const unsigned char lead = p[0];
    size_t length;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF)
    {
        length = 2;
    }
    else if (lead >= 0xE0 && lead <= 0xEF)
    {
        length = 3;
        if (lead == 0xE0)
        {
            low = 0xA0;
        }
        else if (lead == 0xED)
        {
            high = 0x9F;
        }
    }
    else if (lead >= 0xF0 && lead <= 0xF4)
    {
        length = 4;
        if (lead == 0xF0)
        {
            low = 0x90;
        }
        else if (lead == 0xF4)
        {
            high = 0x8F;
        }
    }
    else
    {
        bad = 1;
        return 0;
    }
    size_t i = 1;
    for (; i < length; ++i)
    {
        if (p + i >= end)
        {
            bad = i;
            return 0;
        }
        const unsigned char c = p[i];
        const unsigned char lo = i == 1 ? low : 0x80;
        const unsigned char hi = i == 1 ? high : 0xBF;
        if (c < lo || c > hi)
        {
            bad = i;
            return 0;
        }
    }
    return length;
}

// The parser's working storage, kept per thread between parses so that a parse of a small
// message allocates nothing but its nodes.
struct Workspace
{
    std::vector<NodeState> stack;
    std::string token;
    std::string names;
    bool busy = false;

    Workspace()
    {
        stack.reserve(100);
        token.reserve(256);
        names.reserve(256);
    }

    void Release()
    {
        stack.clear();
        if (stack.capacity() > 4096)
        {
            std::vector<NodeState>().swap(stack);
            stack.reserve(100);
        }
        for (std::string* text : {&token, &names})
        {
            text->clear();
            if (text->capacity() > 65536)
            {
                std::string().swap(*text);
                text->reserve(256);
            }
        }
        busy = false;
    }
};

thread_local Workspace SharedWorkspace;

// The thread's workspace, or (for a parse started while another runs on this thread, from a
// log callback say) a workspace of its own, built only then.
class WorkspaceLease
{
public:
    WorkspaceLease() : _workspace(SharedWorkspace.busy ? _own.emplace() : SharedWorkspace)
    {
        _workspace.busy = true;
    }
    ~WorkspaceLease() { _workspace.Release(); }
    WorkspaceLease(const WorkspaceLease&) = delete;
    WorkspaceLease& operator=(const WorkspaceLease&) = delete;
    Workspace& Get() { return _workspace; }

private:
    std::optional<Workspace> _own;
    Workspace& _workspace;
};

}  // namespace

[[gnu::always_inline]] inline void JSONParser::AddToObject(JSONClass& object, std::string_view key,
                                                           JSONNodeSlot&& node, uint64_t& seen)
{
    if (key.empty())
    {
        object.Add(key, TakeNode(std::move(node)));
        return;
    }
    // A bit not seen before proves the key is new, which spares the duplicate search for
    // nearly every member.
    const uint32_t tag = JSONClass::KeyTag(key);
    const uint64_t bit = BitOfTag(tag);
    if ((seen & bit) == 0 && !object._index)
    {
        seen |= bit;
        object._dict.emplace_back(JSONKey(key, true), std::move(node));
        object._tags.push_back(tag);
        return;
    }
    seen |= bit;
    object.Store(key, std::move(node), true);
}

namespace
{
// The token text is kept as a slice of the source for as long as it is one contiguous run
// (the common case: a quoted text without escapes, a bare number); only tokens built from
// several runs or from escapes are copied into the token buffer.
template <bool Bytes>
class Parser
{
public:
    Parser(std::shared_ptr<DocumentArena> arena, const unsigned char* begin, const unsigned char* end,
           Workspace& workspace)
        : _arena(std::move(arena)),
          _begin(begin),
          _p(begin),
          _end(end),
          _stack(workspace.stack),
          _token(workspace.token),
          _names(workspace.names)
    {
    }

    JSONParser::Outcome Run()
    {
        JSONParser::Outcome outcome;
        const bool completed = Loop();
        _arena->Seal();
        outcome.replacedInvalidUtf8 = _invalidUtf8;
        if (!completed)
        {
            outcome.error = _error;
            return outcome;
        }
        if (_inQuotes)
        {
            outcome.error = QuotesMessedUp;
            return outcome;
        }
        if (!_stack.empty())
        {
            outcome.result = JSONParser::TakeNode(std::move(_stack.front().node));
            if (!outcome.result)
            {
                outcome.error = NeverClosed;
            }
            return outcome;
        }
        if (_variant != TokenVariant::None)
        {
            outcome.result = JSONParser::TakeNode(NewData());
            return outcome;
        }
        if (_sawContent)
        {
            outcome.error = NoValue;
        }
        return outcome;
    }

private:
    // The token as a scalar: a slice of the source is already in the arena, a token built from
    // escapes or several runs is copied there.
    JSONNodeSlot NewData()
    {
        const std::string_view text = _buffered ? _arena->Copy(_token) : TokenView();
        return JSONParser::BorrowNode(
            JSONParser::NewData(*_arena, text, _variant == TokenVariant::WithQuote));
    }

    bool Fail(const char* message)
    {
        _error = message;
        return false;
    }

    std::string_view TokenView() const
    {
        if (_buffered)
        {
            return _token;
        }
        if (_slice == nullptr)
        {
            return {};
        }
        return {reinterpret_cast<const char*>(_slice), static_cast<size_t>(_sliceEnd - _slice)};
    }

    // A member name that stays valid as long as the arena: names built from escapes are
    // copied there from the name buffer.
    std::string_view ArenaName(const NameRef& name)
    {
        return name.inBuffer ? _arena->Copy(NameView(name), 8) : NameView(name);
    }

    std::string_view NameView(const NameRef& name) const
    {
        const char* base = name.inBuffer ? _names.data() : reinterpret_cast<const char*>(_begin);
        return {base + name.offset, name.length};
    }

    void AppendRun(const unsigned char* run, const unsigned char* end)
    {
        if (_buffered)
        {
            _token.append(reinterpret_cast<const char*>(run), static_cast<size_t>(end - run));
        }
        else if (_slice == nullptr)
        {
            _slice = run;
            _sliceEnd = end;
        }
        else if (run == _sliceEnd)
        {
            _sliceEnd = end;
        }
        else
        {
            Materialize();
            _token.append(reinterpret_cast<const char*>(run), static_cast<size_t>(end - run));
        }
    }

    void Materialize()
    {
        if (!_buffered)
        {
            _token.assign(TokenView());
            _slice = nullptr;
            _buffered = true;
        }
    }

    void AppendChar(char c)
    {
        Materialize();
        _token.push_back(c);
    }

    void AppendCodePoint(char32_t codePoint)
    {
        Materialize();
        Utf16::AppendUtf8(_token, codePoint);
    }

    void ClearText()
    {
        _token.clear();
        _buffered = false;
        _slice = nullptr;
    }

    void ClearToken()
    {
        ClearText();
        _name = NameRef();
        _variant = TokenVariant::None;
    }

    void TakeName()
    {
        if (_buffered)
        {
            _name.inBuffer = true;
            _name.offset = _names.size();
            _name.length = static_cast<uint32_t>(_token.size());
            _names.append(_token);
        }
        else if (_slice != nullptr)
        {
            _name.inBuffer = false;
            _name.offset = static_cast<size_t>(_slice - _begin);
            _name.length = static_cast<uint32_t>(_sliceEnd - _slice);
        }
        else
        {
            _name = NameRef();
        }
        ClearText();
        _variant = TokenVariant::None;
    }

    void EmitAndClear()
    {
        if (_variant != TokenVariant::None)
        {
            _stack.push_back(NodeState{_name, NewData(), 0});
            if (_ctx.node)
            {
                ++_ctx.count;
            }
        }
        ClearToken();
    }

    bool Open(bool object)
    {
        if (++_depth > JSON::MaxDepth)
        {
            return Fail(NestedTooDeep);
        }
        JSONNodeSlot node;
        if (object)
        {
            node = JSONParser::OwnNode(NodePool::Make<JSONClass>(_arena));
        }
        else
        {
            node = JSONParser::OwnNode(NodePool::Make<JSONArray>(_arena));
        }
        _stack.push_back(std::move(_ctx));
        _ctx = NodeState{_name, std::move(node), 0};
        ClearToken();
        return true;
    }

    bool Close()
    {
        if (_stack.size() <= static_cast<size_t>(_ctx.count))
        {
            return Fail(TooManyClosing);
        }
        EmitAndClear();
        if (!_ctx.node)
        {
            return Fail(ClosingAfterValue);
        }
        const size_t count = static_cast<size_t>(_ctx.count);
        const size_t first = _stack.size() - count;
        if (_ctx.node->IsArray())
        {
            auto& array = static_cast<JSONArray&>(*_ctx.node);
            JSONParser::ReserveArray(array, count);
            for (size_t i = first; i < _stack.size(); ++i)
            {
                JSONParser::AppendToArray(array, std::move(_stack[i].node));
            }
        }
        else
        {
            auto& object = static_cast<JSONClass&>(*_ctx.node);
            JSONParser::ReserveObject(object, count);
            uint64_t seen = 0;
            for (size_t i = first; i < _stack.size(); ++i)
            {
                JSONParser::AddToObject(object, ArenaName(_stack[i].name), std::move(_stack[i].node), seen);
            }
            JSONParser::FinishObject(object);
        }
        _stack.resize(first);
        NodeState closed = std::move(_ctx);
        _ctx = std::move(_stack.back());
        _stack.pop_back();
        --_depth;
        _stack.push_back(NodeState{closed.name, std::move(closed.node), 0});
        if (_ctx.node)
        {
            ++_ctx.count;
        }
        ClearToken();
        return true;
    }

    // End of a run of ordinary characters starting at p: well-formed UTF-8 of a text source
    // stays in the run.
    template <bool Inside>
    const unsigned char* ScanRun(const unsigned char* p)
    {
        while (true)
        {
            p = SkipOrdinary<Inside>(p, _end);
            if constexpr (!Bytes)
            {
                if (p < _end && *p >= 0x80)
                {
                    size_t bad = 0;
                    const size_t length = Utf8SequenceLength(p, _end, bad);
                    if (length > 0)
                    {
                        p += length;
                        continue;
                    }
                }
            }
            return p;
        }
    }

    // A character of code 0x80 or above at p that could not stay in a run.
    void AppendNonAscii(const unsigned char*& p)
    {
        if constexpr (Bytes)
        {
            AppendCodePoint(*p);
            ++p;
        }
        else
        {
            size_t bad = 0;
            const size_t length = Utf8SequenceLength(p, _end, bad);
            if (length > 0)
            {
                AppendRun(p, p + length);
                p += length;
            }
            else
            {
                AppendCodePoint(0xFFFD);
                _invalidUtf8 = true;
                p += bad;
            }
        }
    }

    // One character (a whole UTF-8 sequence of a text source) skipped.
    void SkipCharacter(const unsigned char*& p)
    {
        if (p >= _end)
        {
            return;
        }
        if constexpr (!Bytes)
        {
            if (*p >= 0x80)
            {
                size_t bad = 0;
                const size_t length = Utf8SequenceLength(p, _end, bad);
                p += length > 0 ? length : bad;
                return;
            }
        }
        ++p;
    }

    // p at a backslash inside quotes.
    bool Escape(const unsigned char*& p)
    {
        if (p + 1 >= _end)
        {
            p = _end;
            return true;
        }
        const unsigned char next = p[1];
        switch (next)
        {
            case 'b':
                AppendChar('\b');
                break;
            case 'f':
                AppendChar('\f');
                break;
            case 'n':
                AppendChar('\n');
                break;
            case 'r':
                AppendChar('\r');
                break;
            case 't':
                AppendChar('\t');
                break;
            case 'u':
                return UnicodeEscape(p);
            default:
                if (next >= 0x80)
                {
                    // The escaped character stands for itself: drop the backslash only.
                    ++p;
                    return true;
                }
                AppendChar(static_cast<char>(next));
                break;
        }
        p += 2;
        return true;
    }

    bool UnicodeEscape(const unsigned char*& p)
    {
        if (_end - p < 6)
        {
            return Fail(BadUnicodeEscape);
        }
        const int unit = ReadHex4(p + 2);
        if (unit < 0)
        {
            return Fail(BadUnicodeEscape);
        }
        if (Utf16::IsHighSurrogate(static_cast<char32_t>(unit)) && _end - p >= 12 && p[6] == '\\' &&
            p[7] == 'u')
        {
            const int low = ReadHex4(p + 8);
            if (Utf16::IsLowSurrogate(static_cast<char32_t>(low)))
            {
                AppendCodePoint(
                    Utf16::CombineSurrogates(static_cast<char32_t>(unit), static_cast<char32_t>(low)));
                p += 12;
                return true;
            }
        }
        // A lone half of a surrogate pair has no UTF-8 form: it appends U+FFFD.
        AppendCodePoint(static_cast<char32_t>(unit));
        p += 6;
        return true;
    }

    // One quoted section, p just past the opening quote; false when the source ends in it.
    bool Quoted(const unsigned char*& p, unsigned char quote)
    {
        while (true)
        {
            const unsigned char* run = p;
            p = ScanRun<true>(p);
            if (p > run)
            {
                AppendRun(run, p);
            }
            if (p >= _end)
            {
                return false;
            }
            const unsigned char c = *p;
            if (c == quote)
            {
                ++p;
                _variant = TokenVariant::WithQuote;
                return true;
            }
            switch (c)
            {
                case '"':
                case '\'':
                    AppendRun(p, p + 1);
                    ++p;
                    break;
                case '\n':
                case '\r':
                    ++p;
                    break;
                case '\\':
                    if (!Escape(p))
                    {
                        return false;
                    }
                    break;
                default:
                    AppendNonAscii(p);
                    break;
            }
        }
    }

    bool Loop()
    {
        const unsigned char* p = _p;
        const unsigned char* const end = _end;
        while (p < end)
        {
            const unsigned char c = *p;
            switch (c)
            {
                case '"':
                case '\'':
                    _sawContent = true;
                    ++p;
                    if (!Quoted(p, c))
                    {
                        // Out of source inside quotes, or a broken escape.
                        if (!_error.empty())
                        {
                            return false;
                        }
                        _inQuotes = true;
                        return true;
                    }
                    break;
                case '\n':
                case '\r':
                case '\t':
                case ' ':
                    ++p;
                    break;
                case '{':
                case '[':
                    _sawContent = true;
                    if (!Open(c == '{'))
                    {
                        return false;
                    }
                    ++p;
                    break;
                case ':':
                    _sawContent = true;
                    TakeName();
                    ++p;
                    break;
                case ',':
                    _sawContent = true;
                    EmitAndClear();
                    ++p;
                    break;
                case '}':
                case ']':
                    _sawContent = true;
                    if (!Close())
                    {
                        return false;
                    }
                    ++p;
                    break;
                case '\\':
                    _sawContent = true;
                    ++p;
                    SkipCharacter(p);
                    break;
                default:
                {
                    _sawContent = true;
                    if (_variant == TokenVariant::None)
                    {
                        _variant = TokenVariant::WithoutQuote;
                    }
                    const unsigned char* run = p;
                    p = ScanRun<false>(p);
                    if (p > run)
                    {
                        AppendRun(run, p);
                    }
                    else
                    {
                        AppendNonAscii(p);
                    }
                    break;
                }
            }
        }
        return true;
    }

    std::shared_ptr<DocumentArena> _arena;
    const unsigned char* _begin;
    const unsigned char* _p;  // start only; the loop keeps its position in a local
    const unsigned char* _end;
    std::vector<NodeState>& _stack;
    NodeState _ctx;
    std::string& _token;
    std::string& _names;
    const unsigned char* _slice = nullptr;
    const unsigned char* _sliceEnd = nullptr;
    bool _buffered = false;
    NameRef _name;
    TokenVariant _variant = TokenVariant::None;
    bool _inQuotes = false;
    unsigned char _quote = 0;
    int32_t _depth = 0;
    bool _invalidUtf8 = false;
    bool _sawContent = false;
    std::string _error;
};
}  // namespace

namespace
{
// The parser runs over a copy of the source kept in the document's arena, so that the texts of
// keys and scalars are slices of it.
template <bool Bytes>
JSONParser::Outcome Parse(std::string_view source)
{
    std::shared_ptr<DocumentArena> arena = DocumentArena::Create(source.size() + ScanPadding);
    const std::string_view kept = arena->Copy(source, ScanPadding);
    const auto* begin = reinterpret_cast<const unsigned char*>(kept.data());
    WorkspaceLease lease;
    Parser<Bytes> parser(std::move(arena), begin, begin + kept.size(), lease.Get());
    return parser.Run();
}
}  // namespace

JSONParser::Outcome JSONParser::ParseText(std::string_view text)
{
    return Parse<false>(text);
}

JSONParser::Outcome JSONParser::ParseBytes(std::span<const uint8_t> bytes)
{
    return Parse<true>(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void JSONParser::ReserveArray(JSONArray& array, size_t count)
{
    array._list.reserve(count);
}

void JSONParser::AppendToArray(JSONArray& array, JSONNodeSlot&& node)
{
    array._list.push_back(std::move(node));
}

void JSONParser::ReserveObject(JSONClass& object, size_t count)
{
    object._dict.reserve(count);
    object._tags.reserve(count);
}

uint32_t JSONParser::KeyTag(std::string_view key)
{
    return JSONClass::KeyTag(key);
}

void JSONParser::FinishObject(JSONClass& object)
{
    object.IndexAfterAppends();
}

JSONData* JSONParser::NewData(DocumentArena& arena, std::string_view text, bool withQuote)
{
    return new (arena.Allocate(sizeof(JSONData), alignof(JSONData))) JSONData(text, withQuote, &arena);
}

JSONNodeSlot JSONParser::BorrowNode(JSONNode* node)
{
    return JSONNodeSlot::Borrow(node);
}

JSONNodeSlot JSONParser::OwnNode(JSONNodePtr&& node)
{
    return JSONNodeSlot(std::move(node));
}

JSONNodePtr JSONParser::TakeNode(JSONNodeSlot&& slot)
{
    return std::move(slot).Release();
}
}  // namespace SimpleJson
