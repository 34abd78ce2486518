// The campaign info popup.
//   BeginInitialize     story, paragon and art, the mission in progress, texts, health, background
//   LoadRewardsRolodex  one reward panel per campaign
//   Buttons             Battle, LookAtParagon, GoToMediaScreen
#include "campaign/ui/CampaignInfoPopup.h"

#include <algorithm>
#include <cctype>

#include "campaign/CampaignBattle.h"
#include "campaign/CampaignData.h"
#include "campaign/CampaignManager.h"
#include "campaign/ui/CampaignScreen.h"
#include "campaign/ui/CampaignUiSeams.h"
#include "cards/CharacterManager.h"
#include "cards/ParagonData.h"
#include "core/base/HashedString.h"
#include "core/base/VuLogger.h"
#include "core/json/JsonCodec.h"
#include "profile/PlayerInfo.h"
#include "rewards/gachapon/GachaponMetaData.h"
#include "rewards/ui/CampaignCardReward.h"
#include "rewards/ui/RewardArt.h"
#include "rewards/ui/UiTools.h"
#include "rules/gachapon/VuGachaponSystem.h"
#include "rules/tuning/VuStaticVariables.h"
#include "ui/manager/VuUIManager.h"

namespace Zeph {

namespace UT = UiTools;
using Hexling::Core::EventParamsInfo;

namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool Registered(const char* id) {
    auto ui = Pemble::Unity::UI::VuUIManager::Get();
    if (!ui) return false;
    const auto all = ui->registeredEntities();
    return std::any_of(all.begin(), all.end(), [id](const auto& data) { return data.id == id; });
}

}  // namespace

void CampaignInfoPopup::LateInitialize() {
    VuUIEntityInstance::LateInitialize();
    if (m_closeWhenShown) Despawn();
}

void CampaignInfoPopup::BeginInitialize() {
    VuUIEntityInstance::BeginInitialize();
    const Engine::Ref<CampaignInfoPopup> self(this);
    auto bind = [this, &self](const Engine::Ref<Engine::UI::Button>& button, void (CampaignInfoPopup::*action)()) {
        if (auto* b = button.Get()) m_subscriptions.push_back(b->onClick.Connect([self, action] {
            if (auto* popup = self.Get()) (popup->*action)();
        }));
    };
    bind(battleButton, &CampaignInfoPopup::Battle);
    bind(paragonButton, &CampaignInfoPopup::LookAtParagon);
    bind(mediaButton, &CampaignInfoPopup::GoToMediaScreen);
    // A button whose screen this build does not have yet is hidden rather than doing nothing.
    UT::SetActive(paragonButton, Registered(PARAGON_BOOK));
    UT::SetActive(mediaButton, Registered(MEDIA_POPUP));

    auto manager = CampaignManager::Get();
    auto catalogue = CharacterManager::Get();
    auto profile = PlayerInfo::Get();
    mapData = arguments.GetParameter<std::shared_ptr<const MapData>>(ARG_MAP_DATA, nullptr);
    storyData = manager ? manager->GetStoryData(arguments.GetParameter(ARG_INSTANCE, "")) : nullptr;
    if (storyData == nullptr) {
        Hexling::Core::VuLogger::LogWarning("Campaign", "[CampaignInfoPopup] Opened without a known story; it closes");
        m_closeWhenShown = true;
        return;
    }
    paragonData = catalogue ? catalogue->GetParagonData(storyData->paragonID) : nullptr;
    auto paragonCard = catalogue ? catalogue->GetCardData(storyData->paragonID) : nullptr;
    if (paragonCard) {
        const std::weak_ptr<bool> alive = m_alive;
        const Engine::Ref<Engine::UI::Image> image = paragonImage;
        RewardArt::LoadCardImage(*paragonCard, [alive, image](std::shared_ptr<Engine::Sprite> sprite) {
            if (!alive.expired()) UT::SetSprite(image, sprite);
        });
    }

    campaigns.clear();
    curCampaign = nullptr;
    curMission = nullptr;
    for (const auto& id : storyData->campaignID) {
        const CampaignData* campaign = manager->GetCampaignData(id);
        if (campaign == nullptr) continue;
        campaigns.push_back(campaign);
        if (curMission) continue;
        for (const auto& missionID : campaign->missionID) {
            const auto& done = profile ? profile->missionsCompleted : std::vector<std::string>{};
            if (std::find(done.begin(), done.end(), missionID) != done.end()) continue;
            if (const MissionData* mission = manager->GetMissionData(missionID)) {
                curMission = mission;
                curCampaign = campaign;
                break;
            }
        }
    }
    const int levelIndex = curMission ? curMission->paragonLevel - 1 : -1;
    StartCoroutine(LoadRewardsRolodex(), "CampaignInfoPopup.LoadRewardsRolodex");

    const std::string enemy = paragonCard ? UT::Translate(paragonCard->nameLocalizationKey) : std::string();
    if (curMission == nullptr) {
        // Every mission is won: the popup shows the story's completion, and no battle.
        UT::SetText(missionTitle, UT::Translate("ui_completed"));
        UT::SetText(rewardText, "");
        UT::SetText(paragonHealthText, "");
        UT::SetActive(battleButton, false);
    } else {
        UT::Replacements replacements{
            {"starColor", UT::Translate("league_" + Lower(std::string(Hexling::Core::Json::EnumName(curMission->difficulty).value_or(""))))},
            {"enemy", enemy}};
        UT::Numbers numbers;
        if (curCampaign && !curCampaign->rewards.empty()) {
            const auto& reward = curCampaign->rewards.front();
            std::string key;
            double amount = reward.Quantity();
            if (reward.Category == "Card") {
                amount = static_cast<double>(curCampaign->rewards.size());
                if (auto card = catalogue ? catalogue->GetCardData(reward.Item) : nullptr) key = card->nameLocalizationKey;
            } else if (reward.Category == "Currency") {
                key = "currency_" + Lower(reward.Item);
            } else if (reward.Category == "GachaponFragment") {
                auto system = Pemble::Unity::Gachapon::VuGachaponSystem::Get();
                auto pool = system ? system->GetGachaponPool(Hexling::Core::HashedString(reward.Item)) : nullptr;
                if (pool) key = GachaponExtensions::GetNameLocalizationKey(*pool).value_or(std::string());
            } else if (reward.Category == "OfflinePVPRefill") {
                key = "ui_inventory_pvp_energy_refill";
            } else {
                key = "ui_" + Lower(reward.Item);
            }
            replacements["rewardCards"] = key.empty() ? std::string() : UT::Translate(key);
            numbers["amount"] = amount;
        }
        if (paragonData && levelIndex >= 0 && levelIndex < static_cast<int>(paragonData->health.size())) {
            const auto& health = paragonData->health[static_cast<std::size_t>(levelIndex)];
            UT::SetText(paragonHealthText, health.hasValue ? std::to_string(health.value) : std::string());
        }
        UT::SetText(rewardText, curCampaign && !curCampaign->rewards.empty() ? UT::Translate("campaign_info_reward_label", replacements, numbers) : std::string());
        UT::SetText(missionTitle, UT::Translate("campaign_mission_label", replacements));
    }
    if (mapData) {
        const std::weak_ptr<bool> alive = m_alive;
        UT::LoadSpriteAsync(std::string(CampaignScreen::BACKGROUND_FOLDER) + mapData->background, [alive, self](std::shared_ptr<Engine::Sprite> sprite) {
            auto* popup = alive.expired() ? nullptr : self.Get();
            if (popup) popup->SetBackgroundImage(sprite);
        });
    }
}

Engine::Routine CampaignInfoPopup::LoadRewardsRolodex() {
    auto* container = rewardPositionContainer.Get();
    for (const CampaignData* campaign : campaigns) {
        if ((container = rewardPositionContainer.Get()) == nullptr) co_return;
        auto* position = UT::Instantiate(rewardPositionPrefab, container->sceneObject(), "CampaignInfoPopup");
        auto* panelObject = position ? UT::Instantiate(rewardCardPrefab, position, "CampaignInfoPopup") : nullptr;
        if (auto* panel = panelObject ? panelObject->GetComponent<CampaignCardReward>() : nullptr) {
            panel->Initialize(campaign->rewards, campaign, curMission);
            rewardPanels.emplace_back(panel);
        }
        auto frame = Engine::WaitForNextFrame{};
        co_yield frame;
    }
}

void CampaignInfoPopup::SetBackgroundImage(const std::shared_ptr<Engine::Sprite>& sprite) { UT::SetSprite(backgroundImage, sprite); }

void CampaignInfoPopup::Battle() {
    auto manager = CampaignManager::Get();
    if (!manager || !storyData || !curCampaign || !curMission) return;
    manager->combatInfo = CampaignBattle::FromPVE(mapData.get(), *storyData, *curCampaign, *curMission);
    Despawn();
    if (auto* scene = CampaignUiSeams::mainScene().get()) scene->GoPVE(false);
}

void CampaignInfoPopup::LookAtParagon() {
    auto ui = Pemble::Unity::UI::VuUIManager::Get();
    if (!ui || ui->IsIDSpawned(PARAGON_BOOK)) return;
    ui->DespawnCategory("MainMenuScreen");
    ui->DespawnCategory("DismissablePopup");
    EventParamsInfo arguments;
    arguments.Set("isCard", false);
    arguments.Set("startLevel", false);
    arguments.Set("paragon", paragonData);
    auto catalogue = CharacterManager::Get();
    const auto tuning = Pemble::Core::VuStaticVariables::instance();
    const auto start = tuning ? tuning->GetString("startParagon") : std::nullopt;
    arguments.Set("data", catalogue && start ? catalogue->GetParagonData(*start) : nullptr);
    ui->Spawn(PARAGON_BOOK, arguments);
}

void CampaignInfoPopup::GoToMediaScreen() {
    if (auto* scene = CampaignUiSeams::mainScene().get()) scene->ViewMediaScreen();
}

void CampaignInfoPopup::LateTerminate() {
    VuUIEntityInstance::LateTerminate();
    m_subscriptions.clear();
}

}  // namespace Zeph
