#pragma once
// The card-shaped widgets of the rewards that are not cards: a currency or refill, an inventory
// item, gachapon fragments, paragon shards, a paragon or one of its skins, and deck slots. Each
// sits on the card kit's reward card base, is kept in a pool of its own (RewardCardPools) and is
// filled by InitializeWithReward, which records the reward, attaches a click-only pointer
// behaviour, writes its texts, starts its art and calls back with the widget once the art is in
// place. What a reward's definition lacks (an unknown item, pool or paragon, art that does not
// come) leaves the authored texts and pictures as they are and still calls back, so a caller
// waiting for its cards never waits forever. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cards/ui/AbstractRewardCardUI.h"
#include "engine/object/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "profile/CurrencyType.h"

namespace Zeph {

// A card theme of the item and fragment widgets: the frame and background an id gives.
struct RewardCardTheme {
    std::string id;
    std::shared_ptr<Engine::Sprite> frameSprite;   // none keeps the frame's sprite
    Engine::Color backgroundColor{1, 1, 1, 1};
};

// The one-shot "ready" of the currency and item widgets: handlers run once and are dropped.
class RewardCardInitFinished {
public:
    void Add(std::function<void()> handler) { m_handlers.push_back(std::move(handler)); }
    void Run();

private:
    std::vector<std::function<void()>> m_handlers;
};

class CurrencyCardUI final : public AbstractRewardCardUI {
public:
    std::vector<std::pair<CurrencyType, Engine::Ref<Engine::SceneObject>>> currencyEntries;
    Engine::Ref<Engine::UI::Text> cardTitle;
    Engine::Ref<Engine::UI::Text> cardBody;
    RewardCardInitFinished onInitFinished;

    void InitializeWithReward(const Hexling::Core::VuReward& reward, RewardCardCallback callback) override;
    CurrencyType shownCurrency() const { return m_currency; }
    double shownAmount() const { return m_amount; }

private:
    CurrencyType m_currency = CurrencyType::Soft;
    double m_amount = 0.0;
};

class InventoryCardUI final : public AbstractRewardCardUI {
public:
    Engine::Ref<Engine::UI::Text> cardTitle;
    Engine::Ref<Engine::UI::Text> cardBody;
    Engine::Ref<Engine::UI::Text> quantityLabel;
    Engine::Ref<Engine::UI::Image> cardImage;
    Engine::Ref<Engine::UI::Image> cardFrameImage;
    Engine::Ref<Engine::UI::Image> cardBackgroundImage;
    std::vector<RewardCardTheme> themes;
    RewardCardInitFinished onInitFinished;

    void InitializeWithReward(const Hexling::Core::VuReward& reward, RewardCardCallback callback) override;
};

class GachaponFragmentCardUI final : public AbstractRewardCardUI {
public:
    Engine::Ref<Engine::UI::Text> cardBody;
    Engine::Ref<Engine::UI::Text> quantityLabel;
    Engine::Ref<Engine::UI::Image> cardImage;
    Engine::Ref<Engine::UI::Image> cardFrameImage;
    Engine::Ref<Engine::UI::Image> cardBackgroundImage;
    std::vector<RewardCardTheme> themes;

    void InitializeWithReward(const Hexling::Core::VuReward& reward, RewardCardCallback callback) override;
    int currentRequest() const { return m_request; }

private:
    int m_request = 0;   // a newer initialisation ignores an older load's answer
};

class ParagonShardCardUI final : public AbstractRewardCardUI {
public:
    Engine::Ref<Engine::UI::Image> shardImage;
    Engine::Ref<Engine::UI::Text> descriptionLabel;
    Engine::Ref<Engine::UI::Text> amountLabel;

    void InitializeWithReward(const Hexling::Core::VuReward& reward, RewardCardCallback callback) override;
    int currentRequest() const { return m_request; }

private:
    int m_request = 0;
};

class ParagonCardUI final : public AbstractRewardCardUI {
public:
    Engine::Ref<Engine::UI::Image> fullParagonImage;
    Engine::Ref<Engine::UI::Text> titleLabel;
    Engine::Ref<Engine::UI::Text> descriptionLabel;
    std::shared_ptr<Engine::Sprite> paragonPlaceholderSprite;

    void InitializeWithReward(const Hexling::Core::VuReward& reward, RewardCardCallback callback) override;
    int currentRequest() const { return m_request; }

private:
    int m_request = 0;
};

class DeckSlotCardUI final : public AbstractRewardCardUI {
public:
    Engine::Ref<Engine::UI::Text> amountLabel;

    void InitializeWithReward(const Hexling::Core::VuReward& reward, RewardCardCallback callback) override;
};

// Applies the first theme whose id matches; no match changes nothing.
void ApplyRewardCardTheme(const std::vector<RewardCardTheme>& themes, const std::string& themeID, const Engine::Ref<Engine::UI::Image>& frame,
                          const Engine::Ref<Engine::UI::Image>& background);

}  // namespace Zeph
