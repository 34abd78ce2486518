// The cat catalogue.
//   One entry        CatabaseCatEntry: Initialize, labels, images, indicators, Click, details
//   The popup        BeginInitialize, GetUsableCardData, SlowLoadEntries, CreateEntryForCard,
//                    OnCatabaseEntryClicked, FinalizeCatabaseEntries, LateTerminate
#include "collection/CatabasePopup.h"

#include <algorithm>
#include <utility>

#include "cards/CardInstance.h"
#include "cards/CharacterManager.h"
#include "collection/CardDetailsPopup.h"
#include "collection/CollectionTools.h"
#include "core/base/VuLogger.h"
#include "core/events/EventParamsInfo.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "profile/PlayerInfo.h"
#include "rewards/ui/UiTools.h"
#include "ui/widgets/VuRenderTools.h"
#include "ui/widgets/VuTable.h"

namespace Zeph {

using Hexling::Core::VuLogger;
namespace CT = CollectionTools;
namespace UT = UiTools;

// ---- one entry ----

void CatabaseCatEntry::Awake() {
    CT::Bind(m_subscriptions, button, *this, &CatabaseCatEntry::Click);
    CT::Bind(m_subscriptions, detailsButton, *this, &CatabaseCatEntry::SpawnCardDetailsPopup);
}

void CatabaseCatEntry::setSelected(bool selected) {
    m_isSelected = selected;
    UT::SetActive(selectedObj, selected);
}

// Without a profile or a card this is false, and so is isEverOwned, which keeps the unviewed
// marker off in that case.
bool CatabaseCatEntry::isViewed() const {
    auto profile = PlayerInfo::Get();
    return m_cardData && profile && profile->catabaseCatsSeen.contains(m_cardData->id);
}

bool CatabaseCatEntry::isEverOwned() const {
    auto profile = PlayerInfo::Get();
    return m_cardData && profile && profile->cardsEverOwned.contains(m_cardData->id);
}

// A null card leaves the entry showing what it showed before.
void CatabaseCatEntry::Initialize(CardDataPtr card) {
    if (!card) return;
    m_cardData = std::move(card);
    InitializeLabels();
    InitializeImages();
    // OnEnterPool clears m_cardData, so a null here means the entry went back to its pool while
    // the images were being requested, and its indicators must stay untouched.
    if (m_cardData) InitializeIndicators();
}

void CatabaseCatEntry::InitializeLabels() {
    if (!m_cardData) return;
    UT::SetText(nameLabel, UT::Translate(m_cardData->nameLocalizationKey));
    UT::SetText(flavourTextLabel, UT::Translate("catabase_placeholder_flavour_text"));
}

void CatabaseCatEntry::InitializeImages() {
    auto catalogue = CharacterManager::Get();
    if (!m_cardData || !catalogue) return;
    if (const auto* team = catalogue->GetTeamData(m_cardData->team)) UT::SetSprite(teamIconImage, UT::LoadSprite(team->teamIconPathLowQuality));
    // The four badges are switched as a set, so one missing badge leaves them all alone. An epic
    // card turns on epicRarity and turns off the other three.
    if (commonRarity.Get() && rareRarity.Get() && epicRarity.Get() && legendaryRarity.Get()) {
        const Rarity rarity = m_cardData->rarity;
        if (rarity != Rarity::none && rarity != Rarity::uncommon) {
            UT::SetActive(commonRarity, rarity == Rarity::common);
            UT::SetActive(rareRarity, rarity == Rarity::rare);
            UT::SetActive(epicRarity, rarity == Rarity::epic);
            UT::SetActive(legendaryRarity, rarity == Rarity::legendary);
        }
    }

    // The pictures last: an answer may come at once, and a missing portrait sends the entry back
    // to its pool before this returns.
    m_lastRequestGuid = Hexling::Core::Guid::NewGuid();
    const auto request = m_lastRequestGuid;
    const std::weak_ptr<bool> alive = m_alive;
    const Engine::Ref<CatabaseCatEntry> self(this);
    // An answer is applied only while the entry still waits for it: a reused entry never shows
    // the art of the card it showed before.
    const auto current = [alive, self, request]() -> CatabaseCatEntry* {
        // The weak token is tested before the reference is resolved, and the request id is
        // compared last because it lives inside the entry.
        auto* entry = alive.expired() ? nullptr : self.Get();
        return entry && entry->m_lastRequestGuid == request ? entry : nullptr;
    };
    if (cardImage.Get())
        catalogue->LoadCardImage(*m_cardData, [current](std::shared_ptr<Engine::Sprite> sprite) {
            auto* entry = current();
            // A missing card image is simply ignored and raises no signal, unlike a missing
            // portrait, which is reported below.
            if (!entry || !sprite) return;
            UT::SetSprite(entry->cardImage, sprite);
            entry->onCardImageLoaded.Emit(true);
        });
    // The sprite the portrait started with is remembered once, before the first answer can replace
    // it, so that OnEnterPool can put it back. The separate flag is needed because that sprite may
    // itself be null.
    if (auto* portrait = portraitImage.Get(); portrait && !m_portraitRemembered) {
        m_initialPortraitSprite = portrait->sprite();
        m_portraitRemembered = true;
    }
    // The portrait is requested even when the entry has no portraitImage, because onPortraitLoaded
    // is what makes the popup list the entry or give it back.
    catalogue->LoadCardPortraitImage(*m_cardData, [current](std::shared_ptr<Engine::Sprite> sprite) {
        auto* entry = current();
        if (!entry) return;
        UT::SetSprite(entry->portraitImage, sprite);
        if (auto* portrait = entry->portraitImage.Get()) Pemble::Unity::UI::VuImageTools::SetGraphicSaturation(portrait, entry->isEverOwned(), true);
        // This comes last because a listener may return the entry to the pool, after which its
        // card is gone.
        entry->onPortraitLoaded.Emit(sprite != nullptr);
    });
}

void CatabaseCatEntry::InitializeIndicators() {
    if (auto* marker = unviewedNotifier.Get(); marker && marker->sceneObject()) marker->sceneObject()->SetActive(isEverOwned() && !isViewed());
}

void CatabaseCatEntry::Click() {
    // Listeners run while the card is still set: the popup reads it from the entry to fill the
    // detail view. Only then is the card recorded as seen, and the indicators are refreshed after
    // that so the marker goes out.
    onClick.Emit(*this);
    if (!m_cardData) return;
    if (auto profile = PlayerInfo::Get()) profile->catabaseCatsSeen.insert(m_cardData->id);
    InitializeIndicators();
}

void CatabaseCatEntry::SpawnCardDetailsPopup() {
    if (!m_cardData) return;
    Hexling::Core::EventParamsInfo arguments;
    // The details popup gets a fresh level 0 instance built from the definition, not a card from
    // the inventory, which is why it is opened as not upgradable.
    arguments.Set(CardDetailsPopup::ARG_CARD_INSTANCE, std::make_shared<CardInstance>(m_cardData, PlayerTeam::HomeTeam, 0));
    arguments.Set(CardDetailsPopup::ARG_IS_UPGRADABLE, false);
    CT::Spawn(CardDetailsPopup::PROTOTYPE_ID, arguments);
}

// Resets everything a later user of the entry could inherit. Swapping each signal with an empty
// one drops the listeners of the previous use, so a reused entry does not report to them.
void CatabaseCatEntry::OnEnterPool() {
    for (auto* signal : {&onPortraitLoaded, &onCardImageLoaded}) {
        Engine::Signal<bool> emptied;
        signal->Swap(emptied);
    }
    Engine::Signal<CatabaseCatEntry&> emptied;
    onClick.Swap(emptied);
    m_lastRequestGuid = Hexling::Core::Guid::NewGuid();   // answers still on their way are dropped
    if (m_portraitRemembered) UT::SetSprite(portraitImage, m_initialPortraitSprite);
    // Covers a portrait that started without a sprite: the remembered null is written to the image
    // directly, so the last card's art does not stay.
    if (auto* portrait = portraitImage.Get(); portrait && m_portraitRemembered && !m_initialPortraitSprite) portrait->setSprite(nullptr);
    m_cardData = nullptr;
    setSelected(false);
}

// ---- the popup ----

std::vector<CardDataPtr> CatabasePopup::GetUsableCardData() {
    std::vector<CardDataPtr> cards;
    auto catalogue = CharacterManager::Get();
    if (!catalogue) return cards;
    // Only the first fusion level is listed, so a cat with several fusion levels appears through
    // its level 1 definition alone. Ids without data and hidden cards are skipped.
    for (const auto& id : catalogue->cardIDs())
        if (auto data = catalogue->GetCardData(id); data && !data->isHidden && data->fusionLevel == 1) cards.push_back(std::move(data));
    return cards;
}

void CatabasePopup::BeginInitialize() {
    VuUIEntityInstance::BeginInitialize();
    catabaseEntries.reserve(512);
    auto cards = GetUsableCardData();
    // The stable sort groups the cards by the numeric value of their team and keeps the
    // catalogue's order within each team.
    std::stable_sort(cards.begin(), cards.end(),
                     [](const CardDataPtr& a, const CardDataPtr& b) { return static_cast<int>(a->team) < static_cast<int>(b->team); });
    auto profile = PlayerInfo::Get();
    UT::SetText(headerLabel, UT::Translate("catabase_header", {},
                                           {{"ownedCats", static_cast<double>(profile ? profile->cardsEverOwned.size() : 0)},
                                            {"availableCats", static_cast<double>(cards.size())}}));
    // The cards are moved away here, so the count in the header has to be read before this call.
    StartCoroutine(SlowLoadEntries(entriesSpawnedPerFrame, std::move(cards)));
}

// The list is taken by value because the routine goes on over later frames, after the caller's own
// list is gone.
Engine::Routine CatabasePopup::SlowLoadEntries(int entriesPerFrame, std::vector<CardDataPtr> cards) {
    // A setting of zero or less is raised to 1, so the first card is created before any wait.
    int budget = std::max(1, entriesPerFrame);
    for (const auto& card : cards) {
        if (budget <= 0) {
            auto frame = Engine::WaitForNextFrame{};
            co_yield frame;
            budget = 1;
        }
        CreateEntryForCard(card);
        --budget;
    }
    FinalizeCatabaseEntries();
}

void CatabasePopup::CreateEntryForCard(const CardDataPtr& card) {
    auto* pool = CatabaseEntryPool::Get();
    auto* entry = pool && card ? pool->Pop() : nullptr;
    if (entry == nullptr) return;
    const Engine::Ref<CatabasePopup> self(this);
    const Engine::Ref<CatabaseCatEntry> ref(entry);
    const std::string id = card->id;
    // An entry joins the container and catabaseEntries only once its portrait has arrived. The
    // handler holds references instead of raw pointers because the answer may come after the popup
    // or the entry is gone. The id is copied for the warning.
    m_entrySubscriptions.push_back(entry->onPortraitLoaded.Connect([self, ref, id](bool arrived) {
        auto* popup = self.Get();
        auto* entry = ref.Get();
        if (!popup || !entry) return;
        if (!arrived) {
            VuLogger::LogWarning("[CatabsePopup] Could not load portrait for card \"" + id + "\"");
            entry->OnEnterPool();   // also before the pool has started, which is when it would do so itself
            if (auto* pool = CatabaseEntryPool::Get()) pool->Push(entry);
            return;
        }
        entry->setSelected(false);
        popup->m_entrySubscriptions.push_back(entry->onClick.Connect([self](CatabaseCatEntry& clicked) {
            if (auto* owner = self.Get()) owner->OnCatabaseEntryClicked(clicked);
        }));
        if (auto* container = popup->catEntryContainer.Get()) entry->sceneObject()->SetParent(container->sceneObject(), false);
        popup->catabaseEntries.emplace_back(entry);
        // The first entry to arrive while the detail view is empty clicks itself, so the view gets
        // filled without the player. This must follow the insertion into catabaseEntries, as the
        // click handler selects only rows found there. It also marks that card as seen.
        auto* detail = popup->detailedCatabaseEntry.Get();
        if (detail && !detail->cardData()) entry->Click();
    }));
    // Initialize must come after the connection above, since a portrait that is answered at once
    // would otherwise be reported to nobody and the entry would never be listed.
    entry->Initialize(card);
}

void CatabasePopup::OnCatabaseEntryClicked(CatabaseCatEntry& entry) {
    if (auto* detail = detailedCatabaseEntry.Get()) detail->Initialize(entry.cardData());
    // Rows are compared by address, so selecting the clicked one deselects all the others in the
    // same pass.
    for (const auto& listed : catabaseEntries)
        if (auto* row = listed.Get()) row->setSelected(row == &entry);
}

void CatabasePopup::FinalizeCatabaseEntries() {
    // Set before the layout checks, so loading counts as finished even when the container lacks a
    // layout group or element.
    m_loaded = true;
    auto* container = catEntryContainer.Get();
    auto* object = container ? container->sceneObject() : nullptr;
    if (object == nullptr) return;
    auto* group = object->GetComponent<Engine::UI::LayoutGroup>();
    auto* element = object->GetComponent<Engine::UI::LayoutElement>();
    if (group == nullptr || element == nullptr) return;
    auto* fixed = object->GetComponent<Pemble::Unity::UI::VuStaticLayoutGroup>();
    if (fixed == nullptr) fixed = object->AddComponent<Pemble::Unity::UI::VuStaticLayoutGroup>();
    // The rebuild is called by hand below, once both references are assigned, so the component is
    // told not to do its own at start. An existing component is reused.
    fixed->reconstructOnStart = false;
    fixed->layoutGroup = Engine::Ref<Engine::UI::LayoutGroup>(group);
    fixed->layoutElement = Engine::Ref<Engine::UI::LayoutElement>(element);
    fixed->Reconstruct();
}

void CatabasePopup::LateTerminate() {
    VuUIEntityInstance::LateTerminate();
    // The order matters: the loading routine stops first so it creates no more entries, then the
    // subscriptions go so no portrait answer or click reaches this popup, and only then are the
    // rows handed back.
    StopAllCoroutines();
    m_entrySubscriptions.clear();
    // Rows whose scene object is already destroyed are left out, so the pool does not receive dead
    // entries.
    if (auto* pool = CatabaseEntryPool::Get())
        for (const auto& listed : catabaseEntries)
            if (auto* entry = listed.Get(); entry && entry->sceneObject() && !entry->sceneObject()->destroyed()) pool->Push(entry);
    catabaseEntries.clear();
}

}  // namespace Zeph
