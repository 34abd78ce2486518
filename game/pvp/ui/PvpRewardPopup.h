#pragma once
// The PvP rank track's reward list.
//
// Zeph::PvpRewardPopup ("ui_pvp_reward_popup", from the versus screen's season view) lists one
// row per rank, last rank first: the rank's recurring rewards beside its one-time rank-up
// rewards. Both lists of row data are authored with the template; a rank-up list shorter than
// the recurring one pairs only the rows it has (the others show no rank-up part), so an empty
// or short list never indexes past its end. Zeph::RankRewardEntry is one row. Main thread only.
#include <string>
#include <vector>

#include "core/loader/VuBaseMonoBehaviour.h"
#include "engine/object/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/ScrollRect.h"
#include "core/json/JsonRecord.h"
#include "persistence/economy/VuReward.h"
#include "ui/manager/VuUIEntityInstance.h"

namespace Zeph {

struct PvpRewardData {
    std::vector<Hexling::Core::VuReward> rewards;
    int rankNumber = 0;
    int expNeeded = 0;
};
ZEPH_JSON_RECORD(PvpRewardData, rewards, rankNumber, expNeeded)

class RankRewardEntry final : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    // Authored with the template.
    Engine::Ref<Engine::UI::Text> rank;
    std::string subRankRewardEntry;                     // the template of one reward line (a RewardWidget)
    Engine::Ref<Engine::Transform> subRankContainer;
    std::shared_ptr<Engine::Sprite> goldCoin;           // the icon of "Soft" rewards
    Engine::Ref<Engine::UI::Text> paragonName;
    Engine::Ref<Engine::UI::Image> catImage;
    Engine::Ref<Engine::SceneObject> paragonRewardObj;
    Engine::Ref<Engine::SceneObject> shardRewardObj;

    // Fills the row; either entry may be absent. Always false (the third argument is not used).
    bool SetupEntry(const PvpRewardData* recurringReward, const PvpRewardData* rankUpReward, int nextRankExpNeeded = 0);

    // The text ids of a reward item's name.
    static std::string GetParagonShardName(const std::string& item);   // the paragon's name
    static std::string GetCardName(const std::string& item);           // the card's name
    static std::string GetInventoryItemName(const std::string& item);  // the item's bundle name

    int linesShown() const { return m_lines; }

private:
    void AddLine(const Hexling::Core::VuReward& reward, const std::string& prefix);
    int m_lines = 0;
};

class PvpRewardPopup final : public Pemble::Unity::UI::VuUIEntityInstance {
public:
    static constexpr const char* PROTOTYPE_ID = "ui_pvp_reward_popup";

    // Authored with the template.
    std::vector<PvpRewardData> recurringPvpRewardData;
    std::vector<PvpRewardData> rankUpPvpRewardData;
    std::string rankUpObject;                           // the row template (a RankRewardEntry)
    Engine::Ref<Engine::Transform> rankContentArea;
    Engine::Ref<Engine::UI::ScrollRect> scrollRect;
    int scrollItemSelectedNumber = 0;

    void BeginInitialize() override;

    // The scroll view's vertical position at opening: the chosen row over the rank-up rows, 0 without any.
    static float ScrollPosition(int selected, std::size_t rankUpEntries);
    int rowsShown() const { return m_rows; }

private:
    int m_rows = 0;
};

}  // namespace Zeph
