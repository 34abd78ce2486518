// The profile's scene components: a UI control guarded by a content lock follows the lock
// through its events, and the new-player assistant asks nothing on a device that has played.
#include "backend/client/VuPlayFabClient.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/Image.h"
#include "profile/ui/NewPlayerAssistant.h"
#include "profile/ui/TutorialContentLock.h"
#include "tests/profile/ProfileTestSupport.h"

namespace ProfileTests {
namespace {

using Hexling::Core::VuEvents;

class ProfileUiTest : public ProfileTest {};

TEST_F(ProfileUiTest, AGuardedControlFollowsItsContentLock) {
    auto* object = Engine::SceneObject::Create("Shop button");
    auto* image = object->AddComponent<Engine::UI::Image>();
    auto* button = object->AddComponent<Engine::UI::Button>();
    auto* lock = object->AddComponent<Zeph::TutorialContentLock>();
    lock->contentLock = "shop";
    lock->grayscaleGraphic = image;
    lock->selectable = button;
    lock->Refresh();
    EXPECT_TRUE(button->interactable()) << "before the profile exists the control stays as the scene set it";

    profile = Zeph::PlayerInfo::Create();
    lock->Refresh();
    EXPECT_FALSE(button->interactable());
    const auto greyed = image->material;
    EXPECT_NE(greyed, nullptr) << "a locked control is drawn grey";

    struct Change {
        const char* event;
        bool interactable;
    } changes[] = {{"receivedContentLock", true}, {"temporarilyLockContent", false}, {"unlockTemporaryContent", true}};
    profile->unlockedTutorialContent.push_back("shop");
    for (const auto& s : changes) {
        SCOPED_TRACE(s.event);
        if (std::string(s.event) == "temporarilyLockContent") profile->temporarilyDisabledContent.insert("shop");
        if (std::string(s.event) == "unlockTemporaryContent") profile->temporarilyDisabledContent.clear();
        VuEvents::DispatchEvent(s.event);
        EXPECT_EQ(button->interactable(), s.interactable);
    }
    EXPECT_NE(image->material, greyed) << "an open control is drawn in colour again";

    auto* bare = Engine::SceneObject::Create("Bare")->AddComponent<Zeph::TutorialContentLock>();
    bare->contentLock = "shop";
    bare->Refresh();   // neither graphic nor control: nothing to change, nothing breaks
    Engine::Object::Destroy(object);
    Step();
}

TEST_F(ProfileUiTest, TheAssistantAsksNothingWhereLocalSettingsExist) {
    Engine::PlayerPrefs::SetString(Zeph::PlayerInfo::LOCAL_SETTINGS_KEY, R"({"isCreated":true})");
    EXPECT_FALSE(Zeph::NewPlayerAssistant::isNewSave());
    auto* assistant = Engine::SceneObject::Create("Assistant")->AddComponent<Zeph::NewPlayerAssistant>();
    Hexling::Core::LoadModuleContext context;
    auto routine = runtime().StartRoutine(assistant->LoadModule(context), "assistant");
    Step();
    EXPECT_TRUE(context.isSuccessful) << "done at once, without waiting or asking";

    Engine::PlayerPrefs::DeleteKey(Zeph::PlayerInfo::LOCAL_SETTINGS_KEY);
    EXPECT_TRUE(Zeph::NewPlayerAssistant::isNewSave());
    Hexling::Core::LoadModuleContext fresh;
    auto asking = runtime().StartRoutine(assistant->LoadModule(fresh), "assistant");
    Step(1.0f);
    EXPECT_FALSE(fresh.isSuccessful) << "a fresh install waits two seconds before it asks";
    for (int i = 0; i < 5; ++i) Step(1.0f);
    EXPECT_TRUE(fresh.isSuccessful) << "without a UI nothing can be asked, and the load still ends";
    EXPECT_EQ(Hexling::Unity::VuPlayFabClient::last(), nullptr) << "no answer, no backend client";
}

}  // namespace
}  // namespace ProfileTests
