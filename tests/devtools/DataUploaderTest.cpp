// The upload tool's module (operator builds only): without a UI manager it fails and registers
// nothing; with one it registers the tool's screens (popups on the popup layer behind the
// shade), builds the storage context from a secret kept outside its settings, and opens the
// first screen with that context; its patterns fill every placeholder.
#ifdef ZEPH_OPERATOR_TOOLS
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>

#include "core/base/HexlingConstants.h"
#include "devtools/operator/DataUploader.h"
#include "engine/resources/Prototype.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/EngineTest.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/UiBuilders.h"
#include "tests/support/UiLayers.h"
#include "ui/manager/VuUIEntityInstance.h"
#include "ui/manager/VuUIManager.h"

namespace {

using Pemble::Unity::DataUploader::DataUploader;
using Pemble::Unity::DataUploader::EndpointData;
using Pemble::Unity::UI::VuUIManager;

// Drives the module's load in two ways: directly as a routine whose context reports the outcome,
// and through the resource loader as the running program does. The class below is the component
// put on both registered prefabs, so the opened screen can be found again by its type and the
// arguments it was given can be read. The fixture writes the secret to a file and gives the module
// only the path, which lets one test compare the log with the secret and then delete the file. The
// pattern test needs no load, just a module with its settings filled in.
class FirstScreen : public Pemble::Unity::UI::VuUIEntityInstance {};

constexpr const char* kSecretText = "UPLOADERSECRET-not-for-logs";

class DataUploaderTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ::unsetenv("ZEPH_BUCKET_SECRET");
        // The last segment of each path is the id the entity is later registered under:
        // "Tests/Uploader/SimpleProgressPopup" becomes "SimpleProgressPopup".
        for (const char* path : {"Tests/Uploader/EndpointSelectScreen", "Tests/Uploader/SimpleProgressPopup"}) {
            Engine::Prototypes::Register(path, [](Engine::SceneObject& root) {
                root.AddComponent<Engine::RectTransform>();
                root.AddComponent<FirstScreen>();
            });
        }
        secretFile = env().root() / "bucket-secret.txt";
        std::ofstream(secretFile) << kSecretText << "\n";
    }
    void TearDown() override {
        // The fixture's own reference goes first, then the manager's shared instance is dumped,
        // and both happen before the base class takes the engine environment down.
        manager.reset();
        VuUIManager::Dump();
        EngineTest::TearDown();
    }
    // The scene object holds the component, so the caller does not own the returned pointer. The
    // secret itself is not among the settings; credentialsFile only says where to read it.
    DataUploader* MakeModule() {
        auto* module = Engine::SceneObject::Create("DataUploader")->AddComponent<DataUploader>();
        module->initialEntity = "Tests/Uploader/EndpointSelectScreen";
        module->entitiesToRegister = {"Tests/Uploader/EndpointSelectScreen", "Tests/Uploader/SimpleProgressPopup"};
        module->accessKeyID = "operator";
        module->credentialsFile = secretFile;
        module->serviceUrl = "http://127.0.0.1:8123";
        module->primaryBucket = "content";
        return module;
    }
    // True means that the routine finished, not that the load succeeded; success and the error
    // text are in the context. The context is passed by reference and must outlive the routine.
    bool Load(DataUploader& module, Hexling::Core::LoadModuleContext& context) {
        return RunUntilDone(runtime().StartRoutine(module.LoadModule(context), "uploader"));
    }
    std::shared_ptr<VuUIManager> manager;
    std::filesystem::path secretFile;
};

TEST_F(DataUploaderTest, WithoutAUiManagerTheLoadFailsAndRegistersNothing) {
    auto* module = MakeModule();
    Hexling::Core::LoadModuleContext context;
    // A load that fails still runs to its end, so completion is asserted here and the failure is
    // read from the context.
    ASSERT_TRUE(Load(*module, context));
    EXPECT_FALSE(context.isSuccessful);
    EXPECT_EQ(context.errorMessage, "VuUIManager does not exist");
    EXPECT_EQ(module->s3Context, nullptr);
}

TEST_F(DataUploaderTest, TheLoadRegistersTheScreensAndOpensTheFirstWithItsContext) {
    TestSupport::LogRecorder recorded;
    // Kept in the fixture and not in a local, so TearDown releases it even when an assertion ends
    // the test early.
    manager = VuUIManager::Create();
    auto* canvas = TestSupport::MakeCanvas("Canvas");
    TestSupport::AddUiLayer("Popups", TestSupport::AddUiLayer("Fullscreen", canvas)->sceneObject());
    auto* loader = TestSupport::StartResourceLoader();   // hosts the manager's routines and loads the module
    // The primary load has to be over before the module is created, so that the module is picked
    // up by a later pass.
    ASSERT_TRUE(RunUntil([&] { return loader->hasCompletedPrimaryLoad(); }));
    auto* module = MakeModule();                            // loads in the loader's next pass
    ASSERT_TRUE(RunUntil([&] { return loader->IsLoaded(module); }));

    std::map<std::string, Pemble::Unity::UI::VuUIEntityData> registered;
    for (const auto& entity : manager->registeredEntities()) registered[entity.id] = entity;
    // These checks come before the lookups with [], which would insert an empty entry for a
    // missing id.
    ASSERT_TRUE(registered.count("EndpointSelectScreen"));
    ASSERT_TRUE(registered.count("SimpleProgressPopup"));
    EXPECT_EQ(registered["EndpointSelectScreen"].layerURI, "ui://Fullscreen.layer");
    EXPECT_TRUE(registered["EndpointSelectScreen"].contentBlockerURI.empty());
    EXPECT_EQ(registered["SimpleProgressPopup"].layerURI, "ui://Fullscreen/Popups.layer");
    EXPECT_EQ(registered["SimpleProgressPopup"].contentBlockerURI, "ui://Fullscreen/Popups/Shade.blocker");
    EXPECT_EQ(registered["SimpleProgressPopup"].prefabPath, "Tests/Uploader/SimpleProgressPopup");

    ASSERT_NE(module->s3Context, nullptr) << "the secret comes from the credentials file";
    ASSERT_NE(module->metaDataFactory, nullptr) << "a factory is made when none is set";
    EXPECT_EQ(module->metaDataFactory->urlFormat, "https://{hostname}/{bucket}/GAME/{appVersion}/{endpoint}/{id}{extension}?t={random}");
    ASSERT_TRUE(RunUntil([&] { return ui().Find("Canvas/Fullscreen/EndpointSelectScreen") != nullptr; }, 60)) << "the first screen is open";
    auto handle = manager->GetHandleForID("EndpointSelectScreen");
    ASSERT_TRUE(handle);
    auto* screen = dynamic_cast<FirstScreen*>(handle->entity());
    ASSERT_NE(screen, nullptr);
    const auto* given = screen->arguments.Get(DataUploader::ARG_S3_CONTEXT);
    ASSERT_NE(given, nullptr);
    const auto* shared = given->As<std::shared_ptr<Pemble::Unity::AWS::VuS3Context>>();
    // Covers both a value of another type, for which the pointer is null, and a stored pointer
    // that is itself empty.
    ASSERT_TRUE(shared && *shared);
    // Compares addresses: the screen must share the module's own context, not hold an equal one.
    EXPECT_EQ(shared->get(), module->s3Context.get());
    EXPECT_FALSE(recorded.Has(kSecretText)) << "the secret is never logged";

    // Without a secret anywhere there is no context.
    std::filesystem::remove(secretFile);
    // With the old context gone, a context found after the second load could only have been made
    // by that load. The entity settings are cleared too, so this load has no screen to register or
    // open.
    module->s3Context.reset();
    module->initialEntity.clear();
    module->entitiesToRegister.clear();
    Hexling::Core::LoadModuleContext again;
    ASSERT_TRUE(Load(*module, again));
    // A missing secret costs the context and logs a warning, but the load still counts as
    // successful.
    EXPECT_TRUE(again.isSuccessful);
    EXPECT_EQ(module->s3Context, nullptr);
    EXPECT_TRUE(recorded.HasWarning("No access secret"));
}

TEST_F(DataUploaderTest, PatternsGetEveryPlaceholderFilled) {
    auto* module = MakeModule();
    // Taken from the running build, so the expected texts follow a version change.
    const std::string version = Hexling::Core::HexlingConstants::gameVersion().ToString("x.y.z");
    struct Case { const char* pattern; std::optional<EndpointData> endpoint; std::string expected; };
    // The endpoint "live/" brings its own slash, yet the pattern's slash after it is not doubled.
    // With no endpoint the placeholder becomes empty and both pattern slashes remain, giving "//".
    // The hostname is the service url without its scheme but with its port, so the pattern's
    // "https" stands.
    const Case cases[] = {
        {"GAME/{appVersion}/{endpoint}/", EndpointData{"live/"}, "GAME/" + version + "/live/"},
        {"GAME/{appVersion}/{endpoint}/", std::nullopt, "GAME/" + version + "//"},
        {"https://{hostname}/{bucket}/GAME/{appVersion}/endpointRouting.json", std::nullopt,
         "https://127.0.0.1:8123/content/GAME/" + version + "/endpointRouting.json"},
        {"{hexlingVersion}", std::nullopt, Hexling::Core::HexlingConstants::hexlingVersion.ToString("x.y.z")},
    };
    for (const auto& c : cases) EXPECT_EQ(module->ApplyReplacements(c.pattern, c.endpoint), c.expected) << c.pattern;
    const auto random = module->ApplyReplacements("?t={random}");
    ASSERT_GT(random.size(), 3u);
    // The search starts at index 3, just after "?t=", and the size check above ensures there is at
    // least one character there to test.
    EXPECT_EQ(random.find_first_not_of("0123456789", 3), std::string::npos) << random;
}

}  // namespace
#endif
