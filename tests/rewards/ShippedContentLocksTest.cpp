// The content locks of the shipped game: every lock a template or the code checks is opened by
// something the game ships (a "TutorialContent" reward, or an "unlockTutorialContent" event of a
// sequence), so no control stays closed for good; and the profile's list of what the intro's end
// opens matches the intro.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "fixtures/ShippedData.h"
#include "profile/IntroContent.h"

namespace {

namespace fs = std::filesystem;

// What follows the prefix is the lock's key: "unlockTutorialContent?content=PVP" opens "PVP".
constexpr std::string_view UNLOCK_EVENT = "unlockTutorialContent?content=";

// The locks checked by name in the code rather than in a template.
const std::vector<std::string> CODE_CHECKED_LOCKS = {
    "AdPopup", "AutoDailyRewards", "AutoPlayButton", "BoxPromotionAnimation", "CardDetails", "CardUpgrading",
    "DeckEditor", "DeckOptionsEdit", "FirstEnterMap", "ForfeitButton", "Frontend", "HQCardsDialogue",
    "MailAndInventoryScreen", "MainMenuParagon", "MainMenuPVP", "ParagonEditor", "ParagonUnlockLevelUpPopup", "PVP",
    "QuestsPopup", "ReferralButton", "ReturnToCampaignScreen", "ShopPromotions", "SkillTips", "SkipBattleButton",
    "SpeedControlButton", "dailyQuests"};

// Sets, since a lock may be checked or opened in many places and counts once. Only a key in
// checked but not in unlocked is a finding; one that is opened and never checked is not reported.
struct ContentLocks {
    std::set<std::string> checked;    // "contentLock" of the templates' lock components
    std::set<std::string> unlocked;   // what rewards and sequence events open
};

// A member's text, or empty when the member is missing or not text.
std::string Text(const nlohmann::json& node, const char* key) {
    // On a node that is not an object, find gives end(), so the result is empty there too and
    // nothing throws.
    const auto it = node.find(key);
    return it != node.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Collects from the node and everything below it. Unlocks count wherever they stand, lock
// components only when inTemplate is set, and that flag passes unchanged to all children and to
// JSON kept as text.
void Walk(const nlohmann::json& node, bool inTemplate, ContentLocks& locks, int depth) {
    // Depth grows with each nested value and each decoded text. Levels 0 to 64 are read and
    // anything deeper is left out without a message.
    if (depth > 64) return;
    if (node.is_string()) {
        const auto& text = node.get_ref<const std::string&>();
        // rfind with position 0 can match only at the start, so a text that merely mentions the
        // event further in does not count.
        if (text.rfind(UNLOCK_EVENT, 0) == 0) {
            locks.unlocked.insert(text.substr(UNLOCK_EVENT.size()));
        } else if (!text.empty() && (text.front() == '[' || text.front() == '{')) {
            // Sequences and the tuning table keep JSON as text inside a value.
            const auto inner = nlohmann::json::parse(text, nullptr, false);
            // The parse is told not to throw: a plain text such as "[Bold] title" comes back
            // discarded and is passed over.
            if (!inner.is_discarded()) Walk(inner, inTemplate, locks, depth + 1);
        }
        return;
    }
    if (node.is_object()) {
        // A record without an "Item" adds an empty key. That can hide no lock, because a
        // template's empty lock is stored under a text of its own below.
        if (Text(node, "Category") == "TutorialContent") locks.unlocked.insert(Text(node, "Item"));
        if (inTemplate && Text(node, "type") == "Zeph.TutorialContentLock") {
            const auto fields = node.find("fields");
            const auto lock = fields != node.end() && fields->is_object() ? Text(*fields, "contentLock") : std::string();
            // A lock with a missing or empty key still has to show up, so it is entered under a
            // readable text that NeverUnlocked then reports like any other key.
            locks.checked.insert(lock.empty() ? "(a lock without its content)" : lock);
        }
    }
    if (node.is_object() || node.is_array()) {
        // The children of a matched object are walked as well, so a reward nested in another
        // record is found.
        for (const auto& child : node) Walk(child, inTemplate, locks, depth + 1);
    }
}

ContentLocks Read(const fs::path& resources) {
    ContentLocks locks;
    for (const auto& entry : fs::recursive_directory_iterator(resources)) {
        // extension() gives only the last part, so "ui_planted.prefab.json" counts as ".json".
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        std::ifstream file(entry.path());
        std::stringstream text;
        text << file.rdbuf();
        const auto document = nlohmann::json::parse(text.str(), nullptr, false);
        // generic_string uses forward slashes on every platform, which the "UI/" test below relies
        // on.
        const auto name = fs::relative(entry.path(), resources).generic_string();
        // Does not stop the reading: a discarded document is neither text, object nor array, so
        // Walk does nothing with it and the next file follows.
        EXPECT_FALSE(document.is_discarded()) << name << " is not JSON";
        Walk(document, name.rfind("UI/", 0) == 0, locks, 0);
    }
    return locks;
}

// Joins both sources of checked locks in a set, so a key named in both appears once and the result
// is in alphabetical order, whatever order the files were read in.
std::vector<std::string> NeverUnlocked(const ContentLocks& locks, const std::vector<std::string>& alsoChecked) {
    std::set<std::string> checked = locks.checked;
    checked.insert(alsoChecked.begin(), alsoChecked.end());
    std::vector<std::string> missing;
    for (const auto& key : checked)
        if (!locks.unlocked.contains(key)) missing.push_back(key);
    return missing;
}

TEST(ShippedContentLocksTest, EveryCheckedLockIsOpenedBySomethingTheGameShips) {
    const fs::path resources = Fixtures::ResourcesFolder();
    // Stops here when the folder is missing, since the directory iterator in Read would throw.
    ASSERT_TRUE(fs::is_directory(resources));
    const auto locks = Read(resources);
    // Guards against passing on too little: if no template were read, checked would be empty and
    // only the locks listed for the code would be compared.
    EXPECT_TRUE(locks.checked.contains("MailAndInventoryScreen")) << "the templates' locks are read";
    EXPECT_TRUE(locks.unlocked.contains("Frontend")) << "the starting items are read";
    EXPECT_EQ(NeverUnlocked(locks, CODE_CHECKED_LOCKS), std::vector<std::string>{});

    // A planted template whose lock nothing opens is found; one opened by a mission's reward is not.
    const fs::path planted = fs::path(::testing::TempDir()) / "planted-content-locks";
    // Files left by an earlier run that broke off would otherwise be read along; a folder that
    // does not exist is no error.
    fs::remove_all(planted);
    fs::create_directories(planted / "UI" / "Planted");
    fs::create_directories(planted / "StaticData");
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before Read opens the file.
    std::ofstream(planted / "UI" / "Planted" / "ui_planted.prefab.json") << R"({"components": [
      {"type": "Zeph.TutorialContentLock", "fields": {"contentLock": "NeverOpened"}},
      {"type": "Zeph.TutorialContentLock", "fields": {"contentLock": "OpenedByMission"}},
      {"type": "Zeph.TutorialContentLock", "fields": {"contentLock": "OpenedBySequence"}}]})";
    // The two unlocks take different ways through Walk: "OpenedByMission" is a plain record,
    // "OpenedBySequence" an event inside JSON text and is found only once "body" is decoded.
    std::ofstream(planted / "StaticData" / "Planted.json") << R"([
      {"id": "m1", "rewards": [{"Category": "TutorialContent", "Item": "OpenedByMission", "Value": "1"}]},
      {"id": "seq", "body": "{\"eventsOnCompleted\": [\"unlockTutorialContent?content=OpenedBySequence\"]}"}])";
    EXPECT_EQ(NeverUnlocked(Read(planted), {}), std::vector<std::string>{"NeverOpened"});
    // The same files with one lock from the code list added: it is reported next to the
    // template's, in sorted order.
    EXPECT_EQ(NeverUnlocked(Read(planted), {"OnlyInCode"}), (std::vector<std::string>{"NeverOpened", "OnlyInCode"}));
    fs::remove_all(planted);
}

TEST(ShippedContentLocksTest, TheProfileKnowsWhatTheIntrosEndOpens) {
    std::ifstream file(Fixtures::ResourcesFolder() + "/StaticData/Sequences.json");
    const auto sequences = nlohmann::json::parse(file, nullptr, false);
    // Covers a missing file as well as a broken one, because the parse then returns a discarded
    // value instead of throwing.
    ASSERT_TRUE(sequences.is_array());
    std::vector<std::string> opened;
    for (const auto& sequence : sequences) {
        if (sequence.value("id", std::string()) != "seq_intro") continue;
        const auto body = nlohmann::json::parse(sequence.value("body", std::string()), nullptr, false);
        ASSERT_TRUE(body.is_object());
        const auto clips = body.value("clipInits", nlohmann::json::array());
        ASSERT_FALSE(clips.empty());
        // Only the last clip counts as the intro's end; unlocks in earlier clips are not compared.
        for (const auto& event : clips.back().value("eventsOnCompleted", nlohmann::json::array())) {
            const auto text = event.get<std::string>();
            if (text.rfind(UNLOCK_EVENT, 0) == 0) opened.push_back(text.substr(UNLOCK_EVENT.size()));
        }
    }
    const std::vector<std::string> known(Zeph::INTRO_END_CONTENT.begin(), Zeph::INTRO_END_CONTENT.end());
    // Compares order as well as content, so INTRO_END_CONTENT must list the keys as the clip's
    // events do. Without a "seq_intro" the opened list stays empty, and this and the next check
    // cannot both pass.
    EXPECT_EQ(opened, known);
    EXPECT_NE(std::find(known.begin(), known.end(), std::string(Zeph::INTRO_DONE_CONTENT_KEY)), known.end());
}

}  // namespace
