#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Toolkit
{
// A parsed JSON value of the toolkit's data files (templates, atlases). Objects keep their
// members in file order.
class JsonValue
{
public:
    struct Member;

    enum class Type
    {
        Null,
        Bool,
        Number,
        String,
        Array,
        Object,
    };

    Type type = Type::Null;
    bool boolean = false;
    double number = 0;
    // A number written without fraction or exponent that fits 64 bits.
    bool isInteger = false;
    int64_t integer = 0;
    std::string text;
    std::vector<JsonValue> items;
    // Held through the vector, which takes an incomplete type.
    std::vector<Member> members;

    bool IsNull() const { return type == Type::Null; }
    bool IsBool() const { return type == Type::Bool; }
    bool IsNumber() const { return type == Type::Number; }
    bool IsString() const { return type == Type::String; }
    bool IsArray() const { return type == Type::Array; }
    bool IsObject() const { return type == Type::Object; }

    // The member of an object; null when absent or not an object.
    const JsonValue* Find(std::string_view key) const;

    // "null", "a bool", "a number", ... for messages.
    static const char* TypeName(Type type);
};

// One member of an object: its name and value.
struct JsonValue::Member
{
    std::string key;
    JsonValue value;
};

// A strict RFC 8259 reader: UTF-8 only, no comments, no trailing commas, no duplicate keys,
// nesting at most MaxDepth deep. Never throws.
class JsonReader
{
public:
    static constexpr int MaxDepth = 64;

    struct Result
    {
        JsonValue value;
        // Empty on success; else the reason with the byte offset.
        std::string error;
        bool Ok() const { return error.empty(); }
    };

    static Result Parse(std::string_view text);
};
}  // namespace Toolkit
