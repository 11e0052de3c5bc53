/*
 * Turns JSON text into a tree of JsonValue with a strict recursive-descent parser. Parse makes a
 * Parser, whose Run reads exactly one value; Value picks the routine from the first character, and
 * Object and Array call Value again for their contents. These routines share one position in the
 * text, which moves forward as they consume it. A failure records a reason with its offset and
 * returns false through all levels, and Parse then drops the partial tree.
 */
#include "platform/widgets/JsonValue.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace Toolkit
{
// Looks through the members in order. A value that is not an object gives null just like a missing
// name, so callers need one check. The pointer leads into this value and must not outlive it or a
// change to its members.
const JsonValue* JsonValue::Find(std::string_view key) const
{
    if (type != Type::Object)
        return nullptr;
    for (const auto& [name, value] : members)
    {
        if (name == key)
            return &value;
    }
    return nullptr;
}

// The names carry their article so that they fit straight into messages such as "expected a
// string, found an array".
const char* JsonValue::TypeName(Type type)
{
    switch (type)
    {
        case Type::Null:
            return "null";
        case Type::Bool:
            return "a bool";
        case Type::Number:
            return "a number";
        case Type::String:
            return "a string";
        case Type::Array:
            return "an array";
        case Type::Object:
            return "an object";
    }
    // Reached only for a number that is no enumerator.
    return "?";
}

namespace
{
class Parser
{
public:
    explicit Parser(std::string_view text) : _text(text) {}

    bool Run(JsonValue& out)
    {
        SkipSpace();
        if (!Value(out, 0))
            return false;
        SkipSpace();
        // Text left over is an error, which catches input such as "1 2" or "truex", where the
        // first value alone would be accepted.
        if (_pos != _text.size())
            return Fail("unexpected text after the value");
        return true;
    }

    std::string error;

private:
    // Always returns false, so a routine can record the reason and leave in one statement. The
    // offset counts bytes from 0 and is where reading had got to, which can be just past the
    // offending text. The first reason recorded is the one kept.
    bool Fail(const std::string& what)
    {
        if (error.empty())
            error = what + " at offset " + std::to_string(_pos);
        return false;
    }

    // Skips just the four characters JSON allows as white space; isspace would also accept others,
    // such as form feed.
    void SkipSpace()
    {
        while (_pos < _text.size())
        {
            const char c = _text[_pos];
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
                break;
            ++_pos;
        }
    }

    bool Literal(std::string_view word)
    {
        // substr stops at the end of the text, so a cut-off word such as "tru" simply compares
        // unequal.
        if (_text.substr(_pos, word.size()) != word)
            return Fail("invalid literal");
        _pos += word.size();
        return true;
    }

    // Expects white space to be skipped already. `depth` is the number of containers around this
    // value; only objects and arrays raise it.
    bool Value(JsonValue& out, int depth)
    {
        if (_pos >= _text.size())
            return Fail("unexpected end");
        switch (_text[_pos])
        {
            case '{':
                return Object(out, depth + 1);
            case '[':
                return Array(out, depth + 1);
            case '"':
                out.type = JsonValue::Type::String;
                return String(out.text);
            case 't':
                out.type = JsonValue::Type::Bool;
                out.boolean = true;
                return Literal("true");
            case 'f':
                out.type = JsonValue::Type::Bool;
                out.boolean = false;
                return Literal("false");
            case 'n':
                out.type = JsonValue::Type::Null;
                return Literal("null");
            default:
                // Any other character is tried as a number, so stray text such as "x" is reported
                // from there as an unexpected character.
                return Number(out);
        }
    }

    bool Object(JsonValue& out, int depth)
    {
        // Limits the recursion, so deeply nested input ends in an error instead of exhausting the
        // stack. The outermost container has depth 1, so exactly MaxDepth levels are accepted.
        if (depth > JsonReader::MaxDepth)
            return Fail("nesting too deep");
        // Must be set before the members are read, because the duplicate check below uses Find,
        // which finds nothing in a value that is not an object.
        out.type = JsonValue::Type::Object;
        ++_pos;
        SkipSpace();
        // The empty object is handled apart, because the loop insists on a member name. For the
        // same reason a trailing comma, as in {"a":1,}, is refused.
        if (_pos < _text.size() && _text[_pos] == '}')
        {
            ++_pos;
            return true;
        }
        while (true)
        {
            SkipSpace();
            if (_pos >= _text.size() || _text[_pos] != '"')
                return Fail("expected a member name");
            std::string key;
            if (!String(key))
                return false;
            if (out.Find(key))
                return Fail("duplicate member \"" + key + "\"");
            SkipSpace();
            if (_pos >= _text.size() || _text[_pos] != ':')
                return Fail("expected ':'");
            ++_pos;
            SkipSpace();
            JsonValue value;
            if (!Value(value, depth))
                return false;
            out.members.push_back({std::move(key), std::move(value)});
            SkipSpace();
            if (_pos >= _text.size())
                return Fail("unexpected end");
            if (_text[_pos] == ',')
            {
                ++_pos;
                continue;
            }
            if (_text[_pos] == '}')
            {
                ++_pos;
                return true;
            }
            return Fail("expected ',' or '}'");
        }
    }

    bool Array(JsonValue& out, int depth)
    {
        if (depth > JsonReader::MaxDepth)
            return Fail("nesting too deep");
        out.type = JsonValue::Type::Array;
        ++_pos;
        SkipSpace();
        // Only an array without items may close here. After a comma the loop requires a value, so
        // [1,] fails at the bracket.
        if (_pos < _text.size() && _text[_pos] == ']')
        {
            ++_pos;
            return true;
        }
        while (true)
        {
            SkipSpace();
            JsonValue value;
            if (!Value(value, depth))
                return false;
            out.items.push_back(std::move(value));
            SkipSpace();
            if (_pos >= _text.size())
                return Fail("unexpected end");
            if (_text[_pos] == ',')
            {
                ++_pos;
                continue;
            }
            if (_text[_pos] == ']')
            {
                ++_pos;
                return true;
            }
            return Fail("expected ',' or ']'");
        }
    }

    // Encodes one code point in one to four bytes: the lead byte marks the length and each further
    // byte carries six bits. U+20AC, for example, becomes E2 82 AC. The caller has already joined
    // or refused surrogates, which must not reach this point.
    static void AppendUtf8(std::string& out, uint32_t cp)
    {
        if (cp < 0x80)
            out += static_cast<char>(cp);
        else if (cp < 0x800)
        {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
        else if (cp < 0x10000)
        {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
        else
        {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    // Reads exactly four hex digits of either case and moves past them; each digit shifts the
    // earlier ones up by four bits, so "00e9" gives 0xE9.
    bool Hex4(uint32_t& value)
    {
        if (_pos + 4 > _text.size())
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

    // One UTF-8 sequence starting at _pos, checked (no overlong forms, no surrogates).
    bool Utf8(std::string& out)
    {
        const auto lead = static_cast<unsigned char>(_text[_pos]);
        int length;
        uint32_t cp;
        // Bytes 80 to BF only continue a sequence, C0 and C1 could only start overlong forms, and
        // F5 and above would lie past U+10FFFF, so none of them is accepted as a lead.
        if (lead >= 0xC2 && lead <= 0xDF)
        {
            length = 2;
            cp = lead & 0x1F;
        }
        else if (lead >= 0xE0 && lead <= 0xEF)
        {
            length = 3;
            cp = lead & 0x0F;
        }
        else if (lead >= 0xF0 && lead <= 0xF4)
        {
            length = 4;
            cp = lead & 0x07;
        }
        else
            return Fail("invalid UTF-8");
        if (_pos + static_cast<size_t>(length) > _text.size())
            return Fail("invalid UTF-8");
        for (int i = 1; i < length; ++i)
        {
            const auto c = static_cast<unsigned char>(_text[_pos + static_cast<size_t>(i)]);
            if ((c & 0xC0) != 0x80)
                return Fail("invalid UTF-8");
            cp = (cp << 6) | (c & 0x3F);
        }
        // Two-byte forms need no test, as a lead of C2 or more already gives at least 0x80. For
        // three bytes, E0 80 80 decodes to 0 and is overlong, while ED A0 80 decodes to the
        // surrogate D800.
        if ((length == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
            (length == 4 && (cp < 0x10000 || cp > 0x10FFFF)))
            return Fail("invalid UTF-8");
        // The checked bytes are copied as they stand; the code point was decoded only for the
        // test.
        out.append(_text.substr(_pos, static_cast<size_t>(length)));
        _pos += static_cast<size_t>(length);
        return true;
    }

    // Reads a string value or a member name, with _pos on the opening quote, and appends the
    // decoded text to `out`.
    bool String(std::string& out)
    {
        ++_pos;  // the opening quote
        while (true)
        {
            if (_pos >= _text.size())
                return Fail("unterminated string");
            // Taken as unsigned because char may be signed; bytes from 0x80 up would then be
            // negative and be mistaken for control characters below.
            const auto c = static_cast<unsigned char>(_text[_pos]);
            if (c == '"')
            {
                ++_pos;
                return true;
            }
            if (c < 0x20)
                return Fail("control character in string");
            if (c >= 0x80)
            {
                if (!Utf8(out))
                    return false;
                continue;
            }
            if (c != '\\')
            {
                out += static_cast<char>(c);
                ++_pos;
                continue;
            }
            ++_pos;
            if (_pos >= _text.size())
                return Fail("unterminated string");
            const char e = _text[_pos++];
            switch (e)
            {
                case '"':
                case '\\':
                case '/':
                    out += e;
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
                    uint32_t cp = 0;
                    if (!Hex4(cp))
                        return false;
                    // A low surrogate is valid only as the second half of a pair, and that half is
                    // consumed below together with its high one.
                    if (cp >= 0xDC00 && cp <= 0xDFFF)
                        return Fail("lone low surrogate");
                    if (cp >= 0xD800 && cp <= 0xDBFF)
                    {
                        uint32_t low = 0;
                        if (_text.substr(_pos, 2) != "\\u")
                            return Fail("lone high surrogate");
                        _pos += 2;
                        if (!Hex4(low))
                            return false;
                        if (low < 0xDC00 || low > 0xDFFF)
                            return Fail("lone high surrogate");
                        // Each half supplies ten bits above 0x10000: D83D and DE00 give 0x10000 +
                        // 0xF400 + 0x200 = 0x1F600.
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    }
                    // An escaped U+0000 is added as a zero byte, so the text may contain one and
                    // its length must come from the string itself.
                    AppendUtf8(out, cp);
                    break;
                }
                default:
                    return Fail("bad escape");
            }
        }
    }

    // Moves past a run of digits and tells whether there was at least one.
    bool Digits()
    {
        const size_t start = _pos;
        while (_pos < _text.size() && _text[_pos] >= '0' && _text[_pos] <= '9')
            ++_pos;
        return _pos > start;
    }

    bool Number(JsonValue& out)
    {
        const size_t start = _pos;
        bool integral = true;
        if (_text[_pos] == '-')
            ++_pos;
        if (_pos >= _text.size())
            return Fail("bad number");
        // A leading zero stands alone: for "012" the number ends after the 0, and the caller then
        // fails on the 1.
        if (_text[_pos] == '0')
            ++_pos;
        else if (!Digits())
            return Fail("unexpected character");
        if (_pos < _text.size() && _text[_pos] == '.')
        {
            ++_pos;
            integral = false;
            if (!Digits())
                return Fail("bad number");
        }
        if (_pos < _text.size() && (_text[_pos] == 'e' || _text[_pos] == 'E'))
        {
            ++_pos;
            integral = false;
            if (_pos < _text.size() && (_text[_pos] == '+' || _text[_pos] == '-'))
                ++_pos;
            if (!Digits())
                return Fail("bad number");
        }
        // The C conversion functions need a terminated string, which a view into the text does not
        // provide. The syntax has been checked by now, so forms that only strtod knows, such as
        // hex or "inf", cannot get through.
        const std::string literal(_text.substr(start, _pos - start));
        out.type = JsonValue::Type::Number;
        errno = 0;
        out.number = std::strtod(literal.c_str(), nullptr);
        // A literal like 1e999 overflows to infinity and is refused; one too small for a double is
        // kept as the tiny value or zero that strtod returns.
        if (!std::isfinite(out.number))
            return Fail("number out of range");
        if (integral)
        {
            // strtoll reports overflow through errno but never clears it, so an old error has to
            // be removed first.
            errno = 0;
            // Converted a second time from the text, because a double cannot hold every integer
            // beyond 2^53 exactly.
            const long long value = std::strtoll(literal.c_str(), nullptr, 10);
            // An integer too large for 64 signed bits, such as 9223372036854775808, is still a
            // valid number, but only its double form is filled in.
            if (errno == 0)
            {
                out.isInteger = true;
                out.integer = value;
            }
        }
        return true;
    }

    // A view only: the caller's text must live as long as the parser.
    std::string_view _text;
    size_t _pos = 0;
};
}  // namespace

JsonReader::Result JsonReader::Parse(std::string_view text)
{
    Result result;
    Parser parser(text);
    if (!parser.Run(result.value))
    {
        // Run fills the result as it reads, so after a failure it may hold half a tree; it is
        // replaced so that callers never see part of a document.
        result.value = JsonValue();
        result.error = parser.error;
    }
    return result;
}
}  // namespace Toolkit
