#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace IO
{
// A formula that cannot be parsed, or one evaluated before every parameter it uses was given.
class ExpressionError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// What an evaluation gives. Typing rule (the evaluator computes in double precision):
//   - Double when the formula uses a parameter given as a double;
//   - otherwise Int32 when every operand is an integer (integer literals, and parameters given
//     as int32, int64 or bool), no named constant (_pi, _e) is used, and the value is integral
//     and within the 32-bit range;
//   - otherwise Single: the value in single precision.
// So "ChildCount * 2" with an integer ChildCount is an Int32, "ControlSize / 2" with a float
// ControlSize a Single, and "7 / 2" a Single 3.5.
struct ExpressionValue
{
    enum class Kind
    {
        Int32,
        Single,
        Double,
    };
    Kind kind = Kind::Int32;
    int32_t int32 = 0;
    float single = 0;
    double value = 0;
};

// A parameter value: ints, floats, doubles and bools (1 or 0).
using ExpressionParameter = std::variant<int32_t, int64_t, float, double, bool>;

// One formula with its own parameter values, as a size rule keeps it. The grammar is
// muparser's: + - * / ^, unary minus, comparisons, && and ||, the ternary ?:, parentheses and
// functions such as min, max, abs, sqrt and rint; names are letters, digits and underscores.
// Parsing goes through one cache shared by all threads: a text is parsed once, and later
// expressions of the same text reuse it. Parameters keep their values between evaluations
// until set again.
class Expression
{
public:
    // Parses (through the cache); throws ExpressionError for a malformed text.
    explicit Expression(const std::string& text);
    ~Expression();
    Expression(const Expression&) = delete;
    Expression& operator=(const Expression&) = delete;

    const std::string& Text() const;
    // The parameter names the formula uses, in order of first use.
    const std::vector<std::string>& Variables() const;
    bool Uses(const std::string& name) const;

    void SetParameter(const std::string& name, ExpressionParameter value);
    bool HasParameter(const std::string& name) const { return _parameters.count(name) != 0; }

    // Throws ExpressionError when a parameter the formula uses has no value.
    ExpressionValue Evaluate() const;

    // The parsed form shared through the cache.
    class Compiled;

private:
    std::shared_ptr<Compiled> _compiled;
    std::map<std::string, ExpressionParameter> _parameters;

    friend class ExpressionEvaluator;
};

// The shared parse cache.
class ExpressionEvaluator
{
public:
    // At most this many texts are kept; texts beyond are parsed for their expression alone.
    static constexpr size_t MaxCachedTexts = 4096;

    // Parses a text into the cache ahead of use; throws ExpressionError for a malformed text.
    // Safe to call from any thread while others evaluate.
    static void Parse(const std::string& text);
    static size_t CachedTexts();
    static void ClearCache();
};
}  // namespace IO
