/*
 * Lets the player browse paragons and their skins, preview other levels, and put the paragon shown
 * into the current deck. A portrait calls back into SelectNewParagon, which sets the current
 * paragon, skin and view, builds the skin tabs and passes on to SelectParagonSkin. Skin and level
 * changes both end in RefreshScreen, which rereads the owned level from the profile, clamps the
 * preview offset and redraws from those shared fields. Nothing reaches the deck until
 * SelectParagon writes it. Images arrive later through callbacks that check stamps on the screen,
 * so a slow load cannot replace a newer choice.
 */
#include "collection/ParagonInfoScreen.h"

#include <algorithm>
#include <map>

#include "cards/CharacterManager.h"
#include "collection/CollectionTools.h"
#include "core/events/VuEvents.h"
#include "engine/frame/Time.h"
#include "profile/PlayerInfo.h"
#include "rewards/ui/UiTools.h"
#include "rules/tuning/VuStaticVariables.h"

namespace Zeph {

using Hexling::Core::EventParamsInfo;
namespace CT = CollectionTools;
namespace UT = UiTools;

// ---- portraits ----

void ParagonEntry::InitializeEntry(ParagonDataPtr data, ParagonInfoScreen& screen) {
    paragonData = std::move(data);
    // The callback holds a Ref and looks the screen up on each click, so a portrait that outlives
    // the screen does nothing instead of using a dangling pointer.
    const Engine::Ref<ParagonInfoScreen> owner(&screen);
    paragonSelectionScreen = [owner](ParagonDataPtr chosen) {
        if (auto* target = owner.Get()) target->SelectNewParagon(std::move(chosen));
    };
    // Without data the portrait stops here: no buttons are bound and no image is requested.
    if (!paragonData) return;
    auto profile = PlayerInfo::Get();
    const bool owned = profile && profile->paragonsOwned.count(paragonData->id) > 0;
    // The paragon in use counts as unlocked even if paragonsOwned has no entry for it, which is
    // why the lock and the dimming below test both flags.
    const bool inUse = profile && profile->paragonInUse() == paragonData->id;
    if (inUse) SetBorder(true);
    UT::SetActive(chosenBorder, inUse);
    UT::SetActive(lockedObject, !(owned || inUse));
    if (auto* image = catImage.Get(); image && !(owned || inUse)) {
        if (desaturate) image->material = desaturate;
        else image->setColor(Engine::Color{0.45f, 0.45f, 0.45f, 1.0f});
    }
    if (auto catalogue = CharacterManager::Get(); catalogue && catImage.Get()) {
        // The sprite may arrive after this portrait is destroyed, so the callback keeps a Ref and
        // checks it before fading.
        const Engine::Ref<ParagonEntry> self(this);
        catalogue->LoadParagonSquare(paragonData->defaultParagonView(), [self](std::shared_ptr<Engine::Sprite> sprite) {
            if (auto* entry = self.Get()) entry->FadeInParagonSquare(std::move(sprite));
        });
    }
    m_screen = Engine::Ref<Pemble::Unity::UI::VuUIEntityInstance>(&screen);
    CT::Bind(m_subscriptions, button, *this, &ParagonEntry::SelectParagon);
    CT::Bind(m_subscriptions, detailsButton, *this, &ParagonEntry::OpenParagonDetails);
    // Shown while the information screen is registered: no dead control.
    UT::SetActive(detailsButton, CT::IsAvailable("ui_paragon_info_screen"));
}

// The fade runs even when no sprite came back, so a failed load still brings up the image with the
// sprite it already has.
void ParagonEntry::FadeInParagonSquare(std::shared_ptr<Engine::Sprite> sprite) {
    if (sprite) UT::SetSprite(catImage, sprite);
    StartCoroutine(FadeTo(catImage, 1.0f, ParagonFadeInTime()));
}

void ParagonEntry::OpenParagonDetails() {
    EventParamsInfo arguments;
    arguments.Set("ParagonData", paragonData);
    // The information opens over the paragon screen, which is there again once it closes.
    CT::Spawn("ui_paragon_info_screen", arguments);
}

void ParagonEntry::SelectParagon() {
    if (paragonSelectionScreen && paragonData) paragonSelectionScreen(paragonData);
}

// Marks the portrait being viewed. The paragon saved in the deck is marked separately by
// chosenBorder, so browsing moves this border and leaves that one alone.
void ParagonEntry::SetBorder(bool isSelected) {
    if (auto* image = bgBorder.Get()) image->setColor(isSelected ? selectedBorder : originalBorder);
}

// ---- the screen ----

void ParagonInfoScreen::BeginInitialize() {
    VuUIEntityInstance::BeginInitialize();
    // Remembered for Despawn, which reopens the deck builder when this is true.
    isFromDeckBuilder = arguments.GetParameter<bool>("isFromDeckBuilder", false);
    CT::Bind(m_subscriptions, selectButton, *this, &ParagonInfoScreen::SelectParagon);
    CT::Bind(m_subscriptions, nextLevelButton, *this, &ParagonInfoScreen::NextLevel);
    CT::Bind(m_subscriptions, lastLevelButton, *this, &ParagonInfoScreen::LastLevel);
    CT::Bind(m_subscriptions, editDeckButton, *this, &ParagonInfoScreen::GoToEditDeck);
    CT::Bind(m_subscriptions, reputationButton, *this, &ParagonInfoScreen::ShowReputation);
    // Shown while the reputation popup is registered: no dead control.
    UT::SetActive(reputationButton, CT::IsAvailable("ui_reputation_info_popup"));
    // Portraits must exist before the first selection below, because SelectNewParagon walks
    // paragonSelectList to set their borders.
    SetupParagonPortraits();
    auto profile = PlayerInfo::Get();
    auto catalogue = CharacterManager::Get();
    if (profile && catalogue) SelectNewParagon(catalogue->GetParagonData(profile->paragonInUse()));
    if (auto* glow = baseGlow.Get()) glow->setColor(baseGlowNormal);
    if (auto* glow = baseGlow_base.Get()) glow->setColor(baseGlow_baseNormal);
}

// Gives the paragons to show as portraits, in ascending paragonOrder. The map does both the
// sorting and the removal of duplicates: with orders 3, 1 and 3, two portraits result, the one of
// order 1 first.
std::vector<ParagonDataPtr> ParagonInfoScreen::PortraitParagons(const std::vector<std::string>& preloaded) {
    auto profile = PlayerInfo::Get();
    auto catalogue = CharacterManager::Get();
    if (!profile || !catalogue) return {};
    std::map<int, ParagonDataPtr> byOrder;
    for (const auto& data : catalogue->GetAllPlayerParagonData()) {
        if (!data || data->id == "9001" || data->id == "0001") continue;
        const bool listed = std::find(preloaded.begin(), preloaded.end(), data->id) != preloaded.end();
        // A paragon listed in the tuning is left out even when owned, while a hidden one is left
        // out just until the player owns it.
        if (listed || (data->isHidden && profile->paragonsOwned.count(data->id) == 0)) continue;
        byOrder[data->paragonOrder()] = data;                      // a later one of the same order wins
    }
    std::vector<ParagonDataPtr> kept;
    for (const auto& [order, data] : byOrder) kept.push_back(data);
    return kept;
}

void ParagonInfoScreen::SetupParagonPortraits() {
    auto profile = PlayerInfo::Get();
    auto catalogue = CharacterManager::Get();
    if (!profile || !catalogue || !paragonEntriesPrefab || !paragonSelectContent.Get()) return;
    const auto tuning = Pemble::Core::VuStaticVariables::instance();
    // A missing tuning object or list becomes an empty list, which excludes nobody.
    const auto preloaded = tuning ? tuning->GetStringList("preloadedTutorialParagons").value_or(std::vector<std::string>{}) : std::vector<std::string>{};
    for (const auto& data : PortraitParagons(preloaded)) {
        auto* object = paragonEntriesPrefab->Instantiate(paragonSelectContent->sceneObject());
        auto* entry = object ? object->GetComponent<ParagonEntry>() : nullptr;
        // A template without the ParagonEntry component would fail for each later paragon too, so
        // the stray object is destroyed and the loop ends, keeping the portraits made so far.
        if (entry == nullptr) {
            if (object) Engine::Object::Destroy(object);
            return;
        }
        object->SetParent(paragonSelectContent->sceneObject(), false);
        entry->InitializeEntry(data, *this);
        paragonSelectList.emplace_back(entry);
    }
}

// Switches the screen to another paragon, starting from its equipped skin. Null is ignored and
// leaves the current choice as it was, so callers may pass on a failed lookup.
void ParagonInfoScreen::SelectNewParagon(ParagonDataPtr data) {
    if (!data) return;
    // Portraits are matched by data pointer, not by id. This has to come before data is moved into
    // the field, or the comparison would run against an empty pointer.
    for (auto& ref : paragonSelectList)
        if (auto* entry = ref.Get()) entry->SetBorder(entry->paragonData == data);
    currentParagonData = std::move(data);
    // The offset belongs to the previous paragon's level. Without the reset, a preview of two
    // levels up would carry over to the new one.
    previewParagonLevelIncrease = 0;
    auto profile = PlayerInfo::Get();
    currentParagonSkinID = profile ? profile->GetParagonEquippedSkinID(currentParagonData->id) : 0;
    currentParagonView = std::make_shared<ParagonView>(currentParagonData, currentParagonSkinID);
    // The id is read back from the view, so the field agrees with the skin the view really uses.
    currentParagonSkinID = currentParagonView->skinID();
    // The tabs are made before SelectParagonSkin runs, since that call sets the state of each
    // existing tab.
    RefreshSkinSelectTabs();
    RefreshScreen();
    SelectParagonSkin(currentParagonSkinID);
}

// ---- skins ----

void ParagonInfoScreen::SelectParagonSkin(int skinID) {
    if (!currentParagonData) return;
    currentParagonView = std::make_shared<ParagonView>(currentParagonData, skinID);
    currentParagonSkinID = currentParagonView->skinID();
    // RefreshScreen goes first because it updates currentParagonLevel, which
    // FindParagonSkinEntryState reads to decide whether a skin counts as owned.
    RefreshScreen();
    RefreshSkinSelectTabStates();
}

ParagonInfoScreen::ParagonSkinSelectTabsEntry ParagonInfoScreen::ConstructSkinSelectTab() {
    return ParagonSkinSelectTabsEntry{Engine::Ref<ParagonSkinSelectEntry>(CT::Instantiate<ParagonSkinSelectEntry>(activeTabPrefab, activeTabContainer.Get())),
                                      Engine::Ref<ParagonSkinSelectEntry>(CT::Instantiate<ParagonSkinSelectEntry>(inactiveTabPrefab, inactiveTabContainer.Get()))};
}

// Matches the tab pairs to the current paragon's skins, with the index serving as the skin id.
// Pairs are reused and the list never shrinks: after a paragon with 3 skins, one with 2 refills
// pairs 0 and 1 and hides pair 2.
void ParagonInfoScreen::RefreshSkinSelectTabs() {
    if (!currentParagonData) return;
    const std::size_t skins = currentParagonData->skins().size();
    for (std::size_t i = 0; i < std::max(skins, paragonSkinSelectEntries.size()); ++i) {
        if (i >= skins) {
            UT::SetActive(paragonSkinSelectEntries[i].activeTabEntry, false);
            UT::SetActive(paragonSkinSelectEntries[i].inactiveTabEntry, false);
            continue;
        }
        if (i >= paragonSkinSelectEntries.size()) paragonSkinSelectEntries.push_back(ConstructSkinSelectTab());
        // Taken after the possible push_back above, which can reallocate the vector and would
        // invalidate an earlier reference.
        const auto& pair = paragonSkinSelectEntries[i];
        const ParagonView view(currentParagonData, static_cast<int>(i));
        if (auto* active = pair.activeTabEntry.Get()) {
            active->sceneObject()->SetActive(true);
            active->Initialize(view);
        }
        if (auto* inactive = pair.inactiveTabEntry.Get()) {
            inactive->sceneObject()->SetActive(true);
            inactive->Initialize(view);
            const Engine::Ref<ParagonInfoScreen> self(this);
            // Added after Initialize, which drops the old handlers. In the opposite order the tab
            // would lose its click, and without the drop a reused tab would gather one handler per
            // refresh. The index is captured by value because the loop variable is gone by the
            // time of a click.
            inactive->AddOnClicked([self, i] {
                if (auto* screen = self.Get()) screen->SelectParagonSkin(static_cast<int>(i));
            });
        }
    }
}

void ParagonInfoScreen::RefreshSkinSelectTabStates() {
    for (std::size_t i = 0; i < paragonSkinSelectEntries.size(); ++i) {
        const int state = FindParagonSkinEntryState(static_cast<int>(i));
        if (auto* active = paragonSkinSelectEntries[i].activeTabEntry.Get()) active->SetState(state);
        if (auto* inactive = paragonSkinSelectEntries[i].inactiveTabEntry.Get()) inactive->SetState(state);
    }
}

// Combines flags, so an owned skin that is also the current one gives 1 | 2 = 3. A paragon at
// level 0 has no owned skins here, whatever the profile says about the skin itself.
int ParagonInfoScreen::FindParagonSkinEntryState(int skinID) const {
    auto profile = PlayerInfo::Get();
    int state = ParagonSkinSelectEntry::None;
    if (profile && currentParagonData && currentParagonLevel >= 1 && profile->IsParagonSkinOwned(currentParagonData->id, skinID))
        state |= ParagonSkinSelectEntry::Owned;
    if (skinID == currentParagonSkinID) state |= ParagonSkinSelectEntry::Selected;
    return state;
}

// ---- team proficiencies ----

void ParagonInfoScreen::HideAllTeamProficiencyEntries() {
    for (const auto& entry : teamProficiencyEntries) UT::SetActive(entry, false);
}

ParagonTeamProficiencyEntry* ParagonInfoScreen::InstantiateTeamProficiencyEntry() {
    auto* entry = CT::Instantiate<ParagonTeamProficiencyEntry>(paragonTeamProficiencyPrefab, paragonTeamProficiencyContainer.Get());
    if (entry == nullptr) return nullptr;
    const Engine::Ref<ParagonInfoScreen> self(this);
    // Set once when the entry is made; later refreshes reuse the entry together with this handler.
    entry->onExpansionChanged = [self](bool isExpanded, ParagonTeamProficiencyEntry& changed) {
        if (auto* screen = self.Get()) screen->OnParagonProficiencyEntryExpansionChanged(isExpanded, changed);
    };
    teamProficiencyEntries.emplace_back(entry);
    return entry;
}

// Fills one entry for each team that has a proficiency at the adjusted level, after hiding what
// the last refresh showed.
void ParagonInfoScreen::RefreshTeamProficiencyEntries() {
    if (!currentParagonData) return;
    const auto view = std::make_shared<ParagonView>(currentParagonData, currentParagonSkinID);
    HideAllTeamProficiencyEntries();
    const int A = adjustedParagonLevel();
    std::size_t next = 0;
    for (const auto& [team, table] : view->teamProficiencies()) {
        // Skipped teams use up no entry, because next moves on only below. If the second of three
        // teams has a maximum of 0, the third takes entry 1 and no gap appears in the list.
        if (view->GetTeamProficiencyMaxLevel(team, A) < 1) continue;
        ParagonTeamProficiencyEntry* entry = next < teamProficiencyEntries.size() ? teamProficiencyEntries[next].Get() : InstantiateTeamProficiencyEntry();
        ++next;
        if (entry == nullptr) return;
        entry->sceneObject()->SetActive(true);
        // The entry receives A - 1, the same zero-based level that indexes the health table in
        // RefreshScreen.
        entry->Initialize(view, A - 1, team, false);
    }
}

void ParagonInfoScreen::OnParagonProficiencyEntryExpansionChanged(bool isExpanded, ParagonTeamProficiencyEntry& entry) {
    // Collapse notices end here, so entries closed by CollapseOtherEntries cannot start a scroll
    // or another round of collapsing.
    if (!isExpanded) return;
    CollapseOtherEntries(teamProficiencyEntries, entry);
    StartCoroutine(MoveTeamEntryToTop(entry));
}

// This is no coroutine itself: it turns the reference into a Ref at once and passes the list by
// value, so the routine holds nothing that could dangle across frames.
Engine::Routine ParagonInfoScreen::MoveTeamEntryToTop(ParagonTeamProficiencyEntry& entry) {
    return MoveEntryToTop(paragonTeamProficiencyScrollRect, teamProficiencyEntries, Engine::Ref<ParagonTeamProficiencyEntry>(&entry), teamLerpDuration);
}

void ParagonInfoScreen::ShowReputation() {
    if (!currentParagonData || CT::IsSpawned("ui_reputation_info_popup")) return;
    EventParamsInfo arguments;
    arguments.Set("paragonData", currentParagonData);
    CT::Spawn("ui_reputation_info_popup", arguments);
}

// Clears the handle as well, so a later call does not stop a routine that was already stopped.
void ParagonInfoScreen::StopArtFade() {
    if (m_artFade) StopCoroutine(m_artFade);
    m_artFade = {};
}

void ParagonInfoScreen::FadeInParagon(std::shared_ptr<Engine::Sprite> sprite) {
    StopArtFade();
    if (sprite) UT::SetSprite(paragonImage, sprite);
    m_artFade = StartCoroutine(FadeTo(paragonImage, 1.0f, ParagonFadeInTime()));
}

// True when the paragon and skin shown cannot be selected. Skin 0 needs nothing beyond owning the
// paragon; other skins must be owned themselves. Without a profile or a paragon the answer is
// true.
bool ParagonInfoScreen::locked() const {
    auto profile = PlayerInfo::Get();
    if (!profile || !currentParagonData) return true;
    const bool owned = profile->paragonsOwned.count(currentParagonData->id) > 0;
    return !(owned && (currentParagonSkinID == 0 || profile->IsParagonSkinOwned(currentParagonData->id, currentParagonSkinID)));
}

// Keeps level plus offset between 1 and top + 1. With top = 4 and L = 3 the offset may run from -2
// to 2; with L = 0 it runs from 1 to 5, so an unowned paragon is previewed at level 1. The inner
// max keeps the upper bound from falling below the lower one, for which std::clamp is undefined.
void ParagonInfoScreen::ClampParagonLevel() {
    if (!currentParagonData) return;
    const int top = currentParagonData->maxUpgradeLevel();       // M
    const int L = currentParagonLevel;
    previewParagonLevelIncrease = std::clamp(previewParagonLevelIncrease, 1 - L, std::max(top - L + 1, 1 - L));
    UT::SetActive(increaseArrow, L + previewParagonLevelIncrease < top + 1);
    UT::SetActive(decreaseArrow, L + previewParagonLevelIncrease > 1);
}

// Redraws the screen from the profile and the current fields. The level and the clamped offset
// come first, because the proficiency entries and the texts further down depend on the adjusted
// level.
void ParagonInfoScreen::RefreshScreen() {
    auto profile = PlayerInfo::Get();
    if (!currentParagonData || !profile) return;
    const std::string& id = currentParagonData->id;
    const auto owned = profile->paragonsOwned.find(id);
    // A paragon that is missing from the profile, or stored with a level below 1, is treated as
    // level 0.
    currentParagonLevel = owned == profile->paragonsOwned.end() || owned->second < 1 ? 0 : owned->second;
    ClampParagonLevel();
    RefreshTeamProficiencyEntries();
    const int L = currentParagonLevel;

    const int shards = std::max(profile->GetParagonShards(id), 0);
    const auto& cost = currentParagonData->cost();
    // cost is indexed by the owned level, so cost[L] is the price of the next one. With five
    // costs, level 2 reads cost[2], while level 5 is past the end, counts as maxed and shows the
    // last cost.
    const bool maxed = L >= static_cast<int>(cost.size());
    const int needed = !maxed ? cost[static_cast<std::size_t>(L)] : (cost.empty() ? 0 : cost.back());
    if (auto* slider = tokenSlider.Get()) {
        slider->minValue = maxed ? 1.0f : 0.0f;
        // At least 1, so a cost of zero does not leave the slider with an empty range.
        slider->maxValue = maxed ? 1.0f : static_cast<float>(std::max(needed, 1));
        slider->SetValueWithoutNotify(maxed ? 1.0f : static_cast<float>(shards));
    }
    const UT::Numbers numbers{{"currentShard", static_cast<double>(shards)}, {"shardNeeded", static_cast<double>(needed)}};
    UT::SetText(tokenAmount, UT::Translate(maxed ? "shard_max" : "shard_amount", {}, numbers));

    const ParagonView view(currentParagonData, currentParagonSkinID);
    if (auto catalogue = CharacterManager::Get()) {
        const std::weak_ptr<bool> alive = m_alive;
        const Engine::Ref<ParagonInfoScreen> self(this);
        // Shard icon and artwork have separate stamps, so a new request for one does not discard a
        // pending result for the other.
        const unsigned shardStamp = ++m_shardStamp;
        if (shardImage.Get())
            catalogue->LoadParagonShardImage(currentParagonData->defaultParagonView(), [alive, self, shardStamp](std::shared_ptr<Engine::Sprite> sprite) {
                if (auto* screen = alive.expired() ? nullptr : self.Get(); screen && sprite && screen->m_shardStamp == shardStamp) UT::SetSprite(screen->shardImage, sprite);
            });
        if (auto* image = paragonImage.Get()) {
            // If the player switches while request 5 is loading, the next one takes 6, and the
            // result of 5 is dropped on arrival. The stamp and the transparent colour are both set
            // before the load, so they also hold if the callback runs at once.
            const unsigned stamp = ++m_imageStamp;
            // An earlier choice's fade would bring its art back while this one's is on its way.
            StopArtFade();
            image->setColor(Engine::Color{1.0f, 1.0f, 1.0f, 0.0f});
            catalogue->LoadParagonImage(view, [alive, self, stamp](std::shared_ptr<Engine::Sprite> sprite) {
                auto* screen = alive.expired() ? nullptr : self.Get();
                if (screen == nullptr || screen->m_imageStamp != stamp) return;
                screen->FadeInParagon(std::move(sprite));
            });
        }
    }

    const bool isLocked = locked();
    UT::SetActive(paragonLevel, !isLocked);
    UT::SetActive(lockedObject, isLocked);
    UT::SetActive(lockHex, isLocked);
    const bool inUse = profile->paragonInUse() == id && profile->GetParagonEquippedSkinID(id) == currentParagonSkinID;
    bool interactable = !inUse && !isLocked;
    UT::SetActive(paragonSelectedObject, inUse);
    // A locked choice keeps the button visible but not interactable, with selectObject hidden; the
    // choice in use hides the button altogether.
    UT::SetActive(selectButton, !inUse);
    UT::SetActive(selectObject, interactable);
    // When the start paragon is in use and on view, it shows neither a select prompt, a selected
    // mark nor lockedObject. This must follow the general settings above, because it overrides
    // them.
    if (profile->paragonInUse() == CT::TuningString("startParagon") && id == profile->paragonInUse()) {
        interactable = false;
        UT::SetActive(selectObject, false);
        UT::SetActive(paragonSelectedObject, false);
        UT::SetActive(lockedObject, false);
    }
    if (auto* button = selectButton.Get()) button->SetInteractable(interactable);

    const int A = adjustedParagonLevel();
    UT::SetText(paragonLvl, UT::Translate("paragon_lvl", {}, {{"lvl", static_cast<double>(A)}}));
    // This text shows the owned level, while paragonLvl above follows the previewed one.
    UT::SetText(paragonLevel, UT::FormatN0(L));
    // A level without a health value shows 0.
    const auto health = NullableAt(currentParagonData->health, A - 1);
    UT::SetText(healthValueText, UT::FormatN0(health.HasValue() ? static_cast<int>(health) : 0));
    UT::SetText(paragonName, UT::Translate(currentParagonData->nameLocalizationKey));
}

void ParagonInfoScreen::NextLevel() {
    // May step past the limit; ClampParagonLevel, called by RefreshScreen, pulls the offset back
    // before it is used.
    ++previewParagonLevelIncrease;
    RefreshScreen();
}

void ParagonInfoScreen::LastLevel() {
    --previewParagonLevelIncrease;
    RefreshScreen();
}

// Puts the paragon and skin shown into the current deck. Does nothing without a deck or while the
// choice is locked, so the check does not rest on the button's state alone.
void ParagonInfoScreen::SelectParagon() {
    auto profile = PlayerInfo::Get();
    auto* deck = profile ? profile->GetCurrentDeck() : nullptr;
    if (!currentParagonData || deck == nullptr || locked()) return;
    const std::string id = currentParagonData->id;
    // Read before the deck is overwritten, since it decides the event: the same paragon again
    // means a skin change, a different one means a new selection.
    const std::string before = deck->paragonID;
    deck->paragonID = id;
    if (profile->IsParagonSkinOwned(id, currentParagonSkinID) || currentParagonSkinID == 0) profile->SetParagonEquippedSkinID(id, currentParagonSkinID);
    // Sent after deck and skin are written, so listeners that read the profile find the new
    // choice.
    Hexling::Core::VuEvents::DispatchEventWithNamedParameters(before == id ? EVENT_CHANGED_PARAGON_SKIN : EVENT_SELECTED_PARAGON, std::string(PARAM_PARAGON_ID), id,
                                                              std::string(PARAM_SKIN_ID), currentParagonSkinID);
    for (auto& ref : paragonSelectList)
        if (auto* entry = ref.Get()) UT::SetActive(entry->chosenBorder, entry->paragonData == currentParagonData);
    RefreshScreen();
    StartCoroutine(ShowGlow());
}

namespace {

// Blends each channel, alpha included. t is not clamped, so callers keep it within 0 to 1.
Engine::Color Lerp(const Engine::Color& from, const Engine::Color& to, float t) {
    return Engine::Color{from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
}

}  // namespace

// Plays the glow after a selection: about 0.1 s up, 0.5 s held and 1 s back down. At 60 frames per
// second t grows by about 0.17 per frame on the way up, so the rise takes some six frames.
Engine::Routine ParagonInfoScreen::ShowGlow() {
    constexpr float kRiseSpeed = 10.0f;                // per second: a tenth of a second up
    constexpr float kHoldSeconds = 0.5f;
    if (baseGlow.Get() == nullptr || baseGlow_base.Get() == nullptr) {
        auto frame = Engine::WaitForNextFrame{};
        co_yield frame;
        co_return;
    }
    // Both images take the blend of their own two colours; false once either is gone.
    const auto paint = [this](bool rising, float t) {
        // Looked up on each call, because either image can disappear while the routine waits
        // between frames.
        auto* glow = baseGlow.Get();
        auto* glowBase = baseGlow_base.Get();
        if (glow == nullptr || glowBase == nullptr) return false;
        glow->setColor(rising ? Lerp(baseGlowNormal, baseGlowSelected, t) : Lerp(baseGlowSelected, baseGlowNormal, t));
        glowBase->setColor(rising ? Lerp(baseGlow_baseNormal, baseGlow_baseSelected, t) : Lerp(baseGlow_baseSelected, baseGlow_baseNormal, t));
        return true;
    };
    for (float t = 0.0f; t < 1.0f;) {
        if (!paint(true, t)) co_return;
        auto frame = Engine::WaitForNextFrame{};
        co_yield frame;
        t += kRiseSpeed * Engine::Time::deltaTime();
    }
    // The loop ends once t reaches 1 without painting that value, so the full colour is set here.
    // The fall ends the same way, which leaves the images exactly at their normal colours.
    if (!paint(true, 1.0f)) co_return;
    auto hold = Engine::WaitForSeconds(kHoldSeconds);
    co_yield hold;
    for (float t = 0.0f; t < 1.0f;) {
        if (!paint(false, t)) co_return;
        auto frame = Engine::WaitForNextFrame{};
        co_yield frame;
        t += Engine::Time::deltaTime();
    }
    paint(false, 1.0f);
    auto last = Engine::WaitForNextFrame{};
    co_yield last;
}

void ParagonInfoScreen::GoToEditDeck() {
    isFromDeckBuilder = false;                        // the builder opens once
    CT::Spawn("ui_deck_builder_screen");
    Despawn();
}

void ParagonInfoScreen::Despawn() {
    // The flag is copied and cleared before the base call, so a second Despawn does not open the
    // builder again.
    const bool back = isFromDeckBuilder;
    isFromDeckBuilder = false;
    VuUIEntityInstance::Despawn();
    if (back) CT::Spawn("ui_deck_builder_screen");
}

void ParagonInfoScreen::LateTerminate() {
    VuUIEntityInstance::LateTerminate();
    // Releases the button bindings made in BeginInitialize.
    m_subscriptions.clear();
    *m_alive = false;
}

}  // namespace Zeph
