#pragma once
// RewardWidget: the small component that shows one reward in lists and rows: an icon, a name
// and a quantity. Quest rows, the end-of-battle screen, the versus screen's rewards, league and
// rank reward rows, shop entries, mail letters and daily rewards place one per reward and call
// Initialize. It grants nothing. Every part is optional; what a reward's definition lacks (an
// unknown paragon, pool or item) leaves the placeholders and the authored texts as they are, and
// a picture that never arrives leaves the current sprite (a shard widget then shows its
// placeholder after a time-out). Main thread only.
#include <memory>
#include <string>

#include "core/loader/VuBaseMonoBehaviour.h"
#include "engine/object/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "persistence/economy/VuReward.h"

namespace Zeph {

class ParagonView;

class RewardWidget : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    enum class RewardWidgetType : int { Wide = 0, Tall = 1 };
    static constexpr float SHARD_IMAGE_TIMEOUT_SECONDS = 3.0f;   // real time before the placeholder shows again

    // Authored with the template.
    bool gachaponFragmentNameIsAmount = false;
    Engine::Ref<Engine::UI::Image> rewardImage;
    Engine::Ref<Engine::UI::Text> rewardLabel;
    Engine::Ref<Engine::UI::Text> quantityLabel;
    std::shared_ptr<Engine::Sprite> boxPlaceholder;
    std::shared_ptr<Engine::Sprite> shardPlaceholder;
    std::shared_ptr<Engine::Sprite> fragmentPlaceholder;

    static bool CanDisplayReward(const Hexling::Core::VuReward& reward);
    static RewardWidgetType GetPreferredWidgetType(const Hexling::Core::VuReward& reward);

    void Initialize(const Hexling::Core::VuReward& reward);      // fills the widget by the reward's category
    void SetItemName(const std::string& text);                    // the reward label, when there is one
    void SetQuantity(const std::string& text);                    // writes and shows the quantity label
    void SetIcon(const std::shared_ptr<Engine::Sprite>& sprite);  // none keeps the current sprite

    const Hexling::Core::VuReward& reward() const { return m_reward; }

private:
    void ShowCurrency(const std::string& currencyID, double amount);
    void ShowGachaponPull(const std::string& poolID, double budget);
    void ShowFragment(const std::string& poolID, double amount);
    void ShowInventoryItem(const std::string& itemID, double amount);
    void ShowParagon(const ParagonView& view);
    void ShowParagonShard(const std::string& paragonID, double amount);
    void ShowDeckSlot(double amount);
    void SetGroupAlpha(float alpha);
    Engine::Routine ShardImageTimeout(int request);

    Hexling::Core::VuReward m_reward;
    int m_request = 0;
    bool m_shardArrived = false;                        // a later Initialize makes late pictures of an earlier one stale
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace Zeph
