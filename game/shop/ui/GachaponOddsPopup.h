#pragma once
// The gachapon odds disclosure ("ui_gachapon_odds_popup"): for each gachapon pack shown, the
// chance per pull of getting each card rarity (and, where the pool asks for it, each card team
// or card), then, for a pack with a guaranteed streak, the same for the streak's pull.
// The chances are those of the player's next pull: a prediction of the gachapon engine with an
// unlimited budget and the rules a real pull draws with (the pull history's repeat reduction
// included); nothing is pulled and no state changes. A pool lists the sections its
// "OddsVisibility" names, none when it names none; the group shows the first pool's "BoxSprite". Opened from a purchase
// confirmation with that one pack ("ShopItems", "IgnoreTags" true), or for every pack tagged
// "ShowOdds". Main thread only.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cards/CardEnums.h"
#include "core/loader/VuBaseMonoBehaviour.h"
#include "engine/object/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "rewards/gachapon/GachaponMetaData.h"
#include "rewards/ui/UiTools.h"
#include "rules/gachapon/VuGachaponEntry.h"
#include "rules/gachapon/VuGachaponPool.h"
#include "rules/gachapon/VuGachaponPuller.h"
#include "ui/manager/VuUIEntityInstance.h"

class ShopItemData;

namespace Zeph {


class GachaponChanceItemEntry final : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    Engine::Ref<Engine::UI::Text> itemNameLabel;
    Engine::Ref<Engine::UI::Text> itemChanceLabel;
    Engine::Ref<Engine::UI::Image> oddRowImage;
    void Initialize(const std::string& name, const std::string& chance, bool isEven);
};

// The heading of a streak section: its text and the emblem of the rarity the streak gives.
class GachaponConsequetivePullHeader final : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    Engine::Ref<Engine::UI::Text> headerLabel;
    std::string emblemPrefab;
    Engine::Ref<Engine::Transform> emblemContainer;
    void Initialize(const std::string& headerText, Rarity emblemRarity);
};

class GachaponChanceGroupEntry final : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    using Options = std::vector<Pemble::Unity::Gachapon::VuGachaponEntry>;
    using Rules = Pemble::Unity::Gachapon::VuGachaponPuller::Rules;

    Engine::Ref<Engine::UI::Text> groupNameLabel;
    Engine::Ref<Engine::UI::Image> groupImage;
    std::string chanceItemPrefab;
    Engine::Ref<Engine::Transform> chanceItemContainer;
    std::string nthPullHeaderPrefab;

    void InitializeWithShopItem(const std::shared_ptr<ShopItemData>& shopItem);
    void SetupGachaponPoolWithOptions(const Pemble::Unity::Gachapon::VuGachaponPool& pool, const Options& options);
    void SetupCardRarities(const Options& options, double totalOptionsWeight);
    void SetupCardTeams(const Options& options, double totalOptionsWeight);
    void SetupCardIDs(const Options& options, double totalOptionsWeight);
    void SpawnSpacer();
    int rows() const { return m_rows; }

    static constexpr const char* BOX_BUNDLE = "boxes/boxes";
    // The options of the player's next pull of the pool, weighted as that pull would weigh them:
    // the rules of a real pull (repeats of the pull history reduced, a finite box's drawn entries
    // out, the cross-pull cycle where it stands), predicted without recording anything.
    static Options NextPullOptions(const std::shared_ptr<const Pemble::Unity::Gachapon::VuGachaponPool>& pool);
    // The total weight of every countable reward of the options: each reward of an option
    // counts its option's weight, except a card that is unknown or hidden.
    static double SumOptionWeight(const Options& options);
    // The chance per pull of each rarity, from the options' weights (rarities without weight absent).
    static std::map<Rarity, double> RarityChances(const Options& options);
    // The chance per pull of each card, every fusion level under its base card's id.
    static std::map<std::string, double> CardChances(const Options& options);
    static Rarity FindMostCommonRarityInGachaponOdds(const Options& options);
    // The longest streak the rules describe: a non-consecutive rule's stride, or a stride rule's
    // minimum stride plus the number of rules less one; 0 without either.
    static int FindLongestStreakForGachaponRules(const Rules& streakRules);
    static void InitializeChanceItemEntry(GachaponChanceItemEntry& row, const UiTools::Replacements& replacements,
                                          const UiTools::Numbers& numbers);

private:
    GachaponChanceItemEntry* AddRow();
    int m_rows = 0;
};

class GachaponOddsPopup final : public Pemble::Unity::UI::VuUIEntityInstance {
public:
    static constexpr const char* PROTOTYPE_ID = "ui_gachapon_odds_popup";
    static constexpr const char* ARG_SHOP_ITEMS = "ShopItems";
    static constexpr const char* ARG_IGNORE_TAGS = "IgnoreTags";

    std::string groupEntryPrefab;
    Engine::Ref<Engine::Transform> groupEntryContainer;

    void BeginInitialize() override;
    int groups() const { return m_groups; }

private:
    int m_groups = 0;
};

}  // namespace Zeph
