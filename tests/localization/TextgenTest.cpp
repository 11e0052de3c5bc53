#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "localization/TextRegistry.h"
#include "localization/texts/FixtureLanguage.h"
#include "localization/texts/Language.h"
#include "localization/texts/XAlpha.h"
#include "localization/texts/XGamma.h"
#include "net/JSON.h"

namespace
{
const std::string Fixtures = std::string(NORVEKS_FIXTURES) + "/textgen/";

struct Outcome
{
    int status;
    std::string output;
};

// The generator in check mode on the fixture root and the given data files.
Outcome Check(const std::vector<std::string>& data, const std::string& root = "root.txt")
{
    std::string command =
        std::string(NORVEKS_PYTHON) + " " + NORVEKS_TEXTGEN + " --check --root " + Fixtures + root;
    for (const auto& file : data)
        command += " " + Fixtures + file;
    command += " 2>&1";
    Outcome outcome{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return outcome;
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe))
        outcome.output += buffer.data();
    outcome.status = pclose(pipe);
    return outcome;
}

TEST(Textgen, TakesTheFixtureWithRunsAndACyrillicName)
{
    const Outcome outcome = Check({"groups.txt"});
    EXPECT_EQ(outcome.status, 0) << outcome.output;
    EXPECT_EQ(outcome.output, "");
}

TEST(Textgen, RefusesBadData)
{
    struct Case
    {
        std::vector<std::string> data;
        std::string root;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"reversed-run.txt"}, "root.txt", "reversed key run 'id12-id10' in list 'Names'"},
        {{"repeated-in-list.txt"}, "root.txt", "repeated key 'id10': twice in list 'Names'"},
        {{"repeated-across.txt"}, "root.txt", "repeated key 'id1': also read by XAlpha.Close"},
        {{"group-count.txt"}, "root.txt", "group 'XAlpha' states 2 texts, has 1"},
        {{"list-count.txt"}, "root.txt", "list 'Names' states 4 elements, its keys give 3"},
        {{"duplicate-name.txt"}, "root.txt", "duplicate name 'Close' in group 'XAlpha'"},
        {{"groups.txt", "duplicate-group.txt"}, "root.txt", "duplicate group name 'XBeta'"},
        {{"not-in-root.txt"}, "root.txt", "group 'XDelta' has no field 'Delta' in the root"},
        {{"bad-names.txt"}, "root.txt", "text 'default' is reserved"},
        {{"bad-names.txt"}, "root.txt", "text 'Two__Parts' holds a double underscore"},
        {{"bad-names.txt"}, "root.txt", "text '_Hidden' is not a name the generated code can use"},
        {{"bad-key.txt"}, "root.txt", "'id01' is not a key"},
        {{}, "duplicate-field.txt", "duplicate field name 'Alpha'"},
    };
    for (const Case& c : cases)
    {
        const Outcome outcome = Check(c.data, c.root);
        EXPECT_NE(outcome.status, 0) << c.message;
        EXPECT_NE(outcome.output.find(c.message), std::string::npos)
            << "wanted: " << c.message << "\ngot: " << outcome.output;
    }
}

// Every name of a registry resolves to an accessor of that name; the names are in the order the
// lookups search them.
void ExpectEveryNameResolves(const TextRoot& root, size_t fields)
{
    ASSERT_EQ(root.Fields.size(), fields);
    std::string previous;
    for (const TextGroupField& field : root.Fields)
    {
        EXPECT_LT(previous, std::string(field.Name));
        previous = field.Name;
        ASSERT_NE(field.Current(), nullptr) << field.Name;
        EXPECT_EQ(TextRegistry::FindField(root.Fields, field.Name), &field);
        EXPECT_EQ(field.Class->Name, "X" + std::string(field.Name));
        std::string previousAccessor;
        for (const TextAccessor& accessor : field.Class->Accessors)
        {
            EXPECT_LT(previousAccessor, std::string(accessor.Name));
            previousAccessor = accessor.Name;
            const TextGroup* object = nullptr;
            const TextAccessor* found = nullptr;
            ASSERT_TRUE(TextRegistry::Resolve(root.Fields, field.Name, accessor.Name, object, found))
                << field.Name << "." << accessor.Name;
            EXPECT_EQ(found, &accessor);
            if (accessor.Kind == TextKind::List)
            {
                EXPECT_EQ(accessor.List(*object).Count(), accessor.Count)
                    << field.Name << "." << accessor.Name;
            }
        }
    }
}

TEST(Textgen, EveryNameOfTheLanguageRootResolves)
{
    ExpectEveryNameResolves(Language::Root(), 166);
}

TEST(Textgen, TheFixtureRootCompilesAndResolvesItsCyrillicName)
{
    FixtureLanguage::initialize(R"({"id1": "Close", "id3": "Power", "id12": "c", "id10": "a", "id30": "x"})");
    ExpectEveryNameResolves(FixtureLanguage::Root(), 4);

    EXPECT_EQ(FixtureLanguage::Alpha->PowerСonsumptionHero(), "Power");
    const TextGroup* object = nullptr;
    const TextAccessor* found = nullptr;
    ASSERT_TRUE(TextRegistry::Resolve(FixtureLanguage::GroupFields(), "Alpha", "PowerСonsumptionHero", object,
                                      found));
    EXPECT_EQ(found->Text(FixtureLanguage::listId), "Power");
    // The same name with a Latin C is another name.
    EXPECT_FALSE(TextRegistry::Resolve(FixtureLanguage::GroupFields(), "Alpha", "PowerConsumptionHero",
                                       object, found));

    // A run followed by a lower key keeps the order of the data.
    const TextList names = FixtureLanguage::Alpha->Names();
    ASSERT_EQ(names.Count(), 4);
    EXPECT_EQ(names[0], "c");
    EXPECT_EQ(names[1], std::nullopt);
    EXPECT_EQ(names[3], "a");

    // A field whose group has no data yet holds an object without accessors.
    ASSERT_NE(FixtureLanguage::Gamma, nullptr);
    const TextGroupField* gamma = TextRegistry::FindField(FixtureLanguage::GroupFields(), "Gamma");
    ASSERT_NE(gamma, nullptr);
    EXPECT_TRUE(gamma->Class->Accessors.empty());
}
}  // namespace
