// The JSON document model against RapidJSON's DOM and nlohmann::ordered_json on the same
// strict-JSON messages: parsing; parsing plus one typed read per field, looked up by key, either
// converting (As...) or as records read (Peek..., leaving the node as it was); and writing a
// parsed document back. Workloads: a login burst (many small objects), 30-cell world pushes,
// command echoes, and a seeded mix of all three.
//
// RapidJSON gets its fastest DOM form: one reused memory pool (no allocation per document) and
// reads that copy nothing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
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

// What a client receives right after logging in: the user, the city with its buildings, and
// the long lists of small records (items, troops, quests, research, boosts, mail, members).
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
    for (int i = 0; i < 300; ++i)
    {
        city += std::string(i ? "," : "") + "{\"id\":" + std::to_string(g.Int(1, 3000)) +
                ",\"cnt\":" + std::to_string(g.Int(1, 500)) + "}";
    }
    city += "],\"trp\":[";
    for (int i = 0; i < 40; ++i)
    {
        city += std::string(i ? "," : "") + "{\"tid\":" + std::to_string(g.Int(1, 400)) +
                ",\"cnt\":" + std::to_string(g.Int(0, 200000)) + ",\"wnd\":" + std::to_string(g.Int(0, 500)) +
                "}";
    }
    city += "]}}";
    messages.push_back(city);
    std::string quests = "{\"e\":\"qst.lst\",\"qs\":[";
    for (int i = 0; i < 80; ++i)
    {
        quests += std::string(i ? "," : "") + "{\"qid\":" + std::to_string(g.Int(1, 9000)) +
                  ",\"p\":" + std::to_string(g.Int(0, 100)) + ",\"st\":" + std::to_string(g.Int(0, 2)) +
                  ",\"rw\":[{\"id\":" + std::to_string(g.Int(1, 3000)) +
                  ",\"cnt\":" + std::to_string(g.Int(1, 50)) + "}]}";
    }
    quests += "]}";
    messages.push_back(quests);
    std::string research = "{\"e\":\"rsc.lst\",\"rs\":[";
    for (int i = 0; i < 120; ++i)
    {
        research += std::string(i ? "," : "") + "{\"rid\":" + std::to_string(i + 1) +
                    ",\"lvl\":" + std::to_string(g.Int(0, 10)) + "}";
    }
    research += "],\"bf\":[";
    for (int i = 0; i < 40; ++i)
    {
        research += std::string(i ? "," : "") + "{\"bid\":" + std::to_string(g.Int(1, 200)) +
                    ",\"v\":" + Number(g.Real(0, 50)) +
                    ",\"et\":" + std::to_string(1703600000 + g.Int(0, 100000)) + "}";
    }
    research += "]}";
    messages.push_back(research);
    std::string mail = "{\"e\":\"mal.lst\",\"ml\":[";
    for (int i = 0; i < 50; ++i)
    {
        mail += std::string(i ? "," : "") + "{\"mid\":" + std::to_string(g.Int(1, 1 << 30)) +
                ",\"tp\":" + std::to_string(g.Int(0, 12)) + ",\"rd\":" + (g.Flag() ? "true" : "false") +
                ",\"sbj\":" + Quote(g.Text(g.Int(2, 6))) +
                ",\"ts\":" + std::to_string(1703600000 + g.Int(0, 100000)) + "}";
    }
    mail += "]}";
    messages.push_back(mail);
    std::string members = "{\"e\":\"all.mbr\",\"aid\":" + std::to_string(g.Int(1, 5000)) + ",\"mb\":[";
    for (int i = 0; i < 50; ++i)
    {
        members += std::string(i ? "," : "") + "{\"uid\":" + std::to_string(g.Int(100000, 999999)) +
                   ",\"nm\":" + Quote(g.Name()) + ",\"rk\":" + std::to_string(g.Int(1, 5)) +
                   ",\"pw\":" + std::to_string(g.Int(1000, 90000000)) +
                   ",\"on\":" + (g.Flag() ? "true" : "false") + "}";
    }
    members += "]}";
    messages.push_back(members);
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
        // Two login bursts, the world pushes and two rounds of echoes, in a seeded order.
        for (int round = 0; round < 2; ++round)
        {
            const std::vector<std::string> burst = LoginBurst(g);
            result[Mix].insert(result[Mix].end(), burst.begin(), burst.end());
            const std::vector<std::string> echoes = Echoes(g);
            result[Mix].insert(result[Mix].end(), echoes.begin(), echoes.end());
        }
        result[Mix].insert(result[Mix].end(), result[World].begin(), result[World].end());
        std::mt19937 order(7);
        std::shuffle(result[Mix].begin(), result[Mix].end(), order);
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

// What a record knows about each of its keys: how to read it. Texts are told by their quotes
// (both models keep that), the rest by key, so that neither model inspects values to choose.
enum class FieldKind
{
    Text,
    Flag,
    Real,
    Whole,
};

FieldKind KindOf(std::string_view key, bool quoted)
{
    if (quoted)
    {
        return FieldKind::Text;
    }
    if (key.size() == 2)
    {
        if (key == "hp" || key == "rt")
        {
            return FieldKind::Real;
        }
        if (key == "sh" || key == "ok" || key == "rd" || key == "on" ||
            (key[0] == 's' && key[1] >= '0' && key[1] <= '9'))
        {
            return FieldKind::Flag;
        }
    }
    else if (key.size() == 1)
    {
        if (key[0] == 'v')
        {
            return FieldKind::Real;
        }
    }
    else if (key == "ban" || (key.size() == 3 && key[0] == 's' && key[1] >= '0' && key[1] <= '9'))
    {
        return FieldKind::Flag;
    }
    return FieldKind::Whole;
}

// ---- the document model

// One converting typed read per value (As...: the node takes the read's type).
int64_t ReadSimple(SimpleJson::JSONNode& node)
{
    using namespace SimpleJson;
    int64_t sum = 0;
    if (node.IsObject())
    {
        auto& object = static_cast<JSONClass&>(node);
        for (const auto& member : object)
        {
            JSONNode& child = **object.Find(member.first);
            if (!child.IsData())
            {
                sum += ReadSimple(child);
                continue;
            }
            auto& data = static_cast<JSONData&>(child);
            switch (KindOf(member.first, data.WithQuote()))
            {
                case FieldKind::Text:
                    sum += static_cast<int64_t>(data.Value().size());
                    break;
                case FieldKind::Flag:
                    sum += data.AsBool() ? 1 : 0;
                    break;
                case FieldKind::Real:
                    sum += static_cast<int64_t>(data.AsDouble());
                    break;
                case FieldKind::Whole:
                    sum += data.AsInt();
                    break;
            }
        }
    }
    else if (node.IsArray())
    {
        for (const auto& child : static_cast<JSONArray&>(node))
        {
            sum += ReadSimple(*child);
        }
    }
    return sum;
}

// The reads records make: look the key up, read without converting (the node stays as it was).
int64_t ReadRecords(const SimpleJson::JSONNode& node)
{
    using namespace SimpleJson;
    int64_t sum = 0;
    if (node.IsObject())
    {
        const auto& object = static_cast<const JSONClass&>(node);
        for (const auto& member : object)
        {
            const JSONNode& child = **object.Find(member.first);
            if (!child.IsData())
            {
                sum += ReadRecords(child);
                continue;
            }
            switch (KindOf(member.first, static_cast<const JSONData&>(child).WithQuote()))
            {
                case FieldKind::Text:
                    sum += static_cast<int64_t>(child.Value().size());
                    break;
                case FieldKind::Flag:
                    sum += child.PeekBool() ? 1 : 0;
                    break;
                case FieldKind::Real:
                    sum += static_cast<int64_t>(child.PeekDouble());
                    break;
                case FieldKind::Whole:
                    sum += child.PeekInt();
                    break;
            }
        }
    }
    else if (node.IsArray())
    {
        for (const auto& child : static_cast<const JSONArray&>(node))
        {
            sum += ReadRecords(*child);
        }
    }
    return sum;
}

void Finish(benchmark::State& state, const std::vector<std::string>& messages)
{
    state.SetBytesProcessed(state.iterations() * TotalBytes(messages));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(messages.size()));
    state.SetLabel(WorkloadName(static_cast<int>(state.range(0))));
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
    Finish(state, messages);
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
    Finish(state, messages);
}

void SimpleParseRecordReads(benchmark::State& state)
{
    const auto& messages = Messages(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        for (const std::string& m : messages)
        {
            auto root = SimpleJson::JSON::Parse(m);
            benchmark::DoNotOptimize(ReadRecords(*root));
        }
    }
    Finish(state, messages);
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
    Finish(state, messages);
}

// ---- RapidJSON

// Its fastest DOM form: the values of every document and the parser's stacks go into reused
// pools, so no document allocates.
using RapidDocument = rapidjson::GenericDocument<rapidjson::UTF8<>, rapidjson::MemoryPoolAllocator<>,
                                                 rapidjson::MemoryPoolAllocator<>>;

class RapidPool
{
public:
    RapidPool()
        : _valueBuffer(4 << 20),
          _stackBuffer(1 << 20),
          _values(_valueBuffer.data(), _valueBuffer.size()),
          _stack(_stackBuffer.data(), _stackBuffer.size())
    {
    }

    // An empty document over the pools, whose previous contents are dropped.
    RapidDocument& Fresh()
    {
        _document.reset();
        _values.Clear();
        _stack.Clear();
        _document.emplace(&_values, 1024, &_stack);
        return *_document;
    }

private:
    std::vector<char> _valueBuffer;
    std::vector<char> _stackBuffer;
    rapidjson::MemoryPoolAllocator<> _values;
    rapidjson::MemoryPoolAllocator<> _stack;
    std::optional<RapidDocument> _document;
};

int64_t ReadRapid(const rapidjson::Value& value)
{
    int64_t sum = 0;
    if (value.IsObject())
    {
        for (auto it = value.MemberBegin(); it != value.MemberEnd(); ++it)
        {
            const rapidjson::Value& child = value.FindMember(it->name)->value;
            if (child.IsObject() || child.IsArray())
            {
                sum += ReadRapid(child);
                continue;
            }
            switch (
                KindOf(std::string_view(it->name.GetString(), it->name.GetStringLength()), child.IsString()))
            {
                case FieldKind::Text:
                    sum += static_cast<int64_t>(child.GetStringLength());
                    break;
                case FieldKind::Flag:
                    sum += child.GetBool() ? 1 : 0;
                    break;
                case FieldKind::Real:
                    sum += static_cast<int64_t>(child.GetDouble());
                    break;
                case FieldKind::Whole:
                    sum += child.GetInt();
                    break;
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
    RapidPool pool;
    for (auto _ : state)
    {
        for (const std::string& m : messages)
        {
            RapidDocument& document = pool.Fresh();
            document.Parse(m.data(), m.size());
            benchmark::DoNotOptimize(&document);
        }
    }
    Finish(state, messages);
}

// RapidJSON's reads never convert, so this stands for both read forms.
void RapidParseRead(benchmark::State& state)
{
    const auto& messages = Messages(static_cast<int>(state.range(0)));
    RapidPool pool;
    for (auto _ : state)
    {
        for (const std::string& m : messages)
        {
            RapidDocument& document = pool.Fresh();
            document.Parse(m.data(), m.size());
            benchmark::DoNotOptimize(ReadRapid(document));
        }
    }
    Finish(state, messages);
}

void RapidWrite(benchmark::State& state)
{
    const auto& messages = Messages(static_cast<int>(state.range(0)));
    std::vector<rapidjson::Document> documents(messages.size());
    for (size_t i = 0; i < messages.size(); ++i)
    {
        documents[i].Parse(messages[i].data(), messages[i].size());
    }
    rapidjson::StringBuffer buffer;
    for (auto _ : state)
    {
        for (const auto& document : documents)
        {
            buffer.Clear();
            rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
            document.Accept(writer);
            std::string text(buffer.GetString(), buffer.GetSize());
            benchmark::DoNotOptimize(text.data());
        }
    }
    Finish(state, messages);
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
            if (child.is_object() || child.is_array())
            {
                sum += ReadNlohmann(child);
                continue;
            }
            switch (KindOf(it.key(), child.is_string()))
            {
                case FieldKind::Text:
                    sum += static_cast<int64_t>(child.get_ref<const std::string&>().size());
                    break;
                case FieldKind::Flag:
                    sum += child.get<bool>() ? 1 : 0;
                    break;
                case FieldKind::Real:
                    sum += static_cast<int64_t>(child.get<double>());
                    break;
                case FieldKind::Whole:
                    sum += child.get<int32_t>();
                    break;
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
    Finish(state, messages);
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
    Finish(state, messages);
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
    Finish(state, messages);
}

// Same results from every reader, so the comparison reads the same data.
void CheckReadersAgree(benchmark::State& state)
{
    for (auto _ : state)
    {
        for (int workload = Login; workload <= Mix; ++workload)
        {
            for (const std::string& m : Messages(workload))
            {
                auto simple = SimpleJson::JSON::Parse(m);
                rapidjson::Document rapid;
                rapid.Parse(m.data(), m.size());
                const auto nlohmannDocument = nlohmann::ordered_json::parse(m);
                const int64_t records = ReadRecords(*simple);
                const int64_t converting = ReadSimple(*simple);
                const int64_t again = ReadRecords(*simple);
                const int64_t b = ReadRapid(rapid);
                const int64_t c = ReadNlohmann(nlohmannDocument);
                if (rapid.HasParseError() || records != b || converting != b || again != b || b != c)
                {
                    state.SkipWithError("readers disagree");
                    return;
                }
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
NORVEKS_JSON_BENCH(SimpleParseRecordReads);
NORVEKS_JSON_BENCH(RapidParseRead);
NORVEKS_JSON_BENCH(NlohmannParseRead);
NORVEKS_JSON_BENCH(SimpleWrite);
NORVEKS_JSON_BENCH(RapidWrite);
NORVEKS_JSON_BENCH(NlohmannWrite);
