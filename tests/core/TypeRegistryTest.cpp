// The type registry: look-ups by full and short name, "is a" through
// registered bases, creation with pointer adjustment, import permissions,
// the activator importer's walk and the loaded-type cache.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/json/IJsonSerializer.h"
#include "core/base/VuLogger.h"
#include "core/reflection/ObsoleteInSdkVersionAttribute.h"
#include "core/reflection/TypeRegistry.h"
#include "core/reflection/VuInstanceImporter.h"
#include "core/reflection/VuReflectionTools.h"
#include "tests/support/LogRecorder.h"

using namespace Hexling::Core;

namespace registry {

// The virtual destructor lets instances created by the registry be deleted through this interface,
// and makes dynamic_cast on them possible.
struct IService {
    virtual ~IService() = default;
    virtual std::string Name() const = 0;
};
// It has a virtual function and data of its own, so it takes up real space at the front of
// Created. A pointer to Created used as an IService without adjustment would go through the wrong
// virtual table.
struct Padding {
    virtual ~Padding() = default;
    long pad[3] = {1, 2, 3};
};
// Padding first, so the IService part does not sit at the object's start.
struct Created : Padding, IService {
    std::string Name() const override { return "created"; }
};
struct FoundOnly : IService {
    std::string Name() const override { return "found"; }
};
struct NoPermission : IService {
    std::string Name() const override { return "none"; }
};
// Name stays pure virtual, so the type cannot be instantiated although its registration permits
// creation.
struct AbstractService : IService {};
struct DerivedCreated : Created {
    std::string Name() const override { return "derived"; }
    int Twice(int x) { return 2 * x; }
    static int Square(int x) { return x * x; }
};
struct Other : IService {
    std::string Name() const override { return "other"; }
};
struct Blacklisted : IService {
    std::string Name() const override { return "blacklisted"; }
};

// The order of these registrations matters: the activator test expects instances in this order,
// and a look-up by short name prefers the later of two types.
ZEPH_REGISTER_TYPE(IService, "Zeph.Registry.IService");
ZEPH_REGISTER_TYPE(Padding, "Zeph.Registry.Padding");
// The base list is what "is a" tests and pointer adjustment work from. The permission is a
// whitelist: Zeph.SystemA may create instances and nobody else may.
ZEPH_REGISTER_TYPE(Created, "Zeph.Registry.Created", Bases<Padding, IService>{},
                   ImportPermissionsAttribute(ImportFlags::CreateInstances, {"Zeph.SystemA"}));
ZEPH_REGISTER_TYPE(FoundOnly, "Zeph.Registry.FoundOnly", Bases<IService>{},
                   ImportPermissionsAttribute(ImportFlags::FindInstances, {"Zeph.SystemA"}));
// Registered with a base but no permission, so no system may import it.
ZEPH_REGISTER_TYPE(NoPermission, "Zeph.Registry.NoPermission", Bases<IService>{});
ZEPH_REGISTER_TYPE(AbstractService, "Zeph.Registry.AbstractService", Bases<IService>{},
                   ImportPermissionsAttribute(ImportFlags::CreateInstances, {"Zeph.SystemA"}));
// Names only its direct base and reaches Padding and IService through Created. It has no
// permission of its own, so the one on Created applies.
ZEPH_REGISTER_TYPE(DerivedCreated, "Zeph.Registry.DerivedCreated", Bases<Created>{},
                   Method("Twice", &DerivedCreated::Twice), StaticMethod("Square", &DerivedCreated::Square));
// The registered name ends in Created although the type is Other, which sets up the clash of short
// names. It is also the only type placed in OtherLib, and the filtered scan counts on that.
ZEPH_REGISTER_TYPE(Other, "Zeph.Other.Created", Bases<IService>{}, Assembly{"OtherLib"});
// BlacklistType reverses the list: Zeph.SystemA is the one system refused.
ZEPH_REGISTER_TYPE(Blacklisted, "Zeph.Registry.Blacklisted", Bases<IService>{},
                   ImportPermissionsAttribute(ImportFlags::CreateInstances | ImportFlags::BlacklistType, {"Zeph.SystemA"}));

// Two overloads of Describe differ in parameter count and in how derived their first parameter is,
// so the look-ups must choose by types as well as by name. Exact is an instance method for the
// cases where that matters.
struct Lookups {
    static std::string Describe(const DerivedCreated& card) { return card.Name(); }
    static std::string Describe(const Created& card, int times) { return std::to_string(times) + card.Name(); }
    static std::string Empty() { return "empty"; }
    std::string Exact(int value) { return std::to_string(value); }
};
// The casts choose one overload each; the bare name Describe would be ambiguous as a function
// pointer.
ZEPH_REGISTER_TYPE(Lookups, "Zeph.Registry.Lookups",
                   StaticMethod("Describe", static_cast<std::string (*)(const DerivedCreated&)>(&Lookups::Describe)),
                   StaticMethod("Describe", static_cast<std::string (*)(const Created&, int)>(&Lookups::Describe)),
                   StaticMethod("Empty", &Lookups::Empty), Method("Exact", &Lookups::Exact));

struct MarkedSdkType {
    int Old() { return 0; }
    int Current() { return 1; }
};
struct MarkedGameType {};
// The type carries two marks and each method one, attached by method name. Judged by the version
// cases at the end, 2.5.0 and 2.3.0 have been reached while 2.6.0 and 2.7.0 have not, so the type
// and Old each give one entry and Current none.
ZEPH_REGISTER_TYPE(MarkedSdkType, "Hexling.Core.Tests.MarkedSdkType", ObsoleteInSdkVersionAttribute("2.5.0"),
                   ObsoleteInSdkVersionAttribute("2.6.0"), Method("Old", &MarkedSdkType::Old), Method("Current", &MarkedSdkType::Current),
                   ObsoleteMethod{"Old", ObsoleteInSdkVersionAttribute("2.3.0")}, ObsoleteMethod{"Current", ObsoleteInSdkVersionAttribute("2.7.0")});
// Its version has been reached, but the type lies outside the Hexling namespace, so it must not be
// listed among the SDK's obsolete members.
ZEPH_REGISTER_TYPE(MarkedGameType, "Zeph.Registry.MarkedGameType", ObsoleteInSdkVersionAttribute("2.3.0"));

} // namespace registry

namespace {

using namespace registry;

TEST(TypeRegistry, LooksTypesUpByFullNameShortNameAndType) {
    const TypeInfo* created = VuReflectionTools::GetTypeByName("Zeph.Registry.Created");
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->shortName(), "Created");
    // Each type has a single record, so identity can be tested by comparing pointers.
    EXPECT_EQ(created, TypeOf<Created>());
    EXPECT_EQ(VuReflectionTools::GetTypeByName("zeph.registry.created"), nullptr);
    EXPECT_EQ(VuReflectionTools::GetTypeByName("zeph.registry.created", true), created);
    EXPECT_EQ(VuReflectionTools::GetTypeByName("Zeph", "Zeph.Registry.Created", false), created);
    // The first argument restricts the search to one assembly; a type known elsewhere is not
    // found.
    EXPECT_EQ(VuReflectionTools::GetTypeByName("OtherLib", "Zeph.Registry.Created", false), nullptr);
    EXPECT_EQ(VuReflectionTools::GetTypeByName("Nope.Missing"), nullptr);
    // Two types share the short name: the later registration wins.
    EXPECT_EQ(VuReflectionTools::GetFirstTypeWithName("Created"), TypeOf<Other>());
    EXPECT_EQ(VuReflectionTools::GetFirstTypeWithName("Missing"), nullptr);
    // Registering a type again keeps the first record.
    EXPECT_EQ(&RegisterType<Created>("Zeph.Renamed"), created);
    EXPECT_EQ(created->fullName(), "Zeph.Registry.Created");
}

TEST(TypeRegistry, TheSerializerIsRegisteredUnderItsName) {
    const TypeInfo* type = VuReflectionTools::GetTypeByName("Hexling.Unity.VuUnityJsonSerializer");
    ASSERT_NE(type, nullptr);
    EXPECT_TRUE(type->IsA<IJsonSerializer>());
    // Creation goes through the interface alone, so a serializer can be chosen by its registered
    // name.
    auto serializer = type->Create<IJsonSerializer>();
    ASSERT_NE(serializer, nullptr);
    EXPECT_EQ(serializer->Serialize(1.0), "1.0");
}

TEST(TypeRegistry, IsATestsFollowRegisteredBasesTransitively) {
    const TypeInfo& derived = *TypeOf<DerivedCreated>();
    EXPECT_TRUE(derived.IsA<DerivedCreated>());
    EXPECT_TRUE(derived.IsA<Created>());
    EXPECT_TRUE(derived.IsA<IService>());
    // Padding is not in DerivedCreated's own base list; the answer comes from following Created's.
    EXPECT_TRUE(derived.IsA<Padding>());
    EXPECT_FALSE(derived.IsA<FoundOnly>());
    EXPECT_FALSE(TypeOf<IService>()->IsA<Created>());
    EXPECT_TRUE(TypeOf<IService>()->isAbstract());
    // An abstract type can be looked up and serve as a base, but has nothing to construct.
    EXPECT_FALSE(TypeOf<IService>()->canCreate());
}

TEST(TypeRegistry, CreatedInstancesAreAdjustedToTheRequestedBase) {
    auto service = TypeOf<DerivedCreated>()->Create<IService>();
    ASSERT_NE(service, nullptr);
    // Calling through the pointer shows the adjustment worked: IService lies behind Padding, so an
    // unadjusted address would not reach Name.
    EXPECT_EQ(service->Name(), "derived");
    EXPECT_NE(dynamic_cast<DerivedCreated*>(service.get()), nullptr);
    auto unique = TypeOf<Created>()->CreateUnique<IService>();
    ASSERT_NE(unique, nullptr);
    EXPECT_EQ(unique->Name(), "created");
    // An unrelated target type gives null, as does creating an abstract type below; neither
    // throws.
    EXPECT_EQ(TypeOf<Created>()->Create<FoundOnly>(), nullptr);
    EXPECT_EQ(TypeOf<AbstractService>()->CreateInstance(), nullptr);
}

TEST(ImportPermissions, WhitelistAndBlacklistDecideWhoMayImportAndHow) {
    const TypeInfo& created = *TypeOf<Created>();
    EXPECT_TRUE(ImportPermissionsAttribute::CanSystemImportClass("Zeph.SystemA", created, ImportFlags::CreateInstances));
    EXPECT_FALSE(ImportPermissionsAttribute::CanSystemImportClass("Zeph.SystemB", created, ImportFlags::CreateInstances));
    // The system is on the list, but the way of importing must be permitted as well, and Created
    // allows only creation.
    EXPECT_FALSE(ImportPermissionsAttribute::CanSystemImportClass("Zeph.SystemA", created, ImportFlags::FindInstances));
    const TypeInfo& blacklisted = *TypeOf<Blacklisted>();
    EXPECT_FALSE(ImportPermissionsAttribute::CanSystemImportClass("Zeph.SystemA", blacklisted, ImportFlags::CreateInstances));
    // With a blacklist, a system that is not named is admitted.
    EXPECT_TRUE(ImportPermissionsAttribute::CanSystemImportClass("Zeph.SystemB", blacklisted, ImportFlags::CreateInstances));
    EXPECT_FALSE(ImportPermissionsAttribute::CanSystemImportClass("Zeph.SystemA", *TypeOf<NoPermission>(), ImportFlags::Importable));
    // A subclass without its own permission inherits its base's.
    EXPECT_TRUE(ImportPermissionsAttribute::CanSystemImportClass("Zeph.SystemA", *TypeOf<DerivedCreated>(), ImportFlags::CreateInstances));
    // The result holds only the ways open to that system, so one that is not on the whitelist gets
    // None.
    EXPECT_EQ(VuActivatorImporter::GetImportFlags("Zeph.SystemA", created), ImportFlags::CreateInstances);
    EXPECT_EQ(VuActivatorImporter::GetImportFlags("Zeph.SystemB", created), ImportFlags::None);

    // The default is a blacklist with no entries, so nobody is refused. Importable is still not
    // the same as CreateInstances, so the check for that flag fails.
    const ImportPermissionsAttribute open;
    EXPECT_EQ(open.flags, ImportFlags::Importable | ImportFlags::BlacklistType);
    EXPECT_TRUE(open.CanBeUsedByType("Anyone"));
    EXPECT_FALSE(open.CheckFlag(ImportFlags::CreateInstances));
}

TEST(ImportPermissions, PermissionsThatCannotWorkAreReportedWhenMade) {
    // The recorder has to exist first, because the warnings are issued while the attributes are
    // being constructed.
    TestSupport::LogRecorder log;
    ImportPermissionsAttribute notImportable(ImportFlags::BlacklistType, {});
    // A whitelist with no names admits nobody. The attribute before it has an empty blacklist,
    // which is fine, but no flag that permits importing; each therefore gives one warning.
    ImportPermissionsAttribute nobody(ImportFlags::CreateInstances, {});
    ImportPermissionsAttribute fine(ImportFlags::CreateInstances, {"Zeph.SystemA"});
    const auto warnings = log.warnings();
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0], "ImportPermissions attribute is not importable. Was that intentional?");
    EXPECT_EQ(warnings[1], "ImportPermissions does not specify a type that can import it");
}

TEST(VuActivatorImporter, CreatesPermittedConcreteClassesInRegistrationOrder) {
    // The walk filters by base, permission and whether the type can be made. DerivedCreated passes
    // on the permission inherited from Created and comes second because it is registered later.
    auto imported = VuInstanceImporter::defaultActivator().ImportAll<IService>("Zeph.SystemA");
    std::vector<std::string> names;
    for (const auto& service : imported) names.push_back(service->Name());
    // FoundOnly may only be found, AbstractService cannot be made, NoPermission never opted in,
    // Blacklisted refuses SystemA.
    EXPECT_EQ(names, (std::vector<std::string>{"created", "derived"}));
    // Created's whitelist leaves this system out, for itself and for DerivedCreated, while
    // Blacklisted refuses only SystemA, so one instance remains.
    auto forB = VuInstanceImporter::defaultActivator().ImportAll<IService>("Zeph.SystemB");
    ASSERT_EQ(forB.size(), 1u);
    EXPECT_EQ(forB[0]->Name(), "blacklisted");
}

TEST(VuReflectionTools, RegisteredMethodsBindToCallbacks) {
    auto square = VuReflectionTools::BindDelegate<int(int)>(*TypeOf<DerivedCreated>(), "Square");
    ASSERT_TRUE(square);
    EXPECT_EQ(square(7), 49);
    // The signature must match exactly: long is not converted to int. A mismatch or an unknown
    // name gives an empty callback, which must be tested before it is called.
    EXPECT_FALSE(VuReflectionTools::BindDelegate<int(long)>(*TypeOf<DerivedCreated>(), "Square"));
    EXPECT_FALSE(VuReflectionTools::BindDelegate<int(int)>(*TypeOf<DerivedCreated>(), "Missing"));
    DerivedCreated instance;
    // Twice is registered on DerivedCreated alone, so binding through a Created reference succeeds
    // only if the object's actual type is looked up.
    Created& asBase = instance;
    auto twice = VuReflectionTools::BindDelegate<int(int)>(asBase, "Twice");
    ASSERT_TRUE(twice);
    EXPECT_EQ(twice(21), 42);
}

TEST(VuReflectionTools, MethodsAreFoundByExactOrByDerivedParameterTypes) {
    using P = VuReflectionTools::Parameters;
    const TypeInfo& lookups = *TypeOf<Lookups>();
    const P derived{typeid(DerivedCreated)};
    const P exactInt{typeid(int)};
    // The registered parameter is a const reference, but typeid drops both const and reference, so
    // the plain type matches.
    EXPECT_NE(VuReflectionTools::FindMethodInfoWithStrictlyTypedParameters(lookups, "Describe", &derived), nullptr);
    EXPECT_NE(VuReflectionTools::FindMethodInfoWithStrictlyTypedParameters(lookups, "Empty", nullptr), nullptr);   // no list: no parameters
    EXPECT_NE(VuReflectionTools::FindMethodInfoWithStrictlyTypedParameters(lookups, "Exact", &exactInt), nullptr);    // instance methods too
    const P base{typeid(Created)};
    // No overload takes a single Created. Strict matching wants the same type, although the weak
    // form below accepts this request.
    EXPECT_EQ(VuReflectionTools::FindMethodInfoWithStrictlyTypedParameters(lookups, "Describe", &base), nullptr);

    // Weak matching accepts a method when each registered parameter is the requested type or
    // derives from it, and the counts agree. For IService and int, Describe(Created, int) fits
    // because Created is an IService; with long in place of int it does not.
    struct Case { const char* name; P requested; bool found; };
    const Case cases[] = {
        {"Describe", {typeid(Created)}, true},                   // DerivedCreated derives from Created
        {"Describe", {typeid(IService)}, true},
        {"Describe", {typeid(DerivedCreated)}, true},
        {"Describe", {typeid(Other)}, false},
        {"Describe", {typeid(IService), typeid(int)}, true},      // the two-parameter form
        {"Describe", {typeid(IService), typeid(long)}, false},
        {"Empty", {}, true},
        {"Exact", {typeid(int)}, false},                          // static methods only
    };
    for (const auto& c : cases)
        EXPECT_EQ(VuReflectionTools::FindMethodInfoWithWeaklyTypedParameters(lookups, c.name, c.requested) != nullptr, c.found)
            << c.name << " with " << c.requested.size() << " parameters";
}

TEST(VuReflectionTools, ObsoleteMembersAreTheSdksMarkedTypesAndMethodsPastTheirVersion) {
    // Starts from an empty cache, so scans made by earlier tests cannot affect the result.
    VuReflectionTools::ResetCacheForTests();
    std::vector<std::string> listed;
    for (const auto& member : VuReflectionTools::GetObsoleteMembers()) {
        // Skips obsolete members that the SDK itself may register, so they cannot upset the
        // expected list. MarkedGameType is let through on purpose: were it listed by mistake, the
        // comparison would fail.
        if (member.type->fullName().find("Tests.Marked") == std::string::npos && member.type != TypeOf<MarkedGameType>()) continue;
        // A mark on the type itself has no method, so the null check decides whether a method name
        // is added.
        listed.push_back(member.type->fullName() + (member.method ? "." + member.method->name : "") + " " + member.mark->version.AsString());
    }
    EXPECT_EQ(listed, (std::vector<std::string>{"Hexling.Core.Tests.MarkedSdkType 2.5.0.0", "Hexling.Core.Tests.MarkedSdkType.Old 2.3.0.0"}));
}

TEST(VuReflectionTools, AFilteredScanLeavesOtherLibrariesForALaterCall) {
    VuReflectionTools::ResetCacheForTests();
    // The filter sees the assembly name, so only OtherLib is scanned in this call.
    const auto& onlyOther = VuReflectionTools::GetAllLoadedTypes([](std::string_view assembly) { return assembly == "OtherLib"; });
    ASSERT_EQ(onlyOther.size(), 1u);
    EXPECT_EQ(onlyOther[0], TypeOf<Other>());
    const auto& all = VuReflectionTools::GetAllLoadedTypes();
    // The second call has to add the assemblies passed over before without adding Other twice;
    // either slip would make the sizes differ.
    EXPECT_EQ(all.size(), TypeRegistry::Instance().size());
    EXPECT_EQ(VuReflectionTools::allLoadedTypeCheckedAssemblies().size(), VuReflectionTools::GetAllLoadedAssemblies().size());
}

TEST(ObsoleteInSdkVersionAttribute, TheBuildNumberNeverCounts) {
    struct Case {
        ObsoleteInSdkVersionAttribute mark;
        bool obsolete;
    };
    const Case cases[] = {
        {ObsoleteInSdkVersionAttribute("2.3.0"), true},
        {ObsoleteInSdkVersionAttribute("2.5.0"), true},
        {ObsoleteInSdkVersionAttribute("2.5.2.9"), true},
        {ObsoleteInSdkVersionAttribute("2.5.3"), false},
        {ObsoleteInSdkVersionAttribute("2.6.0"), false},
        {ObsoleteInSdkVersionAttribute(0x02070000u), false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.mark.isObsolete(), c.obsolete) << c.mark.version.AsString();
    const ObsoleteInSdkVersionAttribute marks[] = {ObsoleteInSdkVersionAttribute("2.6.0"), ObsoleteInSdkVersionAttribute("2.3.0")};
    const auto obsolete = ObsoleteInSdkVersionAttribute::ExtractAttributes(marks);
    ASSERT_EQ(obsolete.size(), 1u);
    // The result points into the array that was passed in and holds no copies, so the marks must
    // outlive it.
    EXPECT_EQ(obsolete[0], &marks[1]);
}

} // namespace
