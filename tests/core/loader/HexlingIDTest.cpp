/*
 * Tests the identifiers behind HexlingID: where they are kept, when one is created on demand and
 * what change listeners hear. Since HexlingID is used through static calls, its state would carry
 * over from one test to the next, so the fixture resets it before and after each one.
 * Notifications are collected as "name=value" text, which lets a test compare both content and
 * order in one step.
 */
#include "core/ids/HexlingID.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/platform/PlayerPrefs.h"
#include "tests/support/EngineTest.h"

using namespace Hexling::Core;

namespace {

class HexlingIDTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        TestSupport::EngineTest::SetUp();
        HexlingID::ResetForTests();
    }
    void TearDown() override {
        // Runs before the base teardown, and before heard is destroyed, as the callbacks added by
        // Listen capture the fixture.
        HexlingID::ResetForTests();
        TestSupport::EngineTest::TearDown();
    }
    void Listen(const char* name) {
        HexlingID::RegisterIDChangedListener(name, [this](const std::string& n, const std::optional<std::string>& v) {
            heard.push_back(n + "=" + v.value_or("<none>"));
        });
    }
    std::vector<std::string> heard;
};

TEST_F(HexlingIDTest, TheProviderListHoldsThePlayerPreferencesProvider) {
    ASSERT_EQ(HexlingID::idProviders().size(), 1u);
    EXPECT_NE(dynamic_cast<Hexling::Unity::VuPlayerPrefsIDProvider*>(HexlingID::idProviders()[0].get()), nullptr);
}

TEST_F(HexlingIDTest, ABackendIdentifierIsNeverCreatedHere) {
    // Unlike the device identifier, this one stays absent when read; only setting it stores it and
    // notifies.
    Listen("PlayFabID");
    EXPECT_FALSE(HexlingID::playFabID());
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(HexlingID::setPlayFabID("ABC123"));
    EXPECT_EQ(Engine::PlayerPrefs::GetString("id:PlayFabID"), "ABC123");
    EXPECT_EQ(heard, (std::vector<std::string>{"PlayFabID=ABC123"}));
}

TEST_F(HexlingIDTest, ReadingAMissingDeviceIdentifierCreatesAndAnnouncesItOnce) {
    Listen("DeviceID");
    const auto created = HexlingID::deviceID();
    ASSERT_TRUE(created);
    // 36 characters is the textual GUID form: 32 digits and 4 hyphens.
    EXPECT_EQ(created->size(), 36u);
    EXPECT_EQ(Engine::PlayerPrefs::GetString("id:DeviceID"), *created);
    EXPECT_EQ(HexlingID::deviceID(), created);
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(HexlingIDTest, ANewSessionIsAnnouncedAfterTheAbsentOne) {
    // Read before Listen, so the creation of the first session goes unheard; clearing it and
    // reading again then give one entry each.
    const auto first = HexlingID::sessionID();
    Listen("Session");
    HexlingID::setSessionID(std::nullopt);
    const auto second = HexlingID::sessionID();
    ASSERT_TRUE(second);
    EXPECT_NE(first, second);
    EXPECT_EQ(heard, (std::vector<std::string>{"Session=<none>", "Session=" + *second}));
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey("id:Session")) << "the session identifier never reaches storage";
}

TEST_F(HexlingIDTest, RemovedListenersHearNothing) {
    const auto id = HexlingID::RegisterIDChangedListener("DeviceID", [this](const std::string&, const std::optional<std::string>&) {
        heard.push_back("x");
    });
    HexlingID::RemoveIDChangedListener("DeviceID", id);
    HexlingID::setDeviceID("device");
    EXPECT_TRUE(heard.empty());
}

TEST(VuNonPersistentIDProvider, AnEmptyNameIsRefused) {
    VuNonPersistentIDProvider provider;
    EXPECT_FALSE(provider.SetID(HashedString(""), "x"));
    EXPECT_FALSE(provider.CreateID(HashedString("")));
    EXPECT_TRUE(provider.guidLookup.empty());
}

}  // namespace
