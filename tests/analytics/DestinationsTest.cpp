/*
 * Checks how the analytics destinations adapt, refuse or queue what they are given, and how the
 * device identifier and frame rate are worked out. Tests mostly call a destination directly and
 * judge it by its result code and by the queuedCount of its collector, so nothing has to be sent.
 * Much of the state involved is shared by the whole process, such as the attribution instance, the
 * device list and the production flag, so the fixture's teardown puts it back. Several tests also
 * reset it midway, to begin again from an unstarted service.
 */
#include <gtest/gtest.h>

#include "analytics/VuFrameRateTracker.h"
#include "analytics/VuUniqueID.h"
#include "analytics/destinations/ServiceDestinations.h"
#include "analytics/destinations/VuAppsFlyerAPI.h"
#include "engine/platform/Application.h"
#include "analytics/destinations/VuDeltaDnaAPI.h"
#include "analytics/destinations/VuPlayFabAnalyticDestination.h"
#include "core/analytics/VuAnalytics.h"
#include "core/base/HexlingConstants.h"
#include "core/store/VuDecimal.h"
#include "engine/frame/WallClock.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/EngineTest.h"

namespace {

using Hexling::Core::Analytics::AnalyticParameters;
using Hexling::Core::Analytics::AnalyticResult;
using Hexling::Unity::Analytics::CollectorDestination;
using Hexling::Unity::LiveOps::VuDeltaDnaAPI;

class DestinationsTest : public TestSupport::EngineTest {
protected:
    TestSupport::LogRecorder logged;
    // Runs after each test whether or not it touched this state, so that no test depends on the
    // one before. The base teardown comes last, while the calls above can still rely on the
    // engine.
    void TearDown() override {
        Hexling::Core::Analytics::VuAnalytics::Shutdown();
        VuDeltaDnaAPI::Dump();
        Hexling::Unity::Analytics::VuAppsFlyerAPI::Reset();
        Hexling::Unity::Analytics::DevNames::Instance().Reset();
        Pemble::Unity::VuUniqueID::ResetForTests();
        Hexling::Core::HexlingConstants::isProductionBuild = true;
        EngineTest::TearDown();
    }
    // The module is not loaded yet, so the component answers NotInitialized until LoadModule has
    // run.
    static VuDeltaDnaAPI* NewDeltaDna() { return Engine::SceneObject::Create("DeltaDNA")->AddComponent<VuDeltaDnaAPI>(); }
    VuDeltaDnaAPI* StartedDeltaDna() {
        auto* ddna = NewDeltaDna();
        // Set before the load so that the component is not registered with VuAnalytics; these
        // tests call it directly.
        ddna->addToAnalyticsManager = false;
        // Stays in scope until the routine is done, so a reference the routine may hold to it
        // remains valid.
        Hexling::Core::LoadModuleContext context;
        auto routine = runtime().StartRoutine(ddna->LoadModule(context));
        RunUntilDone(routine);
        return ddna;
    }
};

// One input with the kind and the remaining text expected from it. An empty type means that no
// kind was found, which does not imply that the text was left alone.
struct HeaderCase {
    std::string text;
    std::optional<std::string> type;
    std::string rest;
};

TEST_F(DestinationsTest, TheKindHeaderIsSplitOffAMessage) {
    // The key matches in either case and with spaces around the equals sign. A closed comment is
    // cut off even if it names no kind or has a second equals sign, while an unclosed one leaves
    // the text whole.
    const std::vector<HeaderCase> cases = {
        {"/* kind=message */{\"a\":1}", "message", "{\"a\":1}"},
        {"/*KIND = offer*/{}", "offer", "{}"},
        {"/* something else */{}", std::nullopt, "{}"},
        {"/* kind=a=b */x", std::nullopt, "x"},
        {"{\"plain\":true}", std::nullopt, "{\"plain\":true}"},
        {"/* never closed {}", std::nullopt, "/* never closed {}"},
    };
    for (const auto& c : cases) {
        // ExtractJsonAndType edits its argument in place, so it works on a copy and c.text stays
        // intact for the failure message.
        std::string text = c.text;
        std::optional<std::string> type;
        VuDeltaDnaAPI::ExtractJsonAndType(text, type);
        EXPECT_EQ(type, c.type) << c.text;
        EXPECT_EQ(text, c.rest) << c.text;
    }
}

// Takes the place of the real mailbox and keeps the title and options of each letter for
// inspection.
class RecordingMailbox : public Hexling::Unity::LiveOps::IEngagementMailbox {
public:
    void AddEngagementLetter(const std::string& title, const nlohmann::json& options) override { letters.emplace_back(title, options); }
    std::vector<std::pair<std::string, nlohmann::json>> letters;
};

TEST_F(DestinationsTest, EngagementAnswersReachTheirListenersAndLettersCarryNoRewards) {
    auto ddna = StartedDeltaDna();
    RecordingMailbox mailbox;
    // Declared after the mailbox, so the token is destroyed first and the installation ends while
    // the mailbox still exists.
    auto token = VuDeltaDnaAPI::mailbox().Install(mailbox);
    int failed = 0, texts = 0, params = 0;
    ddna->onEngagementFailedOrEmpty.Add([&] { ++failed; });
    ddna->onParameterEngagement.Add([&](const auto&) { ++params; });

    ddna->HandleEngagementAnswer(VuDeltaDnaAPI::Dictionary::object(), true);
    EXPECT_EQ(failed, 1);
    // A parameters object with nothing in it counts as an empty answer, just like an answer with
    // no keys at all.
    ddna->HandleEngagementAnswer({{"parameters", VuDeltaDnaAPI::Dictionary::object()}}, true);
    EXPECT_EQ(failed, 2);
    // Heading and message with nobody listening still count as handled.
    ddna->HandleEngagementAnswer({{"heading", "Hi"}, {"message", "/* kind=message */{\"body\":\"b\",\"rewards\":[1],\"claimEvent\":\"x\"}"}}, true);
    EXPECT_EQ(failed, 2);
    ASSERT_EQ(mailbox.letters.size(), 1u);
    EXPECT_EQ(mailbox.letters[0].first, "Hi");
    // Rewards and claimEvent are gone and the body alone is passed on, so a message engagement
    // cannot hand out anything to claim.
    EXPECT_EQ(mailbox.letters[0].second, nlohmann::json({{"body", "b"}}));
    ddna->onTextEngagement.Add([&](const auto&, const auto&) { ++texts; });
    // The kind picks the route: an offer goes to the text listeners, whereas the message above
    // went to the mailbox.
    ddna->HandleEngagementAnswer({{"heading", "Deal"}, {"message", "/* kind=offer */{}"}}, true);
    EXPECT_EQ(texts, 1);
    EXPECT_EQ(mailbox.letters.size(), 1u);   // an offer is not a letter
    ddna->HandleEngagementAnswer({{"parameters", {{"currency_soft", 5}}}}, true);
    EXPECT_EQ(params, 1);
}

TEST_F(DestinationsTest, DeltaDnaAnswersByItsSwitchesAndState) {
    auto* ddna = NewDeltaDna();
    Hexling::Core::Store::VuRevenueEvent purchase;
    purchase.kind = Hexling::Core::Store::VuRevenueEvent::Kind::Purchase;
    // Neither call is queued for later: before the module has loaded, the caller gets
    // NotInitialized at once.
    EXPECT_EQ(ddna->LogCustomEvent("e", AnalyticParameters::object()), AnalyticResult::NotInitialized);
    EXPECT_EQ(ddna->LogRevenueTransaction(purchase), AnalyticResult::NotInitialized);
    int failed = 0;
    ddna->onEngagementFailedOrEmpty.Add([&] { ++failed; });
    // The failure listener is called before RequestEngagement returns, so a caller waiting for an
    // answer is not left hanging.
    ddna->RequestEngagement({"gameLoaded"});
    EXPECT_EQ(failed, 1);
    EXPECT_TRUE(logged.Has("Failed to request engagement \"gameLoaded\" because VuDeltaDnaAPI hasn't been initialized"));
    VuDeltaDnaAPI::Dump();

    ddna = StartedDeltaDna();
    int preprocessed = 0;
    // Returning false refuses the event. The counter shows whether the event got as far as this
    // hook.
    ddna->preprocessCustomEvent.push_back([&](const auto&, const auto&, auto&) { ++preprocessed; return false; });
    EXPECT_EQ(ddna->LogCustomEvent("e", AnalyticParameters::object()), AnalyticResult::Successful);   // refused, still Successful
    // With sending switched off the event is turned away before the hooks run, so the counter
    // stays at 1 from the previous call.
    ddna->mainIntegration.sendEvents = false;
    EXPECT_EQ(ddna->LogCustomEvent("e", AnalyticParameters::object()), AnalyticResult::Successful);
    EXPECT_EQ(preprocessed, 1);
    // Successful here means that the event was dealt with, not that it was queued.
    EXPECT_EQ(ddna->collector().queuedCount(), 0u);
    purchase.kind = Hexling::Core::Store::VuRevenueEvent::Kind::Restore;
    EXPECT_EQ(ddna->LogRevenueTransaction(purchase), AnalyticResult::Successful);
    EXPECT_EQ(ddna->collector().queuedCount(), 0u);
}

// Looks at direct children and leaves out the object itself and deeper levels. A child holding two
// such components adds 2.
template <class Kind> int CountBelow(const Engine::SceneObject& object) {
    int found = 0;
    for (const auto& child : object.children()) found += static_cast<int>(child->GetComponents<Kind>().size());
    return found;
}

TEST_F(DestinationsTest, DeltaDnaGetsOneNotificationComponentPerMobileSystemBelowItsObject) {
    using Hexling::Unity::LiveOps::VuDeltaAndroidNotifications;
    using Hexling::Unity::LiveOps::VuDeltaIosNotifications;
    auto* ddna = StartedDeltaDna();
    auto& object = *ddna->sceneObject();
    EXPECT_EQ(CountBelow<VuDeltaIosNotifications>(object), 1);
    EXPECT_EQ(CountBelow<VuDeltaAndroidNotifications>(object), 1);
    EXPECT_EQ(ddna->GetComponent<VuDeltaIosNotifications>(), nullptr);   // on children, not on the service's own object
    ddna->AttachNotificationDelegates();                                 // the soft reset loads the module again
    EXPECT_EQ(object.childCount(), 2);

    // One already present is kept; only the missing one is made.
    Engine::Object::DestroyImmediate(object.GetChild(0));
    // DestroyImmediate takes effect at once, so no frame has to run before counting.
    ASSERT_EQ(object.childCount(), 1);
    ddna->AttachNotificationDelegates();
    EXPECT_EQ(object.childCount(), 2);
    // Both kinds are counted again, so the check holds whichever of the two the first child was.
    EXPECT_EQ(CountBelow<VuDeltaIosNotifications>(object), 1);
    EXPECT_EQ(CountBelow<VuDeltaAndroidNotifications>(object), 1);
    VuDeltaDnaAPI::Dump();

    auto* plain = NewDeltaDna();
    plain->addToAnalyticsManager = false;
    // The switch has to be set before the module loads, which is why this part does not use
    // StartedDeltaDna().
    plain->autoCreateNotificationDelegates = false;
    Hexling::Core::LoadModuleContext context;
    RunUntilDone(runtime().StartRoutine(plain->LoadModule(context)));
    EXPECT_EQ(plain->sceneObject()->childCount(), 0);
}

TEST_F(DestinationsTest, PersonalDataNeverReachesACollector) {
    // The keys mix snake case, camel case and a prefixed form, all of which must be recognised.
    // card_count shows that an ordinary key containing an underscore gets through.
    const AnalyticParameters parameters = {{"first_name", "Ada"}, {"LastName", "L"}, {"gender", "f"}, {"email", "a@b.c"},
                                           {"lastFB:first_name", "Ada"}, {"card_count", 3}};
    // Personal entries are taken out whole, key included, not blanked.
    EXPECT_EQ(CollectorDestination::WithoutPersonalData(parameters), AnalyticParameters({{"card_count", 3}}));
}

TEST_F(DestinationsTest, AttributionRunsInDebugModeOnlyInDevelopmentAndReportsTheReferencePrice) {
    for (bool production : {false, true}) {
        Hexling::Core::HexlingConstants::isProductionBuild = production;
        // A new instance is needed per pass, because debug mode is chosen from the build flag when
        // the service starts.
        Hexling::Unity::Analytics::VuAppsFlyerAPI::Reset();
        auto api = Hexling::Unity::Analytics::VuAppsFlyerAPI::Get();
        api->addToAnalyticsManager = false;
        api->Start();
        EXPECT_EQ(api->isDebug(), !production);
    }
    // Gets the instance from the last pass, which is already started; on an unstarted one the
    // purchase could not be logged.
    auto api = Hexling::Unity::Analytics::VuAppsFlyerAPI::Get();
    Hexling::Core::Store::VuRevenueEvent purchase;
    purchase.kind = Hexling::Core::Store::VuRevenueEvent::Kind::Purchase;
    // TryParse gives an empty result for text it cannot read, so dereferencing it is right just
    // for a literal known to parse.
    purchase.referencePrice = *Hexling::Core::Store::VuDecimal::TryParse("4.99");
    purchase.metaLocalizedPriceString = "4,99 €";
    // Starting has already queued the launch report, so the purchase is measured as a difference
    // and not against a fixed count.
    const auto before = api->collector().queuedCount();
    EXPECT_EQ(api->LogRevenueTransaction(purchase), AnalyticResult::Successful);
    EXPECT_EQ(api->collector().queuedCount(), before + 1);
}

TEST_F(DestinationsTest, TheAttributionServiceIsCalledOnlyOnceStartedAndCountsTheLaunch) {
    Hexling::Unity::Analytics::VuAppsFlyerAPI::Reset();
    auto api = Hexling::Unity::Analytics::VuAppsFlyerAPI::Get();
    api->addToAnalyticsManager = false;
    // Before Start() the calls return false and change nothing. The appID check further down
    // confirms that "x" was not kept for later.
    EXPECT_FALSE(api->TrackAppLaunch());
    EXPECT_FALSE(api->SetIsDebug(true));
    EXPECT_FALSE(api->SetAppID("x"));
    const auto before = api->collector().queuedCount();
    api->Start();
    EXPECT_EQ(api->appID(), Engine::Application::identifier());
    EXPECT_EQ(api->appLaunches(), 1);
    EXPECT_EQ(api->collector().queuedCount(), before + 1) << "the launch is reported";
    EXPECT_TRUE(api->SetIsDebug(false));
    EXPECT_FALSE(api->isDebug());
}

TEST_F(DestinationsTest, ATestDeviceNeverStartsTheAttributionService) {
    // The second entry has a name and no identifiers, so the list must load even when entries are
    // incomplete.
    Hexling::Unity::Analytics::DevNames::Instance().LoadFromJson(R"([{"niceName":"Lab","adID":"","uniqueDeviceID":"dev-1"},{"niceName":"x"}])");
    auto api = Hexling::Unity::Analytics::VuAppsFlyerAPI::Get();
    EXPECT_FALSE(api->Activate("dev-1"));
    // NotSupported, not NotInitialized: the device is excluded on purpose, so waiting for a start
    // would be pointless.
    EXPECT_EQ(api->LogCustomEvent("e", AnalyticParameters::object()), AnalyticResult::NotSupported);
    // The refusal belongs to the identifier and not to the instance, so the same object starts
    // with one that is not listed.
    EXPECT_TRUE(api->Activate("dev-2"));
    EXPECT_EQ(api->LogCustomEvent("e", AnalyticParameters::object()), AnalyticResult::Successful);
}

TEST_F(DestinationsTest, DestinationsAdaptParametersToTheirService) {
    // Numbers keep their type, a boolean becomes the text "True" and a null entry is left out. An
    // empty key is passed through as it is.
    const AnalyticParameters parameters = {{"n", 3}, {"x", 3.5}, {"b", true}, {"none", nullptr}, {"", "empty key"}};
    EXPECT_EQ(Hexling::Unity::Analytics::VuFirebaseAnalyticsDestination::TypedParameters(parameters),
              AnalyticParameters({{"n", 3}, {"x", 3.5}, {"b", "True"}, {"", "empty key"}}));
    using R = Hexling::Unity::Analytics::VuUnityAnalyticsDestination::EngineResult;
    // UnsupportedPlatform has no counterpart of its own and comes out as Unknown.
    const std::pair<R, AnalyticResult> table[] = {{R::Ok, AnalyticResult::Successful}, {R::AnalyticsDisabled, AnalyticResult::NotInitialized},
                                                  {R::TooManyRequests, AnalyticResult::RequestOverflow}, {R::InvalidData, AnalyticResult::BadRequest},
                                                  {R::UnsupportedPlatform, AnalyticResult::Unknown}};
    for (const auto& [engine, expected] : table) EXPECT_EQ(Hexling::Unity::Analytics::VuUnityAnalyticsDestination::UnityToVulmarResult(engine), expected);
}

TEST_F(DestinationsTest, WatchedWalletsAreMirroredIntoUserData) {
    auto destination = std::make_shared<Hexling::Unity::Analytics::VuPlayFabAnalyticDestination>();
    std::map<std::string, std::string> data;
    // With no wallet watched the key is left out altogether, not written as an empty object.
    destination->PreprocessPushUserData(data);
    EXPECT_FALSE(data.contains("Currencies"));
    auto first = std::make_shared<Hexling::Unity::Analytics::VuPlayFabAnalyticDestination::Wallet>();
    auto second = std::make_shared<Hexling::Unity::Analytics::VuPlayFabAnalyticDestination::Wallet>();
    first->Set(Zeph::CurrencyType::Soft, 10);
    second->Set(Zeph::CurrencyType::Soft, 20);
    destination->WatchWallet(first);
    // Both wallets hold Soft, and the one watched last takes the currency over: 20, not 10 and not
    // the sum of 30.
    destination->WatchWallet(second);
    destination->PreprocessPushUserData(data);
    // User data holds strings, so the currencies are stored as JSON text and have to be parsed
    // back.
    EXPECT_EQ(nlohmann::json::parse(data["Currencies"])["Soft"], 20);
    // Points a single currency at a given wallet, which overrides the earlier choice and brings
    // back 10.
    destination->WatchCurrency("Soft", first);
    destination->PreprocessPushUserData(data);
    EXPECT_EQ(nlohmann::json::parse(data["Currencies"])["Soft"], 10);
}

TEST_F(DestinationsTest, TheDeviceIdentifierFallsBackToTheDeviceWhenNoAdvertisingIdentifierIsGiven) {
    using Pemble::Unity::VuUniqueID;
    // Asking before Init() is allowed and gives fixed placeholder values, not an error.
    EXPECT_EQ(VuUniqueID::GetIDHash(), -1);
    EXPECT_EQ(VuUniqueID::CalcID(), "VuUniqueUD not initialized yet");
    // No answer, an empty answer and a real one. The first two must both lead to the device's own
    // identifier.
    const std::optional<std::string> answers[] = {std::nullopt, std::string(), std::string("ad-123")};
    for (const auto& answer : answers) {
        VuUniqueID::ResetForTests();
        // Calls back at once, which is why isInitialized() can be checked right after Init()
        // without running frames.
        VuUniqueID::requestAdvertisingIdentifier = [answer](auto callback) {
            callback(answer, true, "");
            return true;
        };
        VuUniqueID::Init();
        ASSERT_TRUE(VuUniqueID::isInitialized());
        EXPECT_EQ(VuUniqueID::GetID(), answer && !answer->empty() ? *answer : Engine::SystemInfo::deviceUniqueIdentifier());
    }
    VuUniqueID::ResetForTests();
    VuUniqueID::Init();   // a platform that cannot ask
    EXPECT_EQ(VuUniqueID::GetID(), Engine::SystemInfo::deviceUniqueIdentifier());
}

TEST_F(DestinationsTest, TheFrameRateIsMeasuredOverWholeWindows) {
    using Pemble::Unity::Experimental::VuFrameRateTracker;
    VuFrameRateTracker::ResetForTests();
    auto* tracker = Engine::SceneObject::Create("Fps")->AddComponent<VuFrameRateTracker>();
    RunFrames(1);
    // Discards what the frame above counted, so that the window holds exactly the 300 frames of
    // the loop.
    tracker->framesThisSample = 0;
    for (int i = 0; i < 300; ++i) {
        // 5 s over 300 frames is 1/60 s per frame. Rounding could leave the sum just short of 5 s,
        // so the last frame adds 1 ms, and 300 / 5.001 is still about 59.99.
        Engine::WallClock::AdvanceSeconds(5.0 / 300.0 + (i == 299 ? 0.001 : 0.0));   // the window closes on the 300th frame
        Step();
    }
    EXPECT_NEAR(VuFrameRateTracker::framesPerSecond(), 60.0f, 0.5f);
    // Two decimals with a comma between thousands: 59.874 is rounded to 59.87, and 0.25 keeps its
    // leading zero.
    const std::pair<double, const char*> formats[] = {{59.874, "59.87"}, {1234.5, "1,234.50"}, {0.25, "0.25"}};
    for (const auto& [value, text] : formats) EXPECT_EQ(VuFrameRateTracker::FormatN2(value), text);
}

} // namespace
