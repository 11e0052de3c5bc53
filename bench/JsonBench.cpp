// The JSON document model against RapidJSON's DOM and nlohmann::ordered_json on the same
// strict-JSON messages: parsing, parsing plus one typed read per field (looked up by key, as
// records read), and writing a parsed document back.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <nlohmann/json.hpp>

#include "net/JSON.h"
#include "net/JSONArray.h"
#include "net/JSONClass.h"
#include "net/JSONData.h"

namespace
{
class Generator
{
public:
    explicit Generator(uint32_t seed) : _random(seed) {}

    int Int(int low, int high) { return std::uniform_int_distribution<int>(low, high)(_random); }
    double Real(double low, double high)
    {
        return std::uniform_real_distribution<double>(low, high)(_random);
    }
    bool Flag() { return Int(0, 1) == 1; }

    std::string Name()
    {
        static const char* const parts[] = {"Bj",  "orn",  "Ka", "ri", "Sig", "urd",
                                            "Ulf", "Ragn", "ar", "Ey", "vind"};
        std::string name;
        const int count = Int(2, 4);
        for (int i = 0; i < count; ++i)
        {
            name += parts[Int(0, 10)];
        }
        return name;
    }

    std::string Text(int words)
    {
        static const char* const vocabulary[] = {"attack", "at",   "dawn", "send",     "wood", "please",
                                                 "the",    "wall", "is",   "breached", "help", "gold"};
        std::string text;
        for (int i = 0; i < words; ++i)
        {
            if (i > 0)
            {
                text += ' ';
            }
            text += vocabulary[Int(0, 11)];
        }
        return text;
    }

private:
    std::mt19937 _random;
};

std::string Quote(const std::string& text)
{
    return "\"" + text + "\"";
}

std::string Number(double value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof(buffer), "%.3f", value);
    return buffer;
}

std::string Location(Generator& g)
{
    std::string s =
        "{\"x\":" + std::to_string(g.Int(0, 1023)) + ",\"y\":" + std::to_string(g.Int(-512, 511)) +
        ",\"t\":" + std::to_string(g.Int(1, 33)) + ",\"lvl\":" + std::to_string(g.Int(1, 30)) +
        ",\"uid\":" + std::to_string(g.Int(100000, 9999999)) + ",\"nm\":" + Quote(g.Name()) +
        ",\"aid\":" + std::to_string(g.Int(0, 5000)) + ",\"an\":" + Quote("[" + g.Name().substr(0, 3) + "]") +
        ",\"pw\":" + std::to_string(g.Int(1000, 90000000)) + ",\"hp\":" + Number(g.Real(0, 1)) +
        ",\"sh\":" + (g.Flag() ? "true" : "false") + ",\"skn\":" + std::to_string(g.Int(0, 40)) +
        ",\"ts\":" + std::to_string(1703600000 + g.Int(0, 100000)) + "}";
    return s;
}

std::string WorldUpdate(Generator& g)
{
    std::string s = "{\"e\":\"wld.upd\",\"kid\":" + std::to_string(g.Int(1, 300)) + ",\"lcs\":[";
    for (int i = 0; i < 30; ++i)
    {
        s += (i ? "," : "") + Location(g);
    }
    return s + "],\"st\":" + std::to_string(1703671234 + g.Int(0, 1000)) + "}";
}

std::vector<std::string> LoginBurst(Generator& g)
{
    std::vector<std::string> messages;
    messages.push_back("{\"e\":\"abc.cue\",\"ok\":true,\"lid\":" + Quote("a1b2c3d4e5f60718") + "}");
    messages.push_back("{\"e\":\"scl.atn\",\"uid\":" + std::to_string(g.Int(100000, 999999)) +
                       ",\"tkn\":" + Quote("9f86d081884c7d659a2feaa0c55ad015") +
                       ",\"srv\":[{\"id\":7,\"h\":\"game7.example.net\",\"p\":7777,\"nm\":\"Kingdom 7\"},"
                       "{\"id\":8,\"h\":\"game8.example.net\",\"p\":7777,\"nm\":\"Kingdom 8\"}]}");
    std::string user =
        "{\"e\":\"usr.atn\",\"usr\":{\"uid\":" + std::to_string(g.Int(100000, 999999)) +
        ",\"nm\":" + Quote(g.Name()) + ",\"lvl\":" + std::to_string(g.Int(1, 60)) +
        ",\"xp\":" + std::to_string(g.Int(0, 9000000)) + ",\"vip\":" + std::to_string(g.Int(0, 15)) +
        ",\"gld\":" + std::to_string(g.Int(0, 100000)) + ",\"pw\":" + std::to_string(g.Int(0, 1 << 30)) +
        ",\"aid\":" + std::to_string(g.Int(0, 5000)) +
        ",\"lng\":\"en\",\"ban\":false,\"crt\":" + std::to_string(1600000000 + g.Int(0, 1 << 26)) +
        ",\"stg\":{";
    for (int i = 0; i < 20; ++i)
    {
        user += (i ? "," : "") + Quote("s" + std::to_string(i)) + ":" + (g.Flag() ? "true" : "false");
    }
    user += "}}}";
    messages.push_back(user);
    std::string city = "{\"e\":\"gam.stt\",\"cty\":{\"cid\":" + std::to_string(g.Int(1, 99999)) +
                       ",\"nm\":" + Quote(g.Name()) + ",\"x\":" + std::to_string(g.Int(0, 1023)) +
                       ",\"y\":" + std::to_string(g.Int(-512, 511)) + ",\"res\":{";
    const char* resources[] = {"w", "s", "m", "f", "sl"};
    for (int i = 0; i < 5; ++i)
    {
        city += std::string(i ? "," : "") + Quote(resources[i]) + ":{\"v\":" + Number(g.Real(0, 5e6)) +
                ",\"cap\":" + std::to_string(g.Int(1000000, 9000000)) + ",\"rt\":" + Number(g.Real(0, 3000)) +
                "}";
    }
    city += "},\"bld\":[";
    for (int i = 0; i < 40; ++i)
    {
        city += std::string(i ? "," : "") + "{\"bid\":" + std::to_string(i + 1) +
                ",\"bkk\":" + std::to_string(g.Int(1, 60)) + ",\"lvl\":" + std::to_string(g.Int(1, 30)) +
                ",\"cl\":" + std::to_string(g.Int(0, 80)) + ",\"st\":" + std::to_string(g.Int(0, 3)) +
                ",\"ft\":" + std::to_string(g.Int(0, 1 << 30)) + "}";
    }
    city += "],\"itm\":[";
    for (int i = 0; i < 120; ++i)
    {
        city += std::string(i ? "," : "") + "{\"id\":" + std::to_string(g.Int(1, 3000)) +
                ",\"cnt\":" + std::to_string(g.Int(1, 500)) + "}";
    }
    city += "]}}";
    messages.push_back(city);
    std::string chat = "{\"e\":\"cht.hst\",\"rid\":3,\"msg\":[";
    for (int i = 0; i < 25; ++i)
    {
        chat += std::string(i ? "," : "") + "{\"uid\":" + std::to_string(g.Int(100000, 999999)) +
                ",\"nm\":" + Quote(g.Name()) + ",\"t\":" + Quote(g.Text(g.Int(3, 20))) +
                ",\"ts\":" + std::to_string(1703600000 + g.Int(0, 100000)) +
                ",\"vip\":" + std::to_string(g.Int(0, 15)) + "}";
    }
    chat += "]}";
    messages.push_back(chat);
    for (int i = 0; i < 3; ++i)
    {
        messages.push_back(WorldUpdate(g));
    }
    return messages;
}

std::vector<std::string> Echoes(Generator& g)
{
    std::vector<std::string> messages;
    for (int i = 0; i < 40; ++i)
    {
        switch (i % 4)
        {
            case 0:
                messages.push_back("{\"e\":\"usr.png\"}");
                break;
            case 1:
                messages.push_back("{\"e\":\"act.bdu\",\"cid\":" + std::to_string(g.Int(1, 99999)) +
                                   ",\"bkk\":" + std::to_string(g.Int(1, 60)) + "}");
                break;
            case 2:
                messages.push_back("{\"e\":\"act.gch\",\"cid\":" + std::to_string(g.Int(1, 99999)) +
                                   ",\"ok\":true,\"st\":" + std::to_string(1703671234 + i) + "}");
                break;
            default:
                messages.push_back("{\"e\":\"act.err\",\"eid\":" + std::to_string(g.Int(1, 200)) +
                                   ",\"msg\":" + Quote(g.Text(4)) + "}");
                break;
        }
    }
    return messages;
}

enum Workload
{
    Login = 0,
    World = 1,
    Echo = 2,
    Mix = 3,
};

const std::vector<std::string>& Messages(int workload)
{
    static const std::vector<std::vector<std::string>> sets = []
    {
        Generator g(20231227);
        std::vector<std::vector<std::string>> result(4);
        result[Login] = LoginBurst(g);
        for (int i = 0; i < 20; ++i)
        {
            result[World].push_back(WorldUpdate(g));
        }
        result[Echo] = Echoes(g);
        for (int w = 0; w < 3; ++w)
        {
            result[Mix].insert(result[Mix].end(), result[w].begin(), result[w].end());
        }
        return result;
    }();
    return sets[static_cast<size_t>(workload)];
}

int64_t TotalBytes(const std::vector<std::string>& messages)
{
    int64_t total = 0;
    for (const std::string& m : messages)
    {
        total += static_cast<int64_t>(m.size());
    }
    return total;
}

const char* WorkloadName(int workload)
{
    static const char* const names[] = {"login", "world", "echo", "mix"};
    return names[workload];
}

// ---- the document model

int64_t ReadSimple(SimpleJson::JSONNode& node)
{
    using namespace SimpleJson;
    int64_t sum = 0;
    if (node.IsObject())
    {
        auto& object = static_cast<JSONClass&>(node);
        for (const auto& member : object)
        {
            const JSONNodePtr* found = object.Find(member.first);
            JSONNode& child = **found;
            if (child.IsData())
            {
                auto& data = static_cast<JSONData&>(child);
                const std::string& raw = data.RawText();
                if (data.WithQuote())
                {
                    sum += static_cast<int64_t>(data.Value().size());
                }
                else if (raw == "true" || raw == "false")
                {
                    sum += data.AsBool() ? 1 : 0;
                }
                else if (raw.find('.') != std::string::npos)
                {
                    sum += static_cast<int64_t>(data.AsDouble());
                }
                else
                {
                    sum += data.AsLong();
                }
            }
            else
            {
                sum += ReadSimple(child);
            }
        }
    }
    else if (node.IsArray())
    {
        for (const JSONNodePtr& child : static_cast<JSONArray&>(node))
        {
            sum += ReadSimple(*child);
        }
    }
    return sum;
}

void SimpleParse(benchmark::State& state)
{
    const auto& messages = Messages(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        for (const std::string& m : messages)
        {
            auto root = SimpleJson::JSON::Parse(m);
            benchmark::DoNotOptimize(root.get());
        }
    }
    state.SetBytesProcessed(state.iterations() * TotalBytes(messages));
    state.SetLabel(WorkloadName(static_cast<int>(state.range(0))));
}

void SimpleParseRead(benchmark::State& state)
{
    const auto& messages = Messages(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        for (const std::string& m : messages)
        {
            auto root = SimpleJson::JSON::Parse(m);
            benchmark::DoNotOptimize(ReadSimple(*root));
        }
    }
    state.SetBytesProcessed(state.iterations() * TotalBytes(messages));
    state.SetLabel(WorkloadName(static_cast<int>(state.range(0))));
}

void SimpleWrite(benchmark::State& state)
{
    const auto& messages = Messages(static_cast<int>(state.range(0)));
    std::vector<SimpleJson::JSONNodePtr> roots;
    for (const std::string& m : messages)
    {
        roots.push_back(SimpleJson::JSON::Parse(m));
    }
    for (auto _ : state)
    {
        for (const auto& root : roots)
        {
            std::string text = root->ToString();
            benchmark::DoNotOptimize(text.data());
        }
    }
    state.SetBytesProcessed(state.iterations() * TotalBytes(messages));
    state.SetLabel(WorkloadName(static_cast<int>(state.range(0))));
}

// ---- RapidJSON

int64_t ReadRapid(const rapidjson::Value& value)
{
    int64_t sum = 0;
    if (value.IsObject())
    {
        for (auto it = value.MemberBegin(); it != value.MemberEnd(); ++it)
        {
            const auto found = value.FindMember(it->name);
            const rapidjson::Value& child = found->value;
            if (child.IsString())
            {
                sum += static_cast<int64_t>(std::string(child.GetString(), child.GetStringLength()).size());
            }
            else if (child.IsBool())
            {
                sum += child.GetBool() ? 1 : 0;
            }
            else if (child.IsInt64())
            {
                sum += child.GetInt64();
            }
            else if (child.IsNumber())
            {
                sum += static_cast<int64_t>(child.GetDouble());
            }
            else
            {
                sum += ReadRapid(child);
            }
        }
    }
    else if (value.IsArray())
    {
        for (const auto& child : value.GetArray())
        {
            sum += ReadRapid(child);
        }
    }
    return sum;
}

void RapidParse(benchmark::State& state)
{
    const auto& messages = Messages(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        for (const std::string& m : messages)
        {
            rapidjson::Document document;
            document.Parse(m.data(), m.size());
            benchmark::DoNotOptimize(&document);
        }
    }
    state.SetBytesProcessed(state.iterations() * TotalBytes(messages));
    state.SetLabel(WorkloadName(static_cast<int>(state.range(0))));
}

void RapidParseRead(benchmark::State& state)
{
    const auto& messages = Messages(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        for (const std::string& m : messages)
        {
            rapidjson::Document document;
            document.Parse(m.data(), m.size());
            benchmark::DoNotOptimize(ReadRapid(document));
        }
    }
    state.SetBytesProcessed(state.iterations() * TotalBytes(messages));
    state.SetLabel(WorkloadName(static_cast<int>(state.range(0))));
}

void RapidWrite(benchmark::State& state)
{
    const auto& messages = Messages(static_cast<int>(state.range(0)));
    std::vector<rapidjson::Document> documents(messages.size());
    for (size_t i = 0; i < messages.size(); ++i)
    {
        documents[i].Parse(messages[i].data(), messages[i].size());
    }
    for (auto _ : state)
    {
        for (const auto& document : documents)
        {
            rapidjson::StringBuffer buffer;
            rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
            document.Accept(writer);
            std::string text(buffer.GetString(), buffer.GetSize());
            benchmark::DoNotOptimize(text.data());
        }
    }
    state.SetBytesProcessed(state.iterations() * TotalBytes(messages));
    state.SetLabel(WorkloadName(static_cast<int>(state.range(0))));
}

// ---- nlohmann::ordered_json

int64_t ReadNlohmann(const nlohmann::ordered_json& value)
{
    int64_t sum = 0;
    if (value.is_object())
    {
        for (auto it = value.begin(); it != value.end(); ++it)
        {
            const auto& child = *value.find(it.key());
            if (child.is_string())
            {
                sum += static_cast<int64_t>(child.get<std::string>().size());
            }
            else if (child.is_boolean())
            {
                sum += child.get<bool>() ? 1 : 0;
            }
            else if (child.is_number_integer())
            {
                sum += child.get<int64_t>();
            }
            else if (child.is_number())
            {
                sum += static_cast<int64_t>(child.get<double>());
            }
            else
            {
                sum += ReadNlohmann(child);
            }
        }
    }
    else if (value.is_array())
    {
        for (const auto& child : value)
        {
            sum += ReadNlohmann(child);
        }
    }
    return sum;
}

void NlohmannParse(benchmark::State& state)
{
    const auto& messages = Messages(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        for (const std::string& m : messages)
        {
            auto document = nlohmann::ordered_json::parse(m);
            benchmark::DoNotOptimize(&document);
        }
    }
    state.SetBytesProcessed(state.iterations() * TotalBytes(messages));
    state.SetLabel(WorkloadName(static_cast<int>(state.range(0))));
}

void NlohmannParseRead(benchmark::State& state)
{
    const auto& messages = Messages(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        for (const std::string& m : messages)
        {
            auto document = nlohmann::ordered_json::parse(m);
            benchmark::DoNotOptimize(ReadNlohmann(document));
        }
    }
    state.SetBytesProcessed(state.iterations() * TotalBytes(messages));
    state.SetLabel(WorkloadName(static_cast<int>(state.range(0))));
}

void NlohmannWrite(benchmark::State& state)
{
    const auto& messages = Messages(static_cast<int>(state.range(0)));
    std::vector<nlohmann::ordered_json> documents;
    for (const std::string& m : messages)
    {
        documents.push_back(nlohmann::ordered_json::parse(m));
    }
    for (auto _ : state)
    {
        for (const auto& document : documents)
        {
            std::string text = document.dump();
            benchmark::DoNotOptimize(text.data());
        }
    }
    state.SetBytesProcessed(state.iterations() * TotalBytes(messages));
    state.SetLabel(WorkloadName(static_cast<int>(state.range(0))));
}

// Same results from all three readers, so the comparison reads the same data.
void CheckReadersAgree(benchmark::State& state)
{
    for (auto _ : state)
    {
        for (const std::string& m : Messages(Mix))
        {
            auto simple = SimpleJson::JSON::Parse(m);
            rapidjson::Document rapid;
            rapid.Parse(m.data(), m.size());
            const auto nlohmannDocument = nlohmann::ordered_json::parse(m);
            const int64_t a = ReadSimple(*simple);
            const int64_t b = ReadRapid(rapid);
            const int64_t c = ReadNlohmann(nlohmannDocument);
            if (a != b || b != c)
            {
                state.SkipWithError("readers disagree");
                return;
            }
        }
    }
}
}  // namespace

BENCHMARK(CheckReadersAgree)->Iterations(1);
#define NORVEKS_JSON_BENCH(name) BENCHMARK(name)->DenseRange(Login, Mix)
NORVEKS_JSON_BENCH(SimpleParse);
NORVEKS_JSON_BENCH(RapidParse);
NORVEKS_JSON_BENCH(NlohmannParse);
NORVEKS_JSON_BENCH(SimpleParseRead);
NORVEKS_JSON_BENCH(RapidParseRead);
NORVEKS_JSON_BENCH(NlohmannParseRead);
NORVEKS_JSON_BENCH(SimpleWrite);
NORVEKS_JSON_BENCH(RapidWrite);
NORVEKS_JSON_BENCH(NlohmannWrite);
