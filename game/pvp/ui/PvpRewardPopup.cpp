/*
 * Builds the rank list once, when the popup initializes. PvpRewardPopup walks its two authored
 * lists by a shared index, creates a row from the template for each recurring record and hands
 * both records to RankRewardEntry::SetupEntry. The row turns most rewards into lines through
 * AddLine and treats paragon and gachapon rewards apart. The scroll position is set last, after
 * the rows have been added.
 */
#include "pvp/ui/PvpRewardPopup.h"

#include <algorithm>
#include <cctype>

#include "cards/CharacterManager.h"
#include "cards/ParagonData.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "rewards/RewardManager.h"
#include "rewards/ui/RewardWidget.h"
#include "rewards/ui/UiTools.h"

namespace Zeph {

namespace UT = UiTools;
using Hexling::Core::VuReward;

namespace {

// tolower is undefined for negative values other than EOF, so each character goes through unsigned
// char first.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

// The result is a text id, still to be translated. It is empty when there is no catalogue or the
// catalogue does not know the item.
std::string RankRewardEntry::GetParagonShardName(const std::string& item) {
    auto catalogue = CharacterManager::Get();
    const auto paragon = catalogue ? catalogue->GetParagonData(item) : nullptr;
    return paragon ? paragon->nameLocalizationKey : std::string();
}

std::string RankRewardEntry::GetCardName(const std::string& item) {
    auto catalogue = CharacterManager::Get();
    const auto card = catalogue ? catalogue->GetCardData(item) : nullptr;
    return card ? card->nameLocalizationKey : std::string();
}

std::string RankRewardEntry::GetInventoryItemName(const std::string& item) {
    const auto rewards = RewardManager::instance();
    const auto* display = rewards ? rewards->GetInventoryItemDisplay(item) : nullptr;
    return display ? display->nameOfBundle : std::string();
}

// A missing container, a failed instantiation or a template without a RewardWidget drops the line,
// and m_lines does not count it.
void RankRewardEntry::AddLine(const VuReward& reward, const std::string& prefix) {
    auto* container = subRankContainer.Get();
    auto* line = container ? UT::Instantiate(subRankRewardEntry, container->sceneObject(), "RankRewardEntry") : nullptr;
    auto* widget = line ? line->GetComponent<RewardWidget>() : nullptr;
    if (!widget) return;
    widget->Initialize(reward);
    // The text id joins the prefix and the item in lower case: "recurring_" with "Soft" gives
    // "recurring_soft". The icon test below compares the item in its original case.
    widget->SetItemName(UT::Translate(prefix + Lower(reward.Item)));
    if (reward.Item == "Soft") widget->SetIcon(goldCoin);
    ++m_lines;
}

bool RankRewardEntry::SetupEntry(const PvpRewardData* recurringReward, const PvpRewardData* rankUpReward, int) {
    if (recurringReward) {
        UT::SetText(rank, UT::FormatN0(recurringReward->rankNumber));
        // Gachapon pulls get no recurring line.
        for (const auto& reward : recurringReward->rewards)
            if (reward.Category != "GachaponPull") AddLine(reward, "recurring_");
    }
    if (!rankUpReward) return false;
    bool shard = true;
    for (const auto& reward : rankUpReward->rewards) {
        if (reward.Category == "Paragon") {
            UT::SetText(paragonName, UT::Translate(GetParagonShardName(reward.Item)));
            auto catalogue = CharacterManager::Get();
            const auto paragon = catalogue ? catalogue->GetParagonData(reward.Item) : nullptr;
            if (paragon && catImage.Get()) {
                // The sprite callback holds a Ref to the row, not a bare pointer, so an answer
                // that comes after the row is gone does nothing.
                const Engine::Ref<RankRewardEntry> self(this);
                catalogue->LoadParagonRank(paragon->defaultParagonView(), [self](std::shared_ptr<Engine::Sprite> sprite) {
                    if (auto* row = self.Get()) UT::SetSprite(row->catImage, sprite);
                });
            }
        } else if (reward.Category == "GachaponPull") {
            shard = true;
        } else {
            AddLine(reward, "rank_");
            shard = false;
        }
    }
    UT::SetActive(shardRewardObj, shard);
    UT::SetActive(paragonRewardObj, !shard);
    // This must follow the two calls above, since for rank 1 it overrides them and hides both
    // objects.
    if (rankUpReward->rankNumber == 1) {
        UT::SetActive(shardRewardObj, false);
        UT::SetActive(paragonRewardObj, false);
    }
    return false;
}

// The division is done in double because two integers would truncate to 0: row 3 of 12 gives 0.25.
float PvpRewardPopup::ScrollPosition(int selected, std::size_t rankUpEntries) {
    return rankUpEntries == 0 ? 0.0f : static_cast<float>(static_cast<double>(selected) / static_cast<double>(rankUpEntries));
}

void PvpRewardPopup::BeginInitialize() {
    VuUIEntityInstance::BeginInitialize();
    auto* area = rankContentArea.Get();
    // The index is unsigned, so it is tested before it is decremented: three records visit 2, 1,
    // 0, and an empty list skips the loop.
    for (std::size_t i = recurringPvpRewardData.size(); i-- > 0;) {
        // The rows pair by index, not by rankNumber. With five recurring and three rank-up
        // records, indices 4 and 3 get null and 2 to 0 are paired.
        const PvpRewardData* paired = i < rankUpPvpRewardData.size() ? &rankUpPvpRewardData[i] : nullptr;
        auto* object = area ? UT::Instantiate(rankUpObject, area->sceneObject(), "PvpRewardPopup") : nullptr;
        auto* row = object ? object->GetComponent<RankRewardEntry>() : nullptr;
        if (!row) continue;
        row->SetupEntry(&recurringPvpRewardData[i], paired);
        ++m_rows;
    }
    if (auto* scroll = scrollRect.Get()) scroll->SetNormalizedPosition({0.5f, ScrollPosition(scrollItemSelectedNumber, rankUpPvpRewardData.size())});
}

}  // namespace Zeph
