// The engine importer adds permitted scene components to what the activator creates.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/reflection/TypeRegistry.h"
#include "core/unity/VuUnityImporter.h"
#include "engine/object/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/EngineTest.h"

using namespace Hexling::Core;

namespace unityimport {

struct IObserver {
    virtual ~IObserver() = default;
    virtual std::string Kind() const = 0;
};
struct PlainObserver : IObserver {
    std::string Kind() const override { return "plain"; }
};
// Deriving from Behaviour lets this observer sit on a scene object, which is where the importer
// has to look for it.
struct FoundObserver : Engine::Behaviour, IObserver {
    std::string Kind() const override { return "found"; }
};
struct CreatedOnlyComponent : Engine::Behaviour, IObserver {
    std::string Kind() const override { return "created-only"; }
};

ZEPH_REGISTER_TYPE(IObserver, "Zeph.UnityImport.IObserver");
ZEPH_REGISTER_TYPE(PlainObserver, "Zeph.UnityImport.PlainObserver", Bases<IObserver>{},
                   ImportPermissionsAttribute(ImportFlags::CreateInstances, {"Zeph.Battle"}));
// FindInstances is the sole permission here, so the importer may hand out instances that already
// exist in the scene; canCreate() is false for this type, as the test checks.
ZEPH_REGISTER_COMPONENT(FoundObserver, "Zeph.UnityImport.FoundObserver", Bases<Engine::Behaviour, IObserver>{},
                        ImportPermissionsAttribute(ImportFlags::FindInstances, {"Zeph.Battle"}));
// The reverse of FoundObserver: a component with CreateInstances alone. The one on the active
// object lacks the find permission and no new one is created, so "created-only" appears in no
// result.
ZEPH_REGISTER_COMPONENT(CreatedOnlyComponent, "Zeph.UnityImport.CreatedOnly", Bases<Engine::Behaviour, IObserver>{},
                        ImportPermissionsAttribute(ImportFlags::CreateInstances, {"Zeph.Battle"}));

class VuUnityImporterTest : public TestSupport::EngineTest {};

TEST_F(VuUnityImporterTest, CreatedClassesComeFirstThenFoundComponentsOfActiveObjects) {
    auto* active = Engine::SceneObject::Create("Active");
    auto* component = active->AddComponent<FoundObserver>();
    active->AddComponent<CreatedOnlyComponent>();
    auto* inactive = Engine::SceneObject::Create("Inactive");
    inactive->AddComponent<FoundObserver>();
    // The search passes over an object that is switched off, so its FoundObserver must not turn up
    // as a second "found".
    inactive->SetActive(false);

    Hexling::Unity::VuUnityImporter importer;
    const auto imported = importer.ImportAll<IObserver>("Zeph.Battle");
    std::vector<std::string> kinds;
    for (const auto& item : imported) kinds.push_back(item->Kind());
    EXPECT_EQ(kinds, (std::vector<std::string>{"plain", "found"}));
    // FoundObserver has two bases, so its IObserver part may lie at another address than the
    // component; the cast makes the pointers comparable. Equality shows that the importer returns
    // the scene's own component, not a copy.
    EXPECT_EQ(imported.back().get(), static_cast<IObserver*>(component));
    EXPECT_TRUE(TypeOf<FoundObserver>()->IsA<Engine::Component>());
    EXPECT_FALSE(TypeOf<FoundObserver>()->canCreate());

    // Each permission above names "Zeph.Battle" alone, so another requester gets neither created
    // nor found instances.
    EXPECT_TRUE(importer.ImportAll<IObserver>("Zeph.Other").empty());
    // The activator importer never finds components.
    VuActivatorImporter activator;
    EXPECT_EQ(activator.ImportAll<IObserver>("Zeph.Battle").size(), 1u);
}

} // namespace unityimport
