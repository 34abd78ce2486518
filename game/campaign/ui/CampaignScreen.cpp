// The campaign map screen.
//   Opening          BeginInitialize: maps, the map to show, the deck selector, the fill task
//   Fill             FillMap: title, background, rows one per frame, the move to the map to play
//   Refill           RefreshMap, ShowNextMap, ShowPrevMap, JumpToQuestScreen
//   Popups           CheckForFirstMap, CheckAndShowUpgradeReminder
//   Promotion tile   RefreshPromotions
//   Leaving          visibility, back key, termination
#include "campaign/ui/CampaignScreen.h"

#include <algorithm>

#include "campaign/CampaignData.h"
#include "campaign/CampaignManager.h"
#include "campaign/ui/CampaignUiSeams.h"
#include "campaign/ui/StoryEntry.h"
#include "cards/CharacterManager.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "engine/frame/Time.h"
#include "profile/PlayerInfo.h"
#include "rewards/ui/UiTools.h"
#include "rules/tuning/VuStaticVariables.h"
#include "shop/PurchaseManager.h"
#include "shop/ShopPurchasePipeline.h"
#include "shop/catalogue/ShopItemData.h"
#include "ui/manager/VuUIManager.h"

namespace Zeph {

using Hexling::Core::EventParamsInfo;
using Hexling::Core::VuEvents;
using Hexling::Core::VuLogger;
namespace UT = UiTools;

namespace {

constexpr const char* kLog = "Campaign";

bool Unlocked(const char* content) {
    auto profile = PlayerInfo::Get();
    return profile && profile->IsContentUnlocked(content, true);
}

ICampaignMainScene* Scene() { return CampaignUiSeams::mainScene().get(); }

int Wrap(int index, int count) { return count <= 0 ? 0 : ((index % count) + count) % count; }

}  // namespace

// ---- opening ----

void CampaignScreen::BeginInitialize() {
    VuUIEntityInstance::BeginInitialize();
    VuEvents::RegisterEventListener(EVENT_JUMP_MAP, *this, [this](const EventParamsInfo& epi) { JumpToQuestScreen(epi); });
    VuEvents::RegisterEventListener("COMPLETEDPURCHASE", *this, [this] { RefreshPromotions(); });
    timeStarted = Engine::Time::realtimeSinceStartup();
    const Engine::Ref<CampaignScreen> self(this);
    if (auto* next = nextMapButton.Get()) m_subscriptions.push_back(next->onClick.Connect([self] {
        if (auto* screen = self.Get()) screen->ShowNextMap();
    }));
    if (auto* prev = prevMapButton.Get()) m_subscriptions.push_back(prev->onClick.Connect([self] {
        if (auto* screen = self.Get()) screen->ShowPrevMap();
    }));

    isCampaign = arguments.GetParameter<bool>(ARG_CAMPAIGN, false);
    if (const auto* id = arguments.Get(ARG_MAP_ID); id && id->kind() == Hexling::Core::EventParam::Kind::Text) mapID = id->ToString();

    auto manager = CampaignManager::Get();
    usableMaps = manager ? manager->GetVisibleMapData() : std::vector<const MapData*>{};
    const StoryData* suggested = manager ? manager->GetNextSuggestedStoryEntry() : nullptr;
    const int count = static_cast<int>(usableMaps.size());
    if (suggested == nullptr) {
        const auto locked = std::find_if(usableMaps.begin(), usableMaps.end(), [](const MapData* map) { return !map->isUnlocked(); });
        mapNumber = locked != usableMaps.end() ? static_cast<int>(locked - usableMaps.begin()) : std::max(0, count - 1);
    } else if (!mapID.empty()) {
        const auto named = std::find_if(usableMaps.begin(), usableMaps.end(), [this](const MapData* map) { return map->id == mapID; });
        if (named != usableMaps.end()) mapNumber = static_cast<int>(named - usableMaps.begin());
    }
    for (int i = 0; i < count; ++i) {
        const MapData* map = usableMaps[static_cast<std::size_t>(i)];
        const bool qualifies = suggested == nullptr ? !map->isComplete()
                                                    : std::find(map->storyID.begin(), map->storyID.end(), suggested->id) != map->storyID.end();
        if (qualifies) {
            inclompleteMapNumber = i;
            break;
        }
    }
    if (count > 0) {
        const int loading = std::min(std::max(mapNumber, inclompleteMapNumber), count - 1);
        VuEvents::DispatchEvent(std::string(EVENT_LOADING_MAP_PREFIX) + usableMaps[static_cast<std::size_t>(loading)]->id);
    }
    CheckForFirstMap();
    StartCoroutine(ActivateDeckSelector(), "CampaignScreen.ActivateDeckSelector");
    slowLoadFinished = false;
    StartCoroutine(FillMap(), "CampaignScreen.FillMap");
}

Engine::Routine CampaignScreen::ActivateDeckSelector() {
    auto wait = Engine::WaitForSeconds(0.5f);
    co_yield wait;
    if (auto* scene = Scene(); scene && scene->hasMainBaseScreen()) scene->ActivateDeckSelectionButton();
}

// ---- the fill ----

void CampaignScreen::ShowMapTitleAndBackground(bool atOnce) {
    if (mapData == nullptr) return;
    UT::SetText(mapNameText, UT::Translate(mapData->titleLoc));
    const std::string path = std::string(BACKGROUND_FOLDER) + mapData->background;
    if (atOnce) {
        background = UT::LoadSprite(path);
        if (auto* scene = Scene()) scene->SetBackgroundImage(background);
        return;
    }
    const std::weak_ptr<bool> alive = m_alive;
    const Engine::Ref<CampaignScreen> self(this);
    UT::LoadSpriteAsync(path, [alive, self](std::shared_ptr<Engine::Sprite> sprite) {
        auto* screen = alive.expired() ? nullptr : self.Get();
        if (screen == nullptr || !sprite) return;
        screen->background = sprite;
        if (auto* scene = Scene()) scene->SetBackgroundImage(sprite);
    });
}

StoryEntry* CampaignScreen::MakeRow(Engine::SceneObject* parent) {
    auto* object = UT::Instantiate(storyEntryPrefab, parent, "CampaignScreen");
    auto* row = object ? object->GetComponent<StoryEntry>() : nullptr;
    if (row == nullptr) {
        if (object) Engine::Object::Destroy(object);
        VuLogger::LogError(kLog, "[CampaignScreen] The row template \"" + storyEntryPrefab + "\" has no story row");
        return nullptr;
    }
    storyObj.emplace_back(row);
    return row;
}

Engine::Routine CampaignScreen::FillMap() {
    auto fixed = Engine::WaitForFixedUpdate{};
    co_yield fixed;
    auto frame = Engine::WaitForNextFrame{};
    co_yield frame;
    auto manager = CampaignManager::Get();
    const int count = static_cast<int>(usableMaps.size());
    if (!isCampaign || count == 0) {
        auto another = Engine::WaitForNextFrame{};
        co_yield another;
    } else {
        mapData = usableMaps[static_cast<std::size_t>(Wrap(inclompleteMapNumber, count))];
        if (!mapID.empty() && manager) {
            if (const MapData* named = manager->GetMapData(mapID)) mapData = named;
        }
        ShowMapTitleAndBackground(false);
        if (mapData->isUnlocked() && manager) {
            const StoryData* suggested = manager->GetNextSuggestedStoryEntry();
            auto* container = storyContainer.Get();
            for (const auto& id : mapData->storyID) {
                const StoryData* story = manager->GetStoryData(id);
                if (story == nullptr) {
                    VuLogger::LogWarning(kLog, "[CampaignScreen] The map \"" + mapData->id + "\" names no story \"" + id + "\"");
                    continue;
                }
                StoryEntry* row = MakeRow(sceneObject());
                if (row != nullptr) {
                    const Engine::Ref<StoryEntry> rowRef(row);
                    const Engine::Ref<Engine::Transform> containerRef(container);
                    row->onInitFinished.Add([rowRef, containerRef] {
                        auto* shown = rowRef.Get();
                        auto* under = containerRef.Get();
                        if (shown && under) shown->sceneObject()->SetParent(under->sceneObject(), false);
                    });
                    row->Initialize(story, mapData, story == suggested);
                }
                auto next = Engine::WaitForNextFrame{};
                co_yield next;
            }
            const float waitStarted = Engine::Time::realtimeSinceStartup();
            auto allReported = Engine::WaitUntil([this, waitStarted] {
                const bool done = std::all_of(storyObj.begin(), storyObj.end(), [](const Engine::Ref<StoryEntry>& r) {
                    auto* row = r.Get();
                    return row == nullptr || row->hasReportedInit();
                });
                return done || Engine::Time::realtimeSinceStartup() - waitStarted >= ROW_REPORT_TIMEOUT_SECONDS;
            });
            co_yield allReported;
            for (const auto& ref : storyObj) {
                auto* row = ref.Get();
                if (row == nullptr) continue;
                if (!row->hasReportedInit()) {
                    VuLogger::LogWarning(kLog, "[CampaignScreen] A story row's art did not arrive in time; the row is shown without it");
                    if (auto* under = storyContainer.Get()) row->sceneObject()->SetParent(under->sceneObject(), false);
                }
                row->sceneObject()->SetSiblingIndex(row->sceneObject()->parent() ? row->sceneObject()->parent()->childCount() - 1 : 0);
            }
        }
        if (Unlocked("MailAndInventoryScreen") && mapNumber < inclompleteMapNumber && inclompleteMapNumber < count) {
            auto second = Engine::WaitForSeconds(1.0f);
            co_yield second;
            mapData = usableMaps[static_cast<std::size_t>(inclompleteMapNumber)];
            mapNumber = inclompleteMapNumber;
            CheckForFirstMap();
        }
    }
    FinishMap(true);
    VuEvents::DispatchEventWithNamedParameters(EVENT_LOAD_COMPLETED, std::string(PARAM_SECONDS_SINCE_START),
                                               Engine::Time::realtimeSinceStartup() - timeStarted);
    if (mapData) VuEvents::DispatchEvent(std::string(EVENT_LOADED_MAP_PREFIX) + mapData->id);
    slowLoadFinished = true;
}

void CampaignScreen::FinishMap(bool updateMapNumber) {
    UT::SetActive(loadingIndicator, false);
    const bool empty = std::none_of(storyObj.begin(), storyObj.end(), [](const Engine::Ref<StoryEntry>& r) { return r.Get() != nullptr; });
    if (empty) {
        if (mapData == nullptr || mapData->isUnlocked()) {
            VuEvents::DispatchEvent(EVENT_MAP_SHOWN_NO_CONTENT);
            UT::SetText(noContentText, UT::Translate("more_coming_soon_label"));
        } else {
            UT::SetText(noContentText, UT::Translate(mapData->lockedLocalizationKey));
        }
    }
    UT::SetActive(noContentPanel, empty);
    if (mapData) CheckAndShowUpgradeReminder(mapData);
    RefreshPromotions();
    if (updateMapNumber) mapNumber = inclompleteMapNumber;
    UpdateNavigationButtons();
}

// ---- refill and navigation ----

void CampaignScreen::ClearRows() {
    for (const auto& ref : storyObj) {
        if (auto* row = ref.Get()) Engine::Object::Destroy(row->sceneObject());
    }
    storyObj.clear();
}

void CampaignScreen::RefreshMap() {
    ClearRows();
    const int count = static_cast<int>(usableMaps.size());
    if (count == 0) {
        mapData = nullptr;
        FinishMap(false);
        return;
    }
    mapData = usableMaps[static_cast<std::size_t>(Wrap(mapNumber, count))];
    ShowMapTitleAndBackground(true);
    auto manager = CampaignManager::Get();
    if (mapData->isUnlocked() && manager) {
        const StoryData* suggested = manager->GetNextSuggestedStoryEntry();
        auto* container = storyContainer.Get();
        for (const auto& id : mapData->storyID) {
            const StoryData* story = manager->GetStoryData(id);
            if (story == nullptr || container == nullptr) continue;
            if (StoryEntry* row = MakeRow(container->sceneObject())) row->Initialize(story, mapData, story == suggested);
        }
    }
    FinishMap(false);
    VuEvents::DispatchEvent(std::string(EVENT_LOADED_MAP_PREFIX) + mapData->id);
}

void CampaignScreen::ShowNextMap() {
    if (auto* scene = Scene()) scene->ResetBackgroundImage();
    mapNumber = Wrap(mapNumber + 1, static_cast<int>(usableMaps.size()));
    RefreshMap();
}

void CampaignScreen::ShowPrevMap() {
    if (auto* scene = Scene()) scene->ResetBackgroundImage();
    mapNumber = mapNumber - 1 < 0 ? std::max(0, static_cast<int>(usableMaps.size()) - 1) : mapNumber - 1;
    RefreshMap();
}

void CampaignScreen::UpdateNavigationButtons() {
    const int last = static_cast<int>(usableMaps.size()) - 1;
    UT::SetActive(prevMapButton, mapNumber > 0);
    UT::SetActive(nextMapButton, mapNumber < last);
}

void CampaignScreen::JumpToQuestScreen(const EventParamsInfo& epi) {
    std::string id;
    if (const auto* value = epi.Get(ARG_MAP_ID); value && !value->IsNull()) id = value->ToString();
    if (!id.empty()) {
        const auto named = std::find_if(usableMaps.begin(), usableMaps.end(), [&id](const MapData* map) { return map->id == id; });
        if (named != usableMaps.end()) mapNumber = static_cast<int>(named - usableMaps.begin());
    }
    if (slowLoadFinished) RefreshMap();
}

// ---- popups ----

void CampaignScreen::CheckForFirstMap() {
    auto manager = CampaignManager::Get();
    auto profile = PlayerInfo::Get();
    if (mapData == nullptr || !manager || !profile || !mapData->isUnlocked() || mapData->storyID.empty()) return;
    const StoryData* first = manager->GetStoryData(mapData->storyID.front());
    if (first == nullptr || !first->isUnlocked()) return;
    const auto tuning = Pemble::Core::VuStaticVariables::instance();
    const auto tutorial = tuning ? tuning->GetString("tutorialStory") : std::nullopt;
    if (tutorial && *tutorial == first->id) return;
    const auto& seen = profile->mapsSeenWithPopup;
    if (std::find(seen.begin(), seen.end(), mapData->id) != seen.end() || !profile->IsContentUnlocked("FirstEnterMap", true)) return;
    // One introduction waits at a time: the popup marks its map seen only when it opens.
    for (const auto& queued : profile->delayedPopupQueue)
        if (queued.prototypeID == NEW_MAP_POPUP) return;

    CardTeam team = CardTeam::Strays;
    if (auto catalogue = CharacterManager::Get()) {
        if (auto card = catalogue->GetCardData(first->paragonID)) team = card->team;
    }
    std::shared_ptr<const MapData> map;
    if (auto it = manager->mapDatas.find(mapData->id); it != manager->mapDatas.end()) map = it->second;
    DelayedMainMenuPopupInfo record;
    record.priority = NEW_MAP_POPUP_PRIORITY;
    record.prototypeID = NEW_MAP_POPUP;
    record.open = [map, team] {
        auto ui = Pemble::Unity::UI::VuUIManager::Get();
        if (!ui) return;
        EventParamsInfo args;
        args.Set("map", map);
        args.Set("team", team);
        ui->Spawn(NEW_MAP_POPUP, args);
    };
    const Engine::Ref<CampaignScreen> self(this);
    const std::weak_ptr<bool> alive = m_alive;
    record.callback = [self, alive] {
        if (auto* screen = alive.expired() ? nullptr : self.Get()) screen->RefreshMap();
    };
    profile->delayedPopupQueue.Enqueue(std::move(record));
}

void CampaignScreen::CheckAndShowUpgradeReminder(const MapData* currentMap) {
    auto profile = PlayerInfo::Get();
    const auto tuning = Pemble::Core::VuStaticVariables::instance();
    auto manager = CampaignManager::Get();
    if (!profile || !tuning || !manager || currentMap == nullptr || profile->hasSeenUpgradeReminder) return;
    if (tuning->GetString("upgradeRemindMap").value_or("") != currentMap->id) return;
    const MissionData* mission = manager->GetMissionData(tuning->GetString("upgradeRemindCompletedMission").value_or(""));
    if (mission == nullptr || !mission->isComplete()) return;
    if (profile->UpgradeCurrency() >= tuning->GetFloat("upgradeRemindMinCurrency")) {
        DelayedMainMenuPopupInfo record;
        record.priority = UPGRADE_REMINDER_PRIORITY;
        record.prototypeID = UPGRADE_REMINDER_POPUP;
        profile->delayedPopupQueue.Enqueue(std::move(record));
    }
    profile->hasSeenUpgradeReminder = true;
}

// ---- the promotion tile ----

void CampaignScreen::RefreshPromotions() {
    if (!Unlocked("BoxPromotionAnimation") || mapData == nullptr) return;
    if (!boxPromotion.Get()) {
        auto* container = boxPromotionContainer.Get();
        if (container == nullptr || boxPromotionPrefab.empty()) return;
        if (auto* tile = UT::Instantiate(boxPromotionPrefab, container->sceneObject(), "CampaignScreen")) boxPromotion = tile;
    }
    auto* tile = boxPromotion.Get();
    IBoxPromotionEntry* entry = nullptr;
    if (tile != nullptr) {
        for (const auto& component : tile->components())
            if ((entry = dynamic_cast<IBoxPromotionEntry*>(component.get())) != nullptr) break;
    }
    if (entry == nullptr) return;
    auto manager = CampaignManager::Get();
    bool unlocked = true;
    for (const auto& id : mapData->storyID) {
        const StoryData* story = manager ? manager->GetStoryData(id) : nullptr;
        if (story == nullptr || story->missionsCompleted() < 1) unlocked = false;
    }
    std::shared_ptr<ShopItemData> chosen;
    if (auto shop = PurchaseManager::Get()) {
        const auto& promotions = mapData->shopItemPromotions;
        for (std::size_t i = 0; i < promotions.size() && !chosen; ++i) {
            auto item = shop->GetShopItemData(promotions[i]);
            if (!item || ShopPurchasePipeline::IsItemSoldOut(*item)) continue;
            if (i + 1 == promotions.size() || item->IsVisibleInShop(false, true)) chosen = item;
        }
    }
    entry->Initialize(std::move(chosen), unlocked);
}

// ---- visibility and leaving ----

void CampaignScreen::OnBecomeVisible() {
    VuUIEntityInstance::OnBecomeVisible();
    if (auto* scene = Scene()) scene->SetBackgroundImage(background);
}

void CampaignScreen::OnBecomeHidden() {
    VuUIEntityInstance::OnBecomeHidden();
    if (auto* scene = Scene()) scene->SetDefaultImage();
}

bool CampaignScreen::OnBackButtonPressed() {
    if (!Unlocked("Frontend")) return true;
    return VuUIEntityInstance::OnBackButtonPressed();
}

void CampaignScreen::LateTerminate() {
    VuUIEntityInstance::LateTerminate();
    m_subscriptions.clear();
    ClearRows();
    if (auto* scene = Scene()) {
        scene->SetDefaultImage();
        scene->DeactivateDeckSelectionButton();
        scene->ShowMainMenu();   // the menu comes back unless the player went on to another screen of its kind
    }
}

}  // namespace Zeph
