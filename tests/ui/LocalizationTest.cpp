/*
 * Starts the localization module on small language files written by the fixture, then checks how
 * texts are looked up, filled in and formatted, how the start language is chosen, and what a
 * failed load leaves behind. Start creates and initializes the module, after which the tests work
 * through the shared localizer; TearDown disposes the module, since it and the device locale are
 * global state. Later tests run the same module on the shipped catalogue, attach a label that
 * follows language switches, and pick sprites by language code.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "core/json/VuUnityJsonSerializer.h"
#include "core/text/VuTextTools.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "tests/support/EngineTest.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/localization/VuLocalizationManager.h"

namespace UiTests {
namespace {

using Pemble::Core::Localization::VuDeviceLocale;
using Pemble::Core::Localization::VuLocalizer;
using Pemble::Unity::VuLocalizationManager;

// Records the id and code of each announced language in order. The callback captures this, so the
// object must stay where it was built. Create it before Start, or the announcement of the start
// language is missed.
struct LanguageEvents : Hexling::Core::IEventListener {
    LanguageEvents() {
        Hexling::Core::VuEvents::RegisterEventListener(VuLocalizationManager::LANGUAGE_CHANGED, *this,
                                                       [this](Hexling::Core::EventParamsInfo info) {
                                                           ids.push_back(info.GetParameter(0, ""));
                                                           codes.push_back(info.GetParameter(1, ""));
                                                       });
    }
    std::vector<std::string> ids, codes;
};

class LocalizationTest : public UiStage {
protected:
    void SetUp() override {
        UiStage::SetUp();
        // The catalogue maps a language id to a data file, and one file may serve several
        // languages, as Western does for en and de. The file for xx is not written, which gives
        // the tests a listed language that fails to load.
        WriteResource("StaticData/LocalizationCatalogue.json",
                      R"({"catalogue": {"en": "Loc/Western", "de": "Loc/Western", "jp": "Loc/Japanese", "xx": "Loc/Missing"}})");
        // Some entries exist for one edge case: loopA and loopB refer to each other, hash holds #
        // signs that enclose no known key, and the Japanese file below has no culture entry.
        WriteResource("Loc/Western.json", R"({
          "en": {"language": "English", "lookup": {
            "culture": "en-US", "hello": "Hello {name}!", "team": "Team #teamName#", "teamName": "Chrono Cats",
            "hash": "#1 # not a #key", "gold": "<number key=gold prec=2> gold", "loopA": "a#loopB#", "loopB": "b#loopA#",
            "mood": "<if happy>Purr</if><if !happy>Hiss</if>", "shout": "<upper>{name}</upper>"}},
          "de": {"language": "Deutsch", "lookup": {"culture": "de-DE", "hello": "Hallo {name}!",
            "gold": "<number key=gold prec=2> Gold"}}})");
        WriteResource("Loc/Japanese.json", R"({"jp": {"language": "Japanese", "lookup": {"hello": "Konnichiwa {name}"}}})");
        // Clears stored languages, which would otherwise win over the device language set next.
        Engine::PlayerPrefs::DeleteAll();
        VuDeviceLocale::SetSystemLanguage("English");
        VuDeviceLocale::SetCurrentCultureName("en-US");
    }
    void TearDown() override {
        // Some tests dispose the module themselves or do not create one, so there may be nothing
        // to dispose here.
        if (auto m = VuLocalizationManager::Get()) m->Dispose();
        VuDeviceLocale::ResetToProcessLocale();
        UiStage::TearDown();
    }
    std::shared_ptr<VuLocalizationManager> Start() {
        // The catalogue is read during Create and the start language is chosen in Initialize, so
        // resources, preferences and the device locale must be in place before this call.
        auto module = VuLocalizationManager::Create();
        module->Initialize();
        return module;
    }
};

TEST_F(LocalizationTest, TranslatePipelineTable) {
    auto module = Start();
    auto loc = VuLocalizationManager::localizer();
    ASSERT_NE(loc, nullptr);
    // Persistent values are the fallback: a value passed with a call wins over one of the same
    // name here.
    loc->persistentReplacements["name"] = "Persistent";
    loc->persistentNumbers["gold"] = 5.0;
    struct Case {
        const char* key;
        VuLocalizer::Replacements replacements;
        VuLocalizer::Numbers numbers;
        VuLocalizer::Macros macros;
        std::string expected;
    };
    // Row order matters for gold. The row after 3.00 passes no number and must show 5.00 again, so
    // a call's number does not stick. A passed 0.0 counts as given and shows 0.00, not the
    // persistent 5.00. An unknown key comes back inside [* and *], and so does an empty one.
    const Case cases[] = {
        {"hello", {{"name", "Mia"}}, {}, {}, "Hello Mia!"},
        {"hello", {}, {}, {}, "Hello Persistent!"},
        {"team", {}, {}, {}, "Team Chrono Cats"},
        {"hash", {}, {}, {}, "#1 # not a #key"},
        {"gold", {}, {{"gold", 3.0}}, {}, "3.00 gold"},
        {"gold", {}, {}, {}, "5.00 gold"},
        {"gold", {}, {{"gold", 4.0}}, {}, "4.00 gold"},
        {"gold", {}, {{"gold", 4.0}, {"other", 1.0}}, {}, "4.00 gold"},
        {"gold", {}, {{"gold", 0.0}}, {}, "0.00 gold"},
        {"gold", {}, {}, {}, "5.00 gold"},
        {"mood", {}, {}, {"happy"}, "Purr"},
        {"mood", {}, {}, {}, "Hiss"},
        {"shout", {{"name", "mia"}}, {}, {}, "MIA"},
        {"missing", {}, {}, {}, "[*missing*]"},
        {"", {}, {}, {}, "[**]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(loc->Translate(c.key, c.replacements, c.numbers, c.macros), c.expected) << c.key;
    // The numbers and macros of a call count for that call only, however calls take turns; a
    // changed persistent number counts from the next call; a number table taken from the tag
    // keeps what it held.
    loc->persistentNumbers["gold"] = 7.0;
    EXPECT_EQ(loc->Translate("gold"), "7.00 gold");
    std::shared_ptr<Hexling::Core::INumberTextTag::NumberTable> held;
    // The number tag is found by its interface among the formatter's tags, and held then shares
    // ownership of the table that the tag uses at this moment.
    loc->formatter()->ForEachTag([&held](Hexling::Core::ITextTag& tag) {
        if (auto* numbers = dynamic_cast<Hexling::Core::INumberTextTag*>(&tag)) held = numbers->numbers();
    });
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(loc->Translate("gold", {}, {{"gold", 1.0}}), "1.00 gold");
    // The call above showed 1.00, yet the held table still says 7: a call's numbers are not
    // written into a table that someone else may be holding.
    EXPECT_EQ(held->at("gold"), 7.0);
    EXPECT_EQ(loc->Translate("mood", {}, {}, {"happy"}), "Purr");
    EXPECT_EQ(loc->Translate("mood"), "Hiss");
    // The raw form returns the stored text with its placeholders unfilled, but marks an unknown
    // key in the same way as Translate.
    EXPECT_EQ(loc->TranslateRaw("hello"), "Hello {name}!");
    EXPECT_EQ(loc->TranslateRaw("nope"), "[*nope*]");
    EXPECT_EQ(Hexling::Core::VuTextTools::localizer, loc);
}

TEST_F(LocalizationTest, ReplacementValuesCannotInjectTagsOrParameters) {
    auto module = Start();
    auto loc = VuLocalizationManager::localizer();
    loc->persistentReplacements["playFabID"] = "SECRET-ID";
    // The value carries both a tag and the name of a real parameter. Neither may take effect,
    // while the <upper> tag of the text itself still applies to the whole name.
    const std::string shown = loc->Translate("shout", {{"name", "<lower>Bob</lower> {playFabID}"}});
    EXPECT_EQ(shown.find("<lower>"), std::string::npos) << "the formatter must not run a tag from a name: " << shown;
    EXPECT_NE(shown.find("BOB"), std::string::npos) << "the name is still shown, upper-cased with its text";
    EXPECT_EQ(shown.find("SECRET-ID"), std::string::npos) << "a parameter inside a name is not filled";
    // A zero-width space after the < keeps the formatter from seeing a tag, while a reader sees no
    // difference.
    EXPECT_EQ(VuLocalizer::EscapeMarkup("<b>"), "<\u200Bb>");
}

TEST_F(LocalizationTest, ALookupCycleStopsWithALogLine) {
    TestSupport::LogRecorder log;
    auto module = Start();
    const std::string text = VuLocalizationManager::localizer()->Translate("loopA");
    // loopA gives "a" plus loopB, which gives "b" plus loopA, so each round adds "ab". Expansion
    // stops at some depth and leaves the last #loop reference in the text as it stands.
    EXPECT_EQ(text.substr(0, 4), "abab");
    EXPECT_NE(text.find("#loop"), std::string::npos);
    // The message is matched only up to "loop", because the depth at which expansion stops decides
    // whether loopA or loopB is named.
    EXPECT_TRUE(log.HasError("[VuLocalizer] Lookup of `loop"));
}

TEST_F(LocalizationTest, StartLanguageChain) {
    struct Case {
        const char* stored;
        const char* selected;
        const char* device;
        const char* expected;
    };
    // The order is stored language, selected language, device language, then en. A candidate that
    // is not in the catalogue is skipped: with fr selected on a German device, fr is missing and
    // de is used. An empty string in a row means that the preference is not set.
    const Case cases[] = {
        {"", "", "English", "en"},
        {"", "de", "English", "de"},
        {"", "", "Japanese", "jp"},
        {"", "", "French", "en"},
        {"", "fr", "German", "de"},
        {"de", "", "Japanese", "de"},
        {"gone", "", "German", "de"},     // a stored language that left the catalogue
    };
    for (const auto& c : cases) {
        Engine::PlayerPrefs::DeleteAll();
        if (*c.stored) Engine::PlayerPrefs::SetString(VuLocalizationManager::CURRENT_LANGUAGE_SAVE_KEY, c.stored);
        if (*c.selected) Engine::PlayerPrefs::SetString(VuLocalizationManager::SELECTED_LANGUAGE_KEY, c.selected);
        VuDeviceLocale::SetSystemLanguage(c.device);
        auto module = Start();
        EXPECT_EQ(VuLocalizationManager::localizer()->currentLanguage(), c.expected) << c.stored << "/" << c.selected << "/" << c.device;
        // The language that was used is saved, even when it came from the fallback, and a stale
        // entry such as "gone" is overwritten.
        EXPECT_EQ(Engine::PlayerPrefs::GetString(VuLocalizationManager::CURRENT_LANGUAGE_SAVE_KEY), c.expected);
        // Each row needs a module that chooses its language afresh.
        module->Dispose();
    }
}

TEST_F(LocalizationTest, SwitchingLanguageAnnouncesAndFormatsNumbersInItsCulture) {
    // Registered before Start so that the first announcement, "en", is recorded too.
    LanguageEvents events;
    auto module = Start();
    auto loc = VuLocalizationManager::localizer();
    loc->persistentNumbers["gold"] = 1234.5;
    module->LoadLanguage("de");
    EXPECT_EQ(loc->currentLanguage(), "de");
    EXPECT_EQ(loc->currentLanguageISO639_1(), "de");
    // The German culture groups with a dot and uses a decimal comma, so 1234.5 with prec=2 becomes
    // 1.234,50.
    EXPECT_EQ(loc->Translate("gold"), "1.234,50 Gold");
    EXPECT_EQ(loc->FormatDouble(0.5, "0.00"), "0,50");
    EXPECT_EQ(events.ids, (std::vector<std::string>{"en", "de"}));
    EXPECT_EQ(events.codes, (std::vector<std::string>{"en", "de"}));

    // Japanese has no "culture": its code comes from the device culture, so it stays "en".
    module->LoadLanguage("jp");
    EXPECT_EQ(loc->currentLanguageISO639_1(), "en");
}

TEST_F(LocalizationTest, UnknownAndBrokenLanguagesKeepTheCurrentOne) {
    TestSupport::LogRecorder log;
    LanguageEvents events;
    auto module = Start();
    module->LoadLanguage("xx");   // its data-set file is missing
    module->LoadLanguage("kr");   // not in the catalogue
    EXPECT_EQ(VuLocalizationManager::localizer()->currentLanguage(), "en");
    // The one entry is from the start; a load that fails announces nothing.
    EXPECT_EQ(events.ids, (std::vector<std::string>{"en"}));
    EXPECT_TRUE(log.HasError("[JDNLargeDataset] Could not load dataset at path \"Loc/Missing\""));
    EXPECT_TRUE(log.HasError("[VuLocalizationManager] LoadLanguage: Could not load the language \"kr\""));
    // SetDefaultLanguage checks the language table before it stores anything; an accepted id goes
    // under the selected-language key, which the start chain reads second.
    module->SetDefaultLanguage("kr");
    EXPECT_TRUE(log.HasWarning("Unable to set language \"kr\" as the default language because it is not in the language table"));
    module->SetDefaultLanguage("de");
    EXPECT_EQ(Engine::PlayerPrefs::GetString(VuLocalizationManager::SELECTED_LANGUAGE_KEY), "de");
}

TEST_F(LocalizationTest, MissingCatalogueLeavesMarkers) {
    TestSupport::LogRecorder log;
    // Replaces the catalogue that SetUp wrote with an empty file.
    WriteResource("StaticData/LocalizationCatalogue.json", "");
    // This pointer is static and can outlive a test, so it is cleared before the module is
    // created.
    Hexling::Core::VuTextTools::localizer.reset();
    auto module = VuLocalizationManager::Create();
    EXPECT_FALSE(module->HasLanguage("en"));
    EXPECT_TRUE(log.HasError("[VuLocalizationManager] LoadLanguages: Could not load language catalogue"));
}

// The helper is static and needs no module or language files, hence a plain TEST without the
// fixture.
TEST(RightToLeftHelperTest, PiecesComeOutReversedWithTokensKept) {
    auto upper = [](const std::string& s) {
        std::string out = s;
        // toupper is undefined for negative values other than EOF, and bytes of UTF-8 text can be
        // negative as char, hence the cast to unsigned char.
        for (auto& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return out;
    };
    // The pieces ab, <b>, cd, </b> and {x} come out last to first, with the spaces between them
    // kept. Only plain text goes through the function; tags, {x} and #key# pass unchanged. An
    // opening brace without its partner is plain text, so {open becomes {OPEN.
    EXPECT_EQ(VuLocalizer::ProcessTextIgnoringFormatting("ab <b>cd</b> {x}", upper), "{x} </b>CD<b> AB");
    EXPECT_EQ(VuLocalizer::ProcessTextIgnoringFormatting("#key# z", upper), "Z #key#");
    EXPECT_EQ(VuLocalizer::ProcessTextIgnoringFormatting("ab {open", upper), "{OPEN AB");
}

} // namespace
} // namespace UiTests

namespace UiTests {
namespace {

// Writes no language files of its own, so the module reads the catalogue found in the resources.
class ShippedCatalogueTest : public UiStage {
protected:
    void TearDown() override {
        if (auto m = Pemble::Unity::VuLocalizationManager::Get()) m->Dispose();
        Pemble::Core::Localization::VuDeviceLocale::ResetToProcessLocale();
        UiStage::TearDown();
    }
};

TEST_F(ShippedCatalogueTest, EnglishAndGermanAreCompleteAndTheOthersFallBackToEnglishTexts) {
    using Pemble::Unity::VuLocalizationManager;
    Engine::PlayerPrefs::DeleteAll();
    Pemble::Core::Localization::VuDeviceLocale::SetSystemLanguage("French");
    auto module = VuLocalizationManager::Create();
    module->Initialize();
    auto loc = VuLocalizationManager::localizer();
    EXPECT_EQ(loc->currentLanguage(), "fr");
    EXPECT_EQ(loc->currentLanguageISO639_1(), "fr");
    // French is the current language here, yet the text is the English one.
    EXPECT_EQ(loc->Translate("ui_yes"), "Yes");
    module->LoadLanguage("en");
    auto english = loc->GetAllLocalizationKeys();
    // Both key lists are sorted, as the comparison below is about which keys exist and not about
    // their order.
    std::sort(english.begin(), english.end());
    // Without a lower bound, two empty lists would also pass as equal.
    EXPECT_GT(english.size(), 300u);
    EXPECT_EQ(loc->Translate("card_chr01_desc"), "A humble recruit of the Chrono Cats.");
    module->LoadLanguage("de");
    auto german = loc->GetAllLocalizationKeys();
    std::sort(german.begin(), german.end());
    EXPECT_EQ(german, english) << "every key has a German text";
    EXPECT_EQ(loc->Translate("ui_yes"), "Ja");
    EXPECT_EQ(loc->Translate("ui_welcome_player", {{"name", "Mia"}}), "Willkommen zurück, Mia!");
    EXPECT_EQ(loc->Translate("ui_gold_amount", {}, {{"gold", 12500}}), "12.500 Gold");
    // Checks that the ids are listed in the catalogue; it does not load their data.
    for (const char* id : {"ar", "zh-CHS", "en", "fi", "fr", "de", "id", "it", "jp", "kr", "pl", "pt-BR", "ru", "es", "tr"})
        EXPECT_TRUE(module->HasLanguage(id)) << id;
}

} // namespace
} // namespace UiTests

#include "ui/localization/VuLocalizedText.h"

namespace UiTests {
namespace {

using Pemble::Unity::UI::VuLocalizableText;

// Takes over the fixture for its TearDown, which disposes the module and resets the device locale.
class LocalizedTextTest : public ShippedCatalogueTest {};

TEST_F(LocalizedTextTest, FollowsLanguageSwitchesAndKeepsItsParameters) {
    using Pemble::Unity::VuLocalizationManager;
    Engine::PlayerPrefs::DeleteAll();
    Pemble::Core::Localization::VuDeviceLocale::SetSystemLanguage("English");
    auto module = VuLocalizationManager::Create();
    module->Initialize();
    auto* object = Engine::SceneObject::Create("Label");
    // The object stays inactive while the label is set up, so that the id and style are in place
    // when it is first enabled.
    object->SetActive(false);
    auto* label = object->AddComponent<VuLocalizableText>();
    label->localizationID = "ui_welcome_player";
    label->style = VuLocalizableText::Style::Uppercase;
    int changes = 0;
    label->onTextChanged = [&](const std::string&, const std::string&) { ++changes; };
    object->SetActive(true);
    Step();
    // The label remembers these values: the later Refresh without arguments, the language switch
    // and the re-enabling all still show Mia.
    label->Refresh({{"name", "Mia"}}, {}, {});
    EXPECT_EQ(label->text(), "WELCOME BACK, MIA!");
    const int before = changes;
    label->Refresh();
    EXPECT_EQ(changes, before) << "the same text raises no change";

    module->LoadLanguage("de");
    // No Refresh and no frame lies between the switch and this check, so the label updates during
    // LoadLanguage. The Ü shows that the uppercase style also covers letters outside ASCII.
    EXPECT_EQ(label->text(), "WILLKOMMEN ZURÜCK, MIA!") << "the player's name survives the switch";

    object->SetActive(false);
    // The language changes while the label is disabled; its text is checked once it is enabled
    // again.
    module->LoadLanguage("en");
    object->SetActive(true);
    EXPECT_EQ(label->text(), "WELCOME BACK, MIA!") << "enabling again refreshes";
}

} // namespace
} // namespace UiTests

namespace UiTests {
namespace {

TEST_F(LocalizationTest, ImageDecoratorPrefersItsSpriteThenLoadsTheAssetPath) {
    auto* decorator = Engine::SceneObject::Create("Banner")->AddComponent<Pemble::Unity::UI::LocalizeImageDecorator>();
    // 4 pixels wide against 6 for the file below, so the width shows which of the two a sprite
    // came from.
    auto own = std::make_shared<Engine::Sprite>(std::make_shared<Engine::Texture>(4, 4), Engine::Rect{0, 0, 4, 4});
    std::filesystem::create_directories(Engine::Resources::folder() / "Art");
    ASSERT_TRUE(Engine::Texture(6, 3, {255, 0, 0, 255}).SavePng(Engine::Resources::folder() / "Art" / "Flag.png"));
    // The rows cover a sprite with a path, a path alone, and neither. Asset paths are relative to
    // the resources folder and leave out the .png extension. No module is started, since the
    // language code is passed in directly.
    decorator->localizedSprites = {{"de", own, "Art/Flag"}, {"en", nullptr, "Art/Flag"}, {"fr", nullptr, ""}};
    EXPECT_EQ(decorator->GetSpriteForLanguage("de"), own) << "a sprite set on the template wins";
    auto loaded = decorator->GetSpriteForLanguage("en");
    ASSERT_NE(loaded, nullptr) << "else the asset path is loaded";
    EXPECT_EQ(loaded->size().x, 6.0f);
    EXPECT_EQ(decorator->GetSpriteForLanguage("fr"), nullptr);
    EXPECT_EQ(decorator->GetSpriteForLanguage("EN"), nullptr) << "codes match exactly";
}

} // namespace
} // namespace UiTests
