/*
 * Checks how IoCSetup picks and builds a class for a requested type. Three sources compete: a
 * replacement registered under the Rerarodor prefix, a registration in the default container, and
 * the requested class itself. The small types below each set up one combination of these, and
 * their Who text reveals which class was built. The macros enter them in the class registry
 * together with their constructors, and the fixture adds the container registrations. Later tests
 * cover argument matching, failures, named registrations and the forming of keys.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "app/ClassInfo.h"
#include "app/Container.h"
#include "app/IoCSetup.h"
#include "ui/AllianceListBox.h"
#include "ui/IAllianceListBox.h"

namespace IocTest
{
// Common base of the test types; Who identifies the class that was really created, whatever type
// was asked for.
struct Named
{
    virtual ~Named() = default;
    virtual std::string Who() const = 0;
};

// Has a replacement but no unnamed container registration.
struct IHelper : Named
{
};
// Has neither a replacement nor a registration, so resolving it gives null.
struct IOrphan : Named
{
};
// Known to the container only.
struct IRegistered : Named
{
};
// Has both a replacement and a container registration, which shows which of the two is preferred.
struct IShadowed : Named
{
};

// Argument type for WithArgs; the virtual destructor makes it polymorphic, so its real type can be
// examined at run time.
struct Payload
{
    virtual ~Payload() = default;
};
struct DerivedPayload : Payload
{
};
// Not derived from Payload, so a constructor that wants a Payload must refuse it.
struct Unrelated
{
};

struct Plain : Named
{
    std::string Who() const override { return "plain"; }
};
struct Stray : Named
{
    std::string Who() const override { return "stray"; }
};
// Stays abstract because Who is not overridden, so an object can only come from a class registered
// for it.
struct AbstractBase : Named
{
};
struct ForRegistered : IRegistered
{
    std::string Who() const override { return "registered"; }
};
struct ForAbstract : AbstractBase
{
    std::string Who() const override { return "for-abstract"; }
};
// Its text would appear if the container were asked before the replacement.
struct ForShadowed : IShadowed
{
    std::string Who() const override { return "container"; }
};

// Constructors tried in declared order: (payload, count = 7), (text).
struct WithArgs : Named
{
    WithArgs(std::shared_ptr<Payload> payload, int32_t count) : payload(std::move(payload)), count(count) {}
    explicit WithArgs(std::string text) : text(std::move(text)) {}
    std::string Who() const override { return "with-args"; }

    std::shared_ptr<Payload> payload;
    int32_t count = -1;
    std::string text = "<none>";
};

struct HelperA : IHelper
{
    std::string Who() const override { return "helper-a"; }
};
struct HelperB : IHelper
{
    std::string Who() const override { return "helper-b"; }
};

// Despite its name it can be built without arguments; what it lacks is a replacement.
struct NoDefault : Named
{
    NoDefault() = default;
    std::string Who() const override { return "no-default"; }
};

struct Numbers : Named
{
    explicit Numbers(int32_t value) : value(value) {}
    std::string Who() const override { return "numbers"; }
    int32_t value;
};

// Accepts a number, which its replacement does not; the pair shows that a replacement is binding
// once chosen.
struct Stubborn : Named
{
    explicit Stubborn(int32_t) {}
    std::string Who() const override { return "stubborn"; }
};
}  // namespace IocTest

namespace Rerarodor::IocTest
{
// Found for IHelper because the interface key drops the leading I: IocTest.IHelper becomes
// IocTest.Helper, looked up under Rerarodor.
struct Helper : ::IocTest::IHelper
{
    std::string Who() const override { return "rerarodor-helper"; }
};
// Derives from the class it replaces, which is the condition for being used in its place.
struct Plain : ::IocTest::Plain
{
    std::string Who() const override { return "rerarodor-plain"; }
};
// Same key as the general Stray, but not derived from it.
struct Stray : ::IocTest::Named
{
    std::string Who() const override { return "rerarodor-stray"; }
};
// Replacement of Stubborn whose only constructor wants a text.
struct Stubborn : ::IocTest::Stubborn
{
    // The base has no parameterless constructor, so it is handed a number that it ignores.
    explicit Stubborn(std::string) : ::IocTest::Stubborn(0) {}
    std::string Who() const override { return "rerarodor-stubborn"; }
};
// Interface replacement for IShadowed: Resolve uses it, ResolveType never does.
struct Shadowed : ::IocTest::IShadowed
{
    std::string Who() const override { return "rerarodor-shadowed"; }
};
// Shares its key with Collide2 through the explicit names given at registration, not through its
// own name.
struct Collide1 : ::IocTest::Named
{
    std::string Who() const override { return "first"; }
};
struct Collide2 : ::IocTest::Named
{
    std::string Who() const override { return "second"; }
};
}  // namespace Rerarodor::IocTest

IOC_INTERFACE(IocTest::IHelper);
IOC_INTERFACE(IocTest::IOrphan);
IOC_INTERFACE(IocTest::IRegistered);
IOC_INTERFACE(IocTest::IShadowed);
// The constructors listed here are the only ones resolution can use, and they are tried in the
// order given.
IOC_CLASS(IocTest::Plain, IoC::Ctor<>());
IOC_CLASS(IocTest::Stray, IoC::Ctor<>());
// No constructor is listed, as an abstract class cannot be created.
IOC_CLASS(IocTest::AbstractBase);
IOC_CLASS(IocTest::ForRegistered, IoC::Ctor<>());
IOC_CLASS(IocTest::ForAbstract, IoC::Ctor<>());
IOC_CLASS(IocTest::ForShadowed, IoC::Ctor<>());
// The default belongs to the trailing parameter: a payload alone gives a count of 7, while the
// payload itself stays required.
IOC_CLASS(IocTest::WithArgs, IoC::Ctor<std::shared_ptr<IocTest::Payload>, int32_t>().Defaults(7),
          IoC::Ctor<std::string>());
IOC_CLASS(IocTest::NoDefault, IoC::Ctor<>());
IOC_CLASS(IocTest::HelperA, IoC::Ctor<>());
IOC_CLASS(IocTest::HelperB, IoC::Ctor<>());
IOC_CLASS(IocTest::Numbers, IoC::Ctor<int32_t>());
IOC_CLASS(IocTest::Stubborn, IoC::Ctor<int32_t>());
IOC_CLASS(Rerarodor::IocTest::Helper, IoC::Ctor<>());
IOC_CLASS(Rerarodor::IocTest::Plain, IoC::Ctor<>());
IOC_CLASS(Rerarodor::IocTest::Stray, IoC::Ctor<>());
IOC_CLASS(Rerarodor::IocTest::Stubborn, IoC::Ctor<std::string>());
IOC_CLASS(Rerarodor::IocTest::Shadowed, IoC::Ctor<>());
// Two replacements under one key: the later registration wins.
IOC_CLASS_NAMED(Rerarodor::IocTest::Collide1, "Rerarodor.IocTest.Collide", IoC::Ctor<>());
IOC_CLASS_NAMED(Rerarodor::IocTest::Collide2, "Rerarodor.IocTest.Collide", IoC::Ctor<>());

namespace
{
using IocTest::Named;
using SimpleIoC::Container;

struct IoCSetupTest : testing::Test
{
    void SetUp() override
    {
        // These three go into the shared default container without a name, which is where unnamed
        // resolution looks.
        Container::Default().Register<IocTest::IRegistered, IocTest::ForRegistered>();
        Container::Default().Register<IocTest::AbstractBase, IocTest::ForAbstract>();
        Container::Default().Register<IocTest::IShadowed, IocTest::ForShadowed>();
    }

    // Turns a null result into the text "null", so failed and successful resolutions fit the same
    // table.
    template <class T>
    static std::string Resolved(const SimpleIoC::Arguments& args = {})
    {
        auto object = IoCSetup::Resolve<T>(args);
        return object ? object->Who() : "null";
    }
};

TEST_F(IoCSetupTest, ResolutionOrderByRequestedTypeAndRegistrations)
{
    struct Case
    {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        std::string (*resolve)();
        const char* expected;
    };
    // For an interface the replacement comes first, then the container, then null. For a class the
    // replacement counts only if it derives from the base asked for, which is the class itself
    // unless a second type is given. That is why Stray keeps its general class alone but yields
    // the replacement when asked for as Named.
    const Case cases[] = {
        {"interface with a replacement", [] { return Resolved<IocTest::IHelper>(); }, "rerarodor-helper"},
        {"interface with neither", [] { return Resolved<IocTest::IOrphan>(); }, "null"},
        {"interface with a registration only", [] { return Resolved<IocTest::IRegistered>(); }, "registered"},
        {"interface with both: the replacement first", [] { return Resolved<IocTest::IShadowed>(); },
         "rerarodor-shadowed"},
        {"class with a derived replacement", [] { return Resolved<IocTest::Plain>(); }, "rerarodor-plain"},
        {"replacement not derived from the class", [] { return Resolved<IocTest::Stray>(); }, "stray"},
        {"the same replacement when the base asked for is one it derives from",
         [] { return IoCSetup::Resolve<IocTest::Stray, Named>()->Who(); }, "rerarodor-stray"},
        {"abstract class: the container's class", [] { return Resolved<IocTest::AbstractBase>(); },
         "for-abstract"},
        {"class without replacement", [] { return Resolved<IocTest::NoDefault>(); }, "no-default"},
        {"colliding keys: the later class",
         [] { return IoCSetup::ResolveByName<Named, Named>("IocTest.Collide", {})->Who(); }, "second"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.resolve(), c.expected) << c.what;
}

TEST_F(IoCSetupTest, ResolveTypeFollowsTheSameRulesButSkipsReplacementsOfInterfaces)
{
    // Gives a missing type a readable name, so null answers can be compared like the others.
    auto name = [](const SimpleIoC::ClassInfo* type)
    {
        return type ? type->FullName() : std::string("null");
    };
    EXPECT_EQ(name(IoCSetup::ResolveType<IocTest::Plain>()), "Rerarodor.IocTest.Plain");
    // The replacement exists but does not derive from Stray, so the general class is the answer.
    EXPECT_EQ(name(IoCSetup::ResolveType<IocTest::Stray>()), "IocTest.Stray");
    EXPECT_EQ(name(IoCSetup::ResolveType<IocTest::NoDefault>()), "IocTest.NoDefault");
    EXPECT_EQ(name(IoCSetup::ResolveType<IocTest::AbstractBase>()), "IocTest.ForAbstract");
    // Interfaces: the container's answer, null included, never the replacement.
    EXPECT_EQ(name(IoCSetup::ResolveType<IocTest::IHelper>()), "null");
    // Resolve would create the Rerarodor class for this same interface; here the container's class
    // is reported.
    EXPECT_EQ(name(IoCSetup::ResolveType<IocTest::IShadowed>()), "IocTest.ForShadowed");
}

TEST_F(IoCSetupTest, ConstructorAcceptanceOfArguments)
{
    // Passed as a derived type, so each accepted row also shows the conversion to a Payload
    // pointer.
    auto payload = std::make_shared<IocTest::DerivedPayload>();
    struct Case
    {
        const char* what;
        SimpleIoC::Arguments args;
        const char* text;  // "<none>" when the first constructor was taken
        int32_t count;
        // When false, null is expected and the text and count of that row are not looked at.
        bool created;
    };
    // A constructor is taken only if every argument converts and the missing ones have defaults.
    // For example, 2.5 becomes 2 and true becomes 1, but 1 << 40 does not fit 32 bits and is
    // refused, not cut off. The single text fails as a payload, so the second constructor gets it
    // and count keeps its -1.
    const Case cases[] = {
        {"derived object and a number", {payload, 3}, "<none>", 3, true},
        {"trailing parameter takes its default", {payload}, "<none>", 7, true},
        {"null for a class pointer", {nullptr, 4}, "<none>", 4, true},
        {"a 64-bit number in range", {payload, int64_t{9}}, "<none>", 9, true},
        {"a floating value rounds to even", {payload, 2.5}, "<none>", 2, true},
        {"a flag converts to a number", {payload, true}, "<none>", 1, true},
        {"a text skips to the next constructor", {"word"}, "word", -1, true},
        {"no arguments: the first parameter is required", {}, "", 0, false},
        {"an unrelated object", {std::make_shared<IocTest::Unrelated>(), 1}, "", 0, false},
        {"a number out of range", {payload, int64_t{1} << 40}, "", 0, false},
        {"null for a value parameter", {payload, nullptr}, "", 0, false},
        {"more arguments than parameters", {payload, 1, 2}, "", 0, false},
    };
    for (const Case& c : cases)
    {
        auto object = IoCSetup::Resolve<IocTest::WithArgs>(c.args);
        // Stops the test on a mismatch, since the object is dereferenced below.
        ASSERT_EQ(object != nullptr, c.created) << c.what;
        if (!object)
            continue;
        EXPECT_EQ(object->text, c.text) << c.what;
        EXPECT_EQ(object->count, c.count) << c.what;
    }
    auto taken = IoCSetup::Resolve<IocTest::WithArgs>({payload, 1});
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->payload, payload) << "the argument itself is passed";
}

// Passing nullptr in place of a list means a list holding one null, not an empty list. WithArgs
// therefore gets a null payload and fills count with its default of 7.
TEST_F(IoCSetupTest, NullArgumentListIsOneNullArgument)
{
    // A parameterless constructor refuses one null argument; a class-pointer parameter takes it.
    EXPECT_EQ(IoCSetup::Resolve<IocTest::NoDefault>(nullptr), nullptr);
    auto object = IoCSetup::Resolve<IocTest::WithArgs>(nullptr);
    ASSERT_TRUE(object);
    EXPECT_EQ(object->payload, nullptr);
    EXPECT_EQ(object->count, 7);
}

TEST_F(IoCSetupTest, ReplacementWithoutFittingConstructorIsAHardError)
{
    try
    {
        // The number fits the general constructor but not the text constructor of the replacement.
        // The replacement is settled before arguments are matched, so this throws, whereas a class
        // without a replacement gives null when nothing fits.
        IoCSetup::Resolve<IocTest::Stubborn>({5});
        FAIL() << "expected an error";
    }
    catch (const std::logic_error& error)
    {
        EXPECT_STREQ(error.what(), "Type Rerarodor.IocTest.Stubborn doesn't have appropriate constructor");
    }
    // The general class is not tried instead.
    auto type = IoCSetup::ResolveType<IocTest::Stubborn>();
    EXPECT_THROW(IoCSetup::ResolveByType<Named>(SimpleIoC::ClassRegistry::Find<IocTest::Stubborn>(), {5}),
                 std::logic_error);
    // Finding the type involves no arguments, so it still names the replacement that could not be
    // built.
    ASSERT_TRUE(type);
    EXPECT_EQ(type->FullName(), "Rerarodor.IocTest.Stubborn");
}

TEST_F(IoCSetupTest, ResolveByTypeNeverAsksTheContainer)
{
    const auto* abstractBase = SimpleIoC::ClassRegistry::Find<IocTest::AbstractBase>();
    // The fixture registered ForAbstract for this class, yet the answer is null: the container is
    // left out on this path.
    EXPECT_EQ(IoCSetup::ResolveByType<Named>(abstractBase), nullptr);
    auto plain = IoCSetup::ResolveByType<Named>(SimpleIoC::ClassRegistry::Find<IocTest::Plain>());
    ASSERT_TRUE(plain);
    // Replacements still apply when starting from a class description.
    EXPECT_EQ(plain->Who(), "rerarodor-plain");
    // An object that is not a T gives null.
    EXPECT_EQ(IoCSetup::ResolveByType<IocTest::Payload>(SimpleIoC::ClassRegistry::Find<IocTest::Plain>()),
              nullptr);
    EXPECT_EQ(IoCSetup::ResolveByType<Named>(nullptr), nullptr);
}

TEST_F(IoCSetupTest, ConstructorsAreTriedInDeclaredOrder)
{
    // Null is accepted as the payload and 1 as the count, so the first constructor is used and
    // text keeps its initial value.
    auto byNumber = IoCSetup::Resolve<IocTest::WithArgs>({nullptr, 1});
    ASSERT_TRUE(byNumber);
    EXPECT_EQ(byNumber->text, "<none>");
    // The largest unsigned 64-bit number does not fit the 32-bit parameter; the result is null and
    // not an object holding a wrapped -1.
    auto numbers = IoCSetup::Resolve<IocTest::Numbers>({uint64_t{UINT64_MAX}});
    EXPECT_EQ(numbers, nullptr);
}

TEST_F(IoCSetupTest, DuplicateContainerRegistrationFails)
{
    // A registration is keyed by type and name together, written as "IocTest.IHelper|a" in the
    // error below.
    Container::Default().Register<IocTest::IHelper, IocTest::HelperA>("a");
    try
    {
        Container::Default().Register<IocTest::IHelper, IocTest::HelperB>("a");
        FAIL() << "expected an error";
    }
    catch (const std::invalid_argument& error)
    {
        EXPECT_STREQ(error.what(), "Type already registered: IocTest.IHelper|a");
    }
    // Another name is another key; the first registration stays.
    Container::Default().Register<IocTest::IHelper, IocTest::HelperB>("b");
    // The failed second attempt must not have replaced the class stored under "a".
    EXPECT_EQ(Container::Default().ResolveWithName<IocTest::IHelper>("a")->Who(), "helper-a");
    EXPECT_EQ(Container::Default().ResolveWithName<IocTest::IHelper>("b")->Who(), "helper-b");
    // Named registrations do not answer an unnamed request, so the container has nothing here.
    EXPECT_EQ(Container::Default().Resolve<IocTest::IHelper>(), nullptr);
}

TEST_F(IoCSetupTest, SetupRegistersTheAllianceListBoxOnce)
{
    IoCSetup::Setup();
    // Registering the same key twice is an error, so the second call must leave the registration
    // alone for this test to get past it.
    IoCSetup::Setup();
    auto listBox = IoCSetup::Resolve<IAllianceListBox>();
    ASSERT_TRUE(listBox);
    // The cast confirms the concrete class behind the interface pointer.
    EXPECT_NE(dynamic_cast<AllianceListBox*>(listBox.get()), nullptr);
    EXPECT_EQ(IoCSetup::ResolveType<IAllianceListBox>()->FullName(), "AllianceListBox");
}

// The flag says whether the name belongs to an interface. Only the part after the last dot loses
// its first letter, so a prefix such as Bank_v2 stays whole.
TEST(IoCKeys, InterfaceKeyDropsTheLeadingLetterOfTheLastSegment)
{
    EXPECT_EQ(IoCSetup::KeyOf("IColorsHelper", true), "ColorsHelper");
    EXPECT_EQ(IoCSetup::KeyOf("Bank_v2.IBankOfferHelper", true), "Bank_v2.BankOfferHelper");
    EXPECT_EQ(IoCSetup::KeyOf("Bank_v2.IBankOfferHelper", false), "Bank_v2.IBankOfferHelper");
    // The leading :: is dropped and the others become dots, which gives the form used in registry
    // keys.
    EXPECT_EQ(SimpleIoC::Detail::DottedName("::Rerarodor::Social::SocialPanel"),
              "Rerarodor.Social.SocialPanel");
}
}  // namespace
