#include "platform/io/ExpressionEvaluator.h"

#include <cmath>
#include <deque>
#include <limits>
#include <mutex>
#include <unordered_map>

#include <muParser.h>

#include "platform/core/StaticState.h"

namespace IO
{
// A parsed text: its parser, the storage of each variable it uses (created as the parser finds
// them) and what the typing rule needs of its literals. Evaluations lock it, since the parser
// reads its variables from that storage.
class Expression::Compiled
{
public:
    explicit Compiled(const std::string& text) : text(text)
    {
        ScanLiterals();
        try
        {
            parser.SetVarFactory(&Compiled::Create, this);
            parser.SetExpr(text);
            parser.Eval();  // parses now, so errors show here and evaluations reuse the bytecode
        }
        catch (const mu::Parser::exception_type& e)
        {
            throw ExpressionError("Expression '" + text + "': " + e.GetMsg());
        }
    }

    const std::string text;
    std::vector<std::string> variables;
    bool integerLiterals = true;
    mutable std::mutex mutex;
    mu::Parser parser;
    mutable std::deque<double> storage;  // stable addresses

private:
    static double* Create(const char* name, void* self)
    {
        auto* compiled = static_cast<Compiled*>(self);
        compiled->variables.emplace_back(name);
        compiled->storage.push_back(0);
        return &compiled->storage.back();
    }

    // Whether every number literal is an integer and no named constant appears.
    void ScanLiterals()
    {
        auto isName = [](char c)
        {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
        };
        size_t i = 0;
        while (i < text.size())
        {
            const char c = text[i];
            if (std::isalpha(static_cast<unsigned char>(c)) || c == '_')
            {
                const size_t start = i;
                while (i < text.size() && isName(text[i]))
                    ++i;
                const std::string name = text.substr(start, i - start);
                if (name == "_pi" || name == "_e")
                    integerLiterals = false;
                continue;
            }
            const bool startsNumber =
                std::isdigit(static_cast<unsigned char>(c)) ||
                (c == '.' && i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1])));
            if (!startsNumber)
            {
                ++i;
                continue;
            }
            while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
                ++i;
            if (i < text.size() && text[i] == '.')
            {
                integerLiterals = false;
                ++i;
                while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
                    ++i;
            }
            if (i < text.size() && (text[i] == 'e' || text[i] == 'E'))
            {
                integerLiterals = false;
                ++i;
                if (i < text.size() && (text[i] == '+' || text[i] == '-'))
                    ++i;
                while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
                    ++i;
            }
        }
    }
};

namespace
{
struct Cache
{
    std::mutex mutex;
    std::unordered_map<std::string, std::shared_ptr<Expression::Compiled>> texts;
};

Cache& SharedCache()
{
    static auto* cache = new Cache;
    return *cache;
}

STATIC_STATE_RESET(ExpressionEvaluatorCache, [] { ExpressionEvaluator::ClearCache(); });
}  // namespace

Expression::Expression(const std::string& text)
{
    Cache& cache = SharedCache();
    {
        std::lock_guard lock(cache.mutex);
        auto it = cache.texts.find(text);
        if (it != cache.texts.end())
        {
            _compiled = it->second;
            return;
        }
    }
    // Parsed outside the cache's lock; two threads parsing one text at once keep the first.
    auto compiled = std::make_shared<Compiled>(text);
    std::lock_guard lock(cache.mutex);
    if (cache.texts.size() >= ExpressionEvaluator::MaxCachedTexts)
    {
        _compiled = std::move(compiled);
        return;
    }
    auto [it, inserted] = cache.texts.emplace(text, std::move(compiled));
    (void)inserted;
    _compiled = it->second;
}

Expression::~Expression() = default;

const std::string& Expression::Text() const
{
    return _compiled->text;
}

const std::vector<std::string>& Expression::Variables() const
{
    return _compiled->variables;
}

bool Expression::Uses(const std::string& name) const
{
    for (const std::string& v : _compiled->variables)
    {
        if (v == name)
            return true;
    }
    return false;
}

void Expression::SetParameter(const std::string& name, ExpressionParameter value)
{
    _parameters[name] = value;
}

ExpressionValue Expression::Evaluate() const
{
    const Compiled& c = *_compiled;
    bool integerOperands = c.integerLiterals;
    bool doubleOperand = false;
    std::vector<double> values;
    values.reserve(c.variables.size());
    for (const std::string& name : c.variables)
    {
        auto it = _parameters.find(name);
        if (it == _parameters.end())
            throw ExpressionError("Expression '" + c.text + "': parameter '" + name + "' has no value");
        std::visit(
            [&](auto v)
            {
                using T = decltype(v);
                values.push_back(static_cast<double>(v));
                if constexpr (std::is_same_v<T, double>)
                    doubleOperand = true;
                else if constexpr (std::is_same_v<T, float>)
                    integerOperands = false;
            },
            it->second);
    }
    double result;
    {
        std::lock_guard lock(c.mutex);
        for (size_t i = 0; i < values.size(); ++i)
            c.storage[i] = values[i];
        try
        {
            result = c.parser.Eval();
        }
        catch (const mu::Parser::exception_type& e)
        {
            throw ExpressionError("Expression '" + c.text + "': " + e.GetMsg());
        }
    }
    ExpressionValue out;
    out.value = result;
    if (doubleOperand)
        out.kind = ExpressionValue::Kind::Double;
    else if (integerOperands && std::isfinite(result) && result == std::floor(result) &&
             result >= static_cast<double>(std::numeric_limits<int32_t>::min()) &&
             result <= static_cast<double>(std::numeric_limits<int32_t>::max()))
    {
        out.kind = ExpressionValue::Kind::Int32;
        out.int32 = static_cast<int32_t>(result);
    }
    else
        out.kind = ExpressionValue::Kind::Single;
    out.single = static_cast<float>(result);
    return out;
}

void ExpressionEvaluator::Parse(const std::string& text)
{
    Expression expression(text);
}

size_t ExpressionEvaluator::CachedTexts()
{
    Cache& cache = SharedCache();
    std::lock_guard lock(cache.mutex);
    return cache.texts.size();
}

void ExpressionEvaluator::ClearCache()
{
    Cache& cache = SharedCache();
    std::lock_guard lock(cache.mutex);
    cache.texts.clear();
}
}  // namespace IO
