#include "platform/engine/PreferenceStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>
#include <set>
#include <string_view>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/StaticState.h"
#include "platform/core/Utf16.h"
#include "platform/engine/Log.h"

namespace Engine
{
namespace
{
using Value = std::variant<int32_t, float, std::string>;
using Entries = std::map<std::string, Value>;

struct StoreState
{
    std::mutex mutex;
    Entries entries;
    std::filesystem::path path;  // empty: memory store
    bool dirty = false;
    bool failBeforeRename = false;
    // The file exists but could not be read (an I/O error, not bad content): it is kept, and
    // nothing is written over it until a read succeeds. Meanwhile the session's changes are
    // noted, so that they can be laid over the file's values once it reads.
    bool unread = false;
    std::set<std::string> touched;
    bool clearedAll = false;
};

StoreState& State()
{
    static StoreState state;
    return state;
}

// Messages are collected under the store's lock and written after it is released, so a log
// callback may use the store. Declare it before the lock.
class DeferredLog
{
public:
    DeferredLog() = default;
    DeferredLog(const DeferredLog&) = delete;
    DeferredLog& operator=(const DeferredLog&) = delete;
    ~DeferredLog()
    {
        for (const auto& [type, text] : _items)
            Log::Write(type, text);
    }
    void Error(std::string text) { _items.emplace_back(LogType::Error, std::move(text)); }
    void Warning(std::string text) { _items.emplace_back(LogType::Warning, std::move(text)); }

private:
    std::vector<std::pair<LogType, std::string>> _items;
};

std::string Quoted(const std::filesystem::path& path)
{
    return "\"" + path.string() + "\"";
}

std::string ErrnoText(int error)
{
    return std::error_code(error, std::generic_category()).message();
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, const char* suffix)
{
    auto result = path;
    result += suffix;
    return result;
}

// --- Writing -----------------------------------------------------------------------------

void AppendQuoted(std::string& out, std::string_view text)
{
    out += '"';
    for (char c : text)
    {
        const auto byte = static_cast<unsigned char>(c);
        switch (c)
        {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (byte < 0x20 || byte == 0x7f)
                {
                    char buffer[8];
                    std::snprintf(buffer, sizeof buffer, "\\u%04x", byte);
                    out += buffer;
                }
                else
                {
                    out += c;
                }
        }
    }
    out += '"';
}

void AppendFloat(std::string& out, float value)
{
    if (std::isnan(value))
    {
        out += "\"NaN\"";
        return;
    }
    if (std::isinf(value))
    {
        out += value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
        return;
    }
    // Shortest text that reads back as the same float; locale-independent.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

std::string Serialize(const Entries& entries)
{
    std::string out = "{";
    bool first = true;
    for (const auto& [key, value] : entries)
    {
        out += first ? "\n" : ",\n";
        first = false;
        AppendQuoted(out, key);
        out += ": {\"t\": ";
        if (const auto* i = std::get_if<int32_t>(&value))
        {
            out += "\"int\", \"v\": ";
            out += std::to_string(*i);
        }
        else if (const auto* f = std::get_if<float>(&value))
        {
            out += "\"float\", \"v\": ";
            AppendFloat(out, *f);
        }
        else
        {
            out += "\"string\", \"v\": ";
            AppendQuoted(out, std::get<std::string>(value));
        }
        out += '}';
    }
    out += "\n}\n";
    return out;
}

// --- Reading -----------------------------------------------------------------------------

// Reads exactly the flat shape Serialize writes (members in any order, any white space).
class Reader
{
public:
    explicit Reader(std::string_view text) : _text(text) {}

    bool Parse(Entries& entries)
    {
        if (_text.substr(0, 3) == "\xEF\xBB\xBF")
            _pos = 3;
        SkipSpace();
        if (!Expect('{'))
            return false;
        SkipSpace();
        if (Peek() == '}')
        {
            ++_pos;
        }
        else
        {
            for (;;)
            {
                std::string key;
                Value value;
                SkipSpace();
                if (!ReadString(key))
                    return false;
                SkipSpace();
                if (!Expect(':'))
                    return false;
                SkipSpace();
                if (!ReadEntry(key, value))
                    return false;
                entries.insert_or_assign(std::move(key), std::move(value));
                SkipSpace();
                if (Peek() == ',')
                {
                    ++_pos;
                    continue;
                }
                if (!Expect('}'))
                    return false;
                break;
            }
        }
        SkipSpace();
        if (_pos != _text.size())
            return Fail("unexpected text after the object");
        return true;
    }

    std::string Error() const { return _error + " at offset " + std::to_string(_errorPos); }

private:
    char Peek() const { return _pos < _text.size() ? _text[_pos] : '\0'; }
    bool AtEnd() const { return _pos >= _text.size(); }

    void SkipSpace()
    {
        while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r'))
            ++_pos;
    }

    bool Fail(std::string message)
    {
        if (_error.empty())
        {
            _error = std::move(message);
            _errorPos = _pos;
        }
        return false;
    }

    bool Expect(char c)
    {
        if (AtEnd())
            return Fail(std::string("unexpected end, expected '") + c + "'");
        if (Peek() != c)
            return Fail(std::string("expected '") + c + "'");
        ++_pos;
        return true;
    }

    bool ReadHex4(uint32_t& value)
    {
        if (_text.size() - _pos < 4)
            return Fail("short \\u escape");
        value = 0;
        for (int i = 0; i < 4; ++i)
        {
            const char c = _text[_pos++];
            value <<= 4;
            if (c >= '0' && c <= '9')
                value |= static_cast<uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                value |= static_cast<uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                value |= static_cast<uint32_t>(c - 'A' + 10);
            else
                return Fail("bad \\u escape");
        }
        return true;
    }

    bool ReadString(std::string& out)
    {
        if (!Expect('"'))
            return false;
        for (;;)
        {
            if (AtEnd())
                return Fail("unterminated text");
            const char c = _text[_pos++];
            if (c == '"')
                return true;
            if (static_cast<unsigned char>(c) < 0x20)
                return Fail("control character in text");
            if (c != '\\')
            {
                out += c;
                continue;
            }
            if (AtEnd())
                return Fail("unterminated text");
            const char escape = _text[_pos++];
            switch (escape)
            {
                case '"':
                case '\\':
                case '/':
                    out += escape;
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u':
                {
                    uint32_t unit = 0;
                    if (!ReadHex4(unit))
                        return false;
                    if (Utf16::IsHighSurrogate(unit) && _text.substr(_pos, 2) == "\\u")
                    {
                        const auto save = _pos;
                        _pos += 2;
                        uint32_t low = 0;
                        if (!ReadHex4(low))
                            return false;
                        if (Utf16::IsLowSurrogate(low))
                        {
                            Utf16::AppendUtf8(out, Utf16::CombineSurrogates(unit, low));
                            break;
                        }
                        _pos = save;
                    }
                    // A lone surrogate has no UTF-8 form: it appends U+FFFD.
                    Utf16::AppendUtf8(out, unit);
                    break;
                }
                default:
                    return Fail("bad escape");
            }
        }
    }

    // A JSON number; `integer` is true when it has neither fraction nor exponent.
    bool ReadNumber(std::string_view& token, bool& integer)
    {
        const auto start = _pos;
        auto digits = [this]
        {
            const auto from = _pos;
            while (!AtEnd() && Peek() >= '0' && Peek() <= '9')
                ++_pos;
            return _pos - from;
        };
        if (Peek() == '-')
            ++_pos;
        if (Peek() == '0')
            ++_pos;
        else if (digits() == 0)
            return Fail("bad number");
        integer = true;
        if (Peek() == '.')
        {
            ++_pos;
            integer = false;
            if (digits() == 0)
                return Fail("bad number");
        }
        if (Peek() == 'e' || Peek() == 'E')
        {
            ++_pos;
            integer = false;
            if (Peek() == '+' || Peek() == '-')
                ++_pos;
            if (digits() == 0)
                return Fail("bad number");
        }
        token = _text.substr(start, _pos - start);
        return true;
    }

    // {"t": type, "v": value}
    bool ReadEntry(const std::string& key, Value& value)
    {
        if (!Expect('{'))
            return false;
        std::string type;
        bool hasType = false;
        bool hasValue = false;
        bool valueIsText = false;
        bool valueIsInteger = false;
        std::string valueText;
        std::string_view valueNumber;
        size_t valuePos = 0;
        SkipSpace();
        if (Peek() != '}')
        {
            for (;;)
            {
                std::string member;
                SkipSpace();
                if (!ReadString(member))
                    return false;
                SkipSpace();
                if (!Expect(':'))
                    return false;
                SkipSpace();
                if (member == "t" && !hasType)
                {
                    if (!ReadString(type))
                        return false;
                    hasType = true;
                }
                else if (member == "v" && !hasValue)
                {
                    valuePos = _pos;
                    if (Peek() == '"')
                    {
                        valueIsText = true;
                        if (!ReadString(valueText))
                            return false;
                    }
                    else if (!ReadNumber(valueNumber, valueIsInteger))
                    {
                        return false;
                    }
                    hasValue = true;
                }
                else
                {
                    return Fail("unexpected member \"" + member + "\"");
                }
                SkipSpace();
                if (Peek() == ',')
                {
                    ++_pos;
                    continue;
                }
                break;
            }
        }
        if (!Expect('}'))
            return false;
        if (!hasType || !hasValue)
            return Fail("key \"" + key + "\" lacks \"t\" or \"v\"");

        const auto end = _pos;
        _pos = valuePos;  // errors below point at the value
        if (type == "int")
        {
            int32_t number = 0;
            if (valueIsText || !valueIsInteger)
                return Fail("key \"" + key + "\": not an int");
            const auto result =
                std::from_chars(valueNumber.data(), valueNumber.data() + valueNumber.size(), number);
            if (result.ec != std::errc() || result.ptr != valueNumber.data() + valueNumber.size())
                return Fail("key \"" + key + "\": int out of range");
            value = number;
        }
        else if (type == "float")
        {
            float number = 0.f;
            if (valueIsText)
            {
                if (valueText == "NaN")
                    number = std::nanf("");
                else if (valueText == "Infinity")
                    number = HUGE_VALF;
                else if (valueText == "-Infinity")
                    number = -HUGE_VALF;
                else
                    return Fail("key \"" + key + "\": not a float");
            }
            else
            {
                const auto result =
                    std::from_chars(valueNumber.data(), valueNumber.data() + valueNumber.size(), number);
                if (result.ec != std::errc() || result.ptr != valueNumber.data() + valueNumber.size())
                    return Fail("key \"" + key + "\": float out of range");
            }
            value = number;
        }
        else if (type == "string")
        {
            if (!valueIsText)
                return Fail("key \"" + key + "\": not a string");
            value = std::move(valueText);
        }
        else
        {
            return Fail("key \"" + key + "\": unknown type \"" + type + "\"");
        }
        _pos = end;
        return true;
    }

    std::string_view _text;
    size_t _pos = 0;
    std::string _error;
    size_t _errorPos = 0;
};

// --- Files -------------------------------------------------------------------------------

enum class ReadResult
{
    Missing,
    Read,
    Failed,
};

ReadResult ReadWholeFile(const std::filesystem::path& path, std::string& content, std::string& error)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
    {
        if (errno == ENOENT)
            return ReadResult::Missing;
        error = ErrnoText(errno);
        return ReadResult::Failed;
    }
    char buffer[16384];
    for (;;)
    {
        const auto count = ::read(fd, buffer, sizeof buffer);
        if (count == 0)
            break;
        if (count < 0)
        {
            if (errno == EINTR)
                continue;
            error = ErrnoText(errno);
            ::close(fd);
            return ReadResult::Failed;
        }
        content.append(buffer, static_cast<size_t>(count));
    }
    ::close(fd);
    return ReadResult::Read;
}

bool WriteAll(int fd, const std::string& data)
{
    size_t done = 0;
    while (done < data.size())
    {
        const auto count = ::write(fd, data.data() + done, data.size() - done);
        if (count < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<size_t>(count);
    }
    return true;
}

// Makes the rename itself durable; a failure here does not undo the write.
void SyncFolder(const std::filesystem::path& file)
{
    auto folder = file.parent_path();
    if (folder.empty())
        folder = ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0)
    {
        ::fsync(fd);
        ::close(fd);
    }
}

bool WriteAtomically(const std::filesystem::path& path, const std::string& content, bool failBeforeRename,
                     DeferredLog& log)
{
    const auto temp = WithSuffix(path, ".tmp");
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
    {
        log.Error("PreferenceStore: cannot create " + Quoted(temp) + ": " + ErrnoText(errno));
        return false;
    }
    bool written = WriteAll(fd, content) && ::fsync(fd) == 0;
    int error = written ? 0 : errno;
    if (::close(fd) != 0 && written)
    {
        written = false;
        error = errno;
    }
    if (!written)
    {
        log.Error("PreferenceStore: cannot write " + Quoted(temp) + ": " + ErrnoText(error));
        ::unlink(temp.c_str());
        return false;
    }
    if (failBeforeRename)
    {
        log.Error("PreferenceStore: write of " + Quoted(path) + " stopped before the rename (test)");
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0)
    {
        log.Error("PreferenceStore: cannot replace " + Quoted(path) + ": " + ErrnoText(errno));
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolder(path);
    return true;
}

void ForgetUnread(StoreState& state)
{
    state.unread = false;
    state.touched.clear();
    state.clearedAll = false;
}

// The session's values laid over the file's: keys set or deleted since the failed read win.
void MergeOver(StoreState& state, Entries fromFile)
{
    if (state.clearedAll)
        fromFile.clear();
    for (const auto& key : state.touched)
    {
        const auto mine = state.entries.find(key);
        if (mine == state.entries.end())
            fromFile.erase(key);
        else
            fromFile.insert_or_assign(key, mine->second);
    }
    state.entries = std::move(fromFile);
    ForgetUnread(state);
}

bool LoadLocked(StoreState& state, DeferredLog& log);

bool SaveLocked(StoreState& state, DeferredLog& log)
{
    if (state.path.empty() || !state.dirty)
        return true;
    if (state.unread)
    {
        // Try the read again first; while it keeps failing the file is left as it is.
        if (!LoadLocked(state, log))
            return false;
    }
    if (!WriteAtomically(state.path, Serialize(state.entries), state.failBeforeRename, log))
        return false;
    state.dirty = false;
    return true;
}

// Reads the backing file into the store (under the session's changes while an earlier read
// had failed). A file whose content does not parse is moved aside and the store keeps what it
// has; a file that cannot be read at all is kept untouched and marked unread. False unless the
// file was missing or read and parsed.
bool LoadLocked(StoreState& state, DeferredLog& log)
{
    const auto& path = state.path;
    std::string content;
    std::string error;
    const auto result = ReadWholeFile(path, content, error);
    if (result == ReadResult::Missing)
    {
        MergeOver(state, {});
        return true;
    }
    if (result == ReadResult::Failed)
    {
        // Permissions, a failing disk: the settings are still in the file. Leave it, and don't
        // write over it until it reads.
        if (!state.unread)
            log.Error("PreferenceStore: cannot read " + Quoted(path) + ": " + error +
                      "; using defaults and leaving the file as it is");
        else
            log.Warning("PreferenceStore: still cannot read " + Quoted(path) + ": " + error +
                        "; not writing over it");
        state.unread = true;
        return false;
    }

    Entries entries;
    Reader reader(content);
    if (reader.Parse(entries))
    {
        MergeOver(state, std::move(entries));
        return true;
    }
    error = reader.Error();

    // Keep the unparsable file for inspection instead of overwriting it with the next save.
    const auto aside = WithSuffix(path, ".corrupt");
    if (::rename(path.c_str(), aside.c_str()) == 0)
    {
        log.Error("PreferenceStore: cannot read " + Quoted(path) + ": " + error + "; moved it to " +
                  Quoted(aside) + " and started empty");
    }
    else
    {
        log.Error("PreferenceStore: cannot read " + Quoted(path) + ": " + error +
                  "; started empty, and moving it to " + Quoted(aside) + " failed: " + ErrnoText(errno));
    }
    MergeOver(state, {});
    return false;
}

void Reset()
{
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.entries.clear();
    state.path.clear();
    state.dirty = false;
    state.failBeforeRename = false;
    state.unread = false;
    state.touched.clear();
    state.clearedAll = false;
}

template <typename T>
T Get(const std::string& key, const T& defaultValue)
{
    auto& state = State();
    std::lock_guard lock(state.mutex);
    const auto it = state.entries.find(key);
    if (it == state.entries.end())
        return defaultValue;
    if (const auto* value = std::get_if<T>(&it->second))
        return *value;
    return defaultValue;
}

void Set(const std::string& key, Value value)
{
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.entries.insert_or_assign(key, std::move(value));
    state.dirty = true;
    if (state.unread)
        state.touched.insert(key);
}
}  // namespace

STATIC_STATE_RESET(EnginePreferenceStore, Reset);

int32_t PreferenceStore::GetInt(const std::string& key, int32_t defaultValue)
{
    return Get(key, defaultValue);
}

void PreferenceStore::SetInt(const std::string& key, int32_t value)
{
    Set(key, value);
}

float PreferenceStore::GetFloat(const std::string& key, float defaultValue)
{
    return Get(key, defaultValue);
}

void PreferenceStore::SetFloat(const std::string& key, float value)
{
    Set(key, value);
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& defaultValue)
{
    return Get(key, defaultValue);
}

void PreferenceStore::SetString(const std::string& key, const std::string& value)
{
    Set(key, value);
}

bool PreferenceStore::HasKey(const std::string& key)
{
    auto& state = State();
    std::lock_guard lock(state.mutex);
    return state.entries.count(key) != 0;
}

void PreferenceStore::DeleteKey(const std::string& key)
{
    auto& state = State();
    std::lock_guard lock(state.mutex);
    if (state.entries.erase(key) != 0)
        state.dirty = true;
    if (state.unread)
    {
        state.touched.insert(key);
        state.dirty = true;
    }
}

void PreferenceStore::DeleteAll()
{
    auto& state = State();
    std::lock_guard lock(state.mutex);
    if (!state.entries.empty() || state.unread)
        state.dirty = true;
    state.entries.clear();
    if (state.unread)
    {
        state.touched.clear();
        state.clearedAll = true;
    }
}

bool PreferenceStore::Save()
{
    DeferredLog log;
    auto& state = State();
    std::lock_guard lock(state.mutex);
    return SaveLocked(state, log);
}

bool PreferenceStore::OpenFile(const std::filesystem::path& path)
{
    DeferredLog log;
    auto& state = State();
    std::lock_guard lock(state.mutex);
    SaveLocked(state, log);
    state.entries.clear();
    state.path = path;
    state.dirty = false;
    ForgetUnread(state);

    // Left by a write that never reached its rename; the file itself is still whole.
    const auto temp = WithSuffix(path, ".tmp");
    std::error_code ignored;
    if (std::filesystem::remove(temp, ignored))
        log.Warning("PreferenceStore: removed unfinished write " + Quoted(temp));

    return LoadLocked(state, log);
}

void PreferenceStore::Close()
{
    DeferredLog log;
    auto& state = State();
    std::lock_guard lock(state.mutex);
    SaveLocked(state, log);
    state.entries.clear();
    state.path.clear();
    state.dirty = false;
    ForgetUnread(state);
}

std::filesystem::path PreferenceStore::FilePath()
{
    auto& state = State();
    std::lock_guard lock(state.mutex);
    return state.path;
}

void PreferenceStore::SetFailBeforeRenameForTests(bool fail)
{
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.failBeforeRename = fail;
}
}  // namespace Engine
