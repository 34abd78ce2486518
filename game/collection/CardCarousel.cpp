// The card carousel.
//   Entries          CardCarouselEntry, DraggableCarouselEntry
//   Adding           AddCardsCoroutine, AddCard, AddAndSortCardUI, NewEntry
//   Removing         RemoveCard, RemoveAndPoolCard, SetCardIndex
//   Filtering        FilterCards, CanShowCarouselEntry
//   Collection       the fused-card and upgraded-card handlers
//   Per frame        the art-loading window and the scroll clamp
#include "collection/CardCarousel.h"

#include <algorithm>

#include "cards/CharacterManager.h"
#include "cards/ui/CardPointerBehaviour.h"
#include "collection/CollectionTools.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "engine/frame/Time.h"
#include "engine/scene/SceneObject.h"

namespace Zeph {

using Hexling::Core::EventParamsInfo;
using Hexling::Core::VuEvents;
using Hexling::Core::VuLogger;

namespace {

// Null when the parameter is absent, has another type or holds a null card; callers need not tell
// these apart.
std::shared_ptr<CardInstance> CardParameter(const EventParamsInfo& parameters, const char* name) {
    const auto* value = parameters.Get(name);
    const auto* card = value ? value->As<std::shared_ptr<CardInstance>>() : nullptr;
    return card ? *card : nullptr;
}

// Accepts a list or a single card, which becomes a list of one; anything else counts as no cards.
CardList CardsParameter(const EventParamsInfo& parameters, const char* name) {
    const auto* value = parameters.Get(name);
    if (value == nullptr) return {};
    if (const auto* list = value->As<CardList>()) return *list;
    if (const auto* card = value->As<std::shared_ptr<CardInstance>>()) return {*card};
    return {};
}

// A widget counts as live only while both it and its scene object exist, so the code below tests
// this before touching a widget's transform.
bool Live(const CardUI* widget) { return widget != nullptr && !widget->destroyed() && widget->sceneObject() && !widget->sceneObject()->destroyed(); }

}  // namespace

// No restrictions accept every card in both modes; without the early return, OR would refuse them
// all because nothing accepted. A null restriction counts as a refusal: next to one that accepts,
// the card passes under OR and fails under AND.
bool PassesRestrictions(const CardInstance& card, const CardRestrictions& restrictions, CardFilterMode mode) {
    if (restrictions.empty()) return true;
    bool any = false, all = true;
    for (const auto& restriction : restrictions) {
        const bool accepted = restriction && restriction->CanUseItem(card);
        any = any || accepted;
        all = all && accepted;
    }
    return mode == CardFilterMode::AND ? all : any;
}

// Keeps the order of the input and drops null cards.
CardList FilterCardList(const CardList& cards, const CardRestrictions& restrictions, CardFilterMode mode) {
    CardList kept;
    for (const auto& card : cards)
        if (card && PassesRestrictions(*card, restrictions, mode)) kept.push_back(card);
    return kept;
}

// ---- entries ----

Engine::RectTransform* CardCarouselEntry::rectTransform() {
    return sceneObject() ? dynamic_cast<Engine::RectTransform*>(sceneObject()->transform()) : nullptr;
}

// Dead widgets are passed over, so the result can be shorter than m_cardUIs and its indices need
// not match the container indices.
std::vector<CardUI*> CardCarouselEntry::cardUIs() const {
    std::vector<CardUI*> widgets;
    for (const auto& ref : m_cardUIs)
        if (auto* widget = ref.Get(); Live(widget)) widgets.push_back(widget);
    return widgets;
}

// Index 0 is the primary container and index 1 the first secondary one, so an entry with two
// secondaries holds three cards. Null past the end tells AddCard that the entry is full.
Engine::RectTransform* CardCarouselEntry::ContainerAt(std::size_t index) const {
    if (index == 0) return primaryCardContainer.Get();
    return index - 1 < secondaryCardContainers.size() ? secondaryCardContainers[index - 1].Get() : nullptr;
}

bool CardCarouselEntry::AddCard(CardUI* widget) {
    if (widget == nullptr) return false;
    // Dead references go first because the remaining count selects the container: with one widget
    // left, the new one goes to index 1.
    std::erase_if(m_cardUIs, [](const Engine::Ref<CardUI>& ref) { return !Live(ref.Get()); });
    auto* container = ContainerAt(m_cardUIs.size());
    // A full entry refuses before the widget is reparented, so the caller can offer the same
    // widget to another entry.
    if (container == nullptr) return false;
    widget->sceneObject()->SetParent(container->sceneObject(), false);
    m_cardUIs.emplace_back(widget);
    UpdateLayout();
    return true;
}

void CardCarouselEntry::RemoveCard(CardUI* widget) {
    const auto it = std::find(m_cardUIs.begin(), m_cardUIs.end(), Engine::Ref<CardUI>(widget));
    if (it == m_cardUIs.end()) return;
    const std::size_t from = static_cast<std::size_t>(it - m_cardUIs.begin());
    m_cardUIs.erase(it);
    // The widgets behind the gap each move down one container: when the first of two leaves, the
    // second goes to the primary container. The removed widget keeps its parent here;
    // CardCarousel::RemoveCard detaches it.
    for (std::size_t i = from; i < m_cardUIs.size(); ++i)
        if (auto* moved = m_cardUIs[i].Get(); Live(moved))
            if (auto* container = ContainerAt(i)) moved->sceneObject()->SetParent(container->sceneObject(), false);
    UpdateLayout();
}

void CardCarouselEntry::UpdateLayout() {
    auto* element = layoutElement.Get();
    if (element == nullptr || elementWidths.empty()) return;
    const std::size_t count = m_cardUIs.size();
    // Width n - 1 belongs to n cards, clamped to the list: with two widths, three cards use the
    // second. An empty entry uses the first width.
    const std::size_t index = std::min(count == 0 ? 0 : count - 1, elementWidths.size() - 1);
    element->SetPreferredWidth(elementWidths[index]);
    for (const auto& ref : m_cardUIs) {
        auto* widget = ref.Get();
        if (!Live(widget)) continue;
        auto* t = widget->sceneObject()->transform();
        // Rotation, scale and offset may be left over from the widget's previous place, so they
        // are cleared to make it sit squarely in its container.
        t->localRotationZ = 0.0f;
        t->localScale = Engine::Vector3::one();
        if (auto* rt = dynamic_cast<Engine::RectTransform*>(t)) rt->anchoredPosition = Engine::Vector2{};
    }
    // Laying out also shows the entry. Whoever wants it hidden, as the sorted insertion does for a
    // filtered card, has to hide it after AddCard.
    if (sceneObject()) sceneObject()->SetActive(true);
}

void CardCarouselEntry::EnableSubItems(bool enabled) {
    // Runs for every entry in every frame: it walks the widgets in place rather than collecting them.
    if (enabled)
        for (const auto& ref : m_cardUIs)
            if (auto* widget = ref.Get(); Live(widget)) widget->setCanLoadCardImage(true);
    auto* primary = primaryCardContainer.Get();
    if (primary == nullptr || primary->sceneObject() == nullptr) return;
    // The search includes inactive objects, since the container may be the one switched off
    // earlier. Without a drag behaviour the containers are left as they are. They also stay during
    // a drag, so the card in hand does not vanish when its entry leaves the window. The activeSelf
    // comparison spares the frames in which nothing changes.
    auto* drag = primary->sceneObject()->GetComponentInChildren<ClickAndDragPointerBehaviour>(Engine::FindInactive::Include);
    if (drag == nullptr || drag->GetIsDraggingCard() || primary->sceneObject()->activeSelf() == enabled) return;
    primary->sceneObject()->SetActive(enabled);
    for (const auto& secondary : secondaryCardContainers)
        if (auto* s = secondary.Get(); s && s->sceneObject()) s->sceneObject()->SetActive(enabled);
}

// ---- the carousel ----

void CardCarousel::Awake() {
    VuBaseMonoBehaviour::Awake();
    // These two distances are set on every wake, replacing any values the fields had; LateUpdate
    // builds the art window from them.
    cardLenghtRight = 2527.0f;
    cardLengthLeft = 541.5f;
    if (!m_staticLayoutGroup.Get() && sceneObject()) m_staticLayoutGroup = sceneObject()->GetComponent<Pemble::Unity::UI::VuStaticLayoutGroup>();
    VuEvents::RegisterEventListener("cardDetailsCardFused", *this, [this](const EventParamsInfo& p) { OnCardFused(p); });
    VuEvents::RegisterEventListener("cardUpgraded", *this, [this](const EventParamsInfo& p) { OnCardUpgraded(p); });
}

void CardCarousel::OnDestroy() {
    VuEvents::RemoveListener(*this);
    // Widgets go back to the pool while m_cardEntries is still filled, because cardUIs() walks
    // that list; clearing it first would leave nothing to return.
    if (auto* pool = CardPool::Get())
        for (auto* widget : cardUIs()) pool->Push(widget);
    m_cardEntries.clear();
    m_restrictions.reset();
    onCardInitializedOrRefreshed.clear();
    onCardAdded.clear();
    onCardRemoved.clear();
    VuBaseMonoBehaviour::OnDestroy();
}

Engine::Transform* CardCarousel::Container() {
    if (auto* t = cardContainer.Get()) return t;
    return sceneObject() ? sceneObject()->transform() : nullptr;
}

void CardCarousel::RebuildLayout() {
    if (auto* group = m_staticLayoutGroup.Get()) group->Reconstruct();
}

void CardCarousel::Raise(std::vector<std::function<void(const std::shared_ptr<CardInstance>&)>>& listeners,
                         const std::shared_ptr<CardInstance>& card) {
    // Iterates over a copy, so a listener may add or remove listeners during the call without
    // invalidating the loop.
    const auto copy = listeners;
    for (const auto& listener : copy)
        if (listener) listener(card);
}

// Entry order first, then the order within each stack. Hidden entries are included, so
// availableCards() is not narrowed by a filter.
std::vector<CardUI*> CardCarousel::cardUIs() const {
    std::vector<CardUI*> widgets;
    for (const auto& ref : m_cardEntries)
        if (auto* entry = ref.Get(); entry && !entry->destroyed())
            for (auto* widget : entry->cardUIs()) widgets.push_back(widget);
    return widgets;
}

CardList CardCarousel::availableCards() const {
    CardList cards;
    for (auto* widget : cardUIs())
        if (widget->instance()) cards.push_back(widget->instance());
    return cards;
}

CardCarouselEntry* CardCarousel::GetCarouselEntry(const CardUI* widget) const {
    if (widget == nullptr) return nullptr;
    for (const auto& ref : m_cardEntries) {
        auto* entry = ref.Get();
        if (entry == nullptr || entry->destroyed()) continue;
        const auto widgets = entry->cardUIs();
        if (std::find(widgets.begin(), widgets.end(), widget) != widgets.end()) return entry;
    }
    return nullptr;
}

// Compares the shared pointers, so another instance with equal data does not match.
CardUI* CardCarousel::GetCardUI(const std::shared_ptr<CardInstance>& card) const {
    if (!card) return nullptr;
    for (auto* widget : cardUIs())
        if (widget->instance() == card) return widget;
    return nullptr;
}

// ---- adding ----

Engine::Routine CardCarousel::AddCardsCoroutine(CardList cards) {
    // Counts overlapping bulk adds. While one runs, ready is false and LateUpdate leaves the art
    // window alone. The card list is taken by value, so it survives the waits of the coroutine.
    ++m_bulkAdds;
    ready = false;
    auto inFlight = std::make_shared<int>(0);
    onCardInitializedOrRefreshed.push_back([inFlight](CardUI&) { --*inFlight; });
    const std::size_t listenerIndex = onCardInitializedOrRefreshed.size() - 1;
    auto startDelay = Engine::WaitForSeconds(BULK_ADD_START_DELAY);
    co_yield startDelay;
    for (const auto& card : cards) {
        // Counted before AddCard, so a widget that reports from within the call finds its own
        // count to take off. With three cards of which one gets no widget, the count ends at 2 and
        // two reports bring it to 0.
        ++*inFlight;
        if (AddCard(card) == nullptr) --*inFlight;   // no widget: nothing will report for it
    }
    const float started = Engine::Time::realtimeSinceStartup();
    // The wait ends when every card has reported or when the timeout has passed, so one widget
    // that never finishes cannot hold the carousel back for good.
    auto reported = Engine::WaitUntil([inFlight, started] {
        return *inFlight < 1 || Engine::Time::realtimeSinceStartup() - started > BULK_ADD_TIMEOUT_SECONDS;
    });
    co_yield reported;
    if (*inFlight >= 1) VuLogger::LogWarning("[CardCarousel] " + std::to_string(*inFlight) + " card widgets never reported their initialisation");
    initialLoad = false;
    if (listenerIndex < onCardInitializedOrRefreshed.size()) onCardInitializedOrRefreshed.erase(onCardInitializedOrRefreshed.begin() + static_cast<long>(listenerIndex));
    RebuildLayout();
    --m_bulkAdds;
    // With two overlapping runs, the first to end leaves the counter at 1 and ready false; the
    // last one sets it.
    ready = m_bulkAdds == 0;
}

CardUI* CardCarousel::AddCard(const std::shared_ptr<CardInstance>& card) {
    auto* pool = CardPool::Get();
    if (!card || pool == nullptr) return nullptr;
    auto* widget = pool->Pop();
    if (widget == nullptr) return nullptr;
    widget->setCanLoadCardImage(true);
    // Stays hidden until its initialisation reports, so a half-filled card is not seen.
    widget->sceneObject()->SetActive(false);
    const Engine::Ref<CardCarousel> self(this);
    const Engine::Ref<CardUI> ref(widget);
    // Subscribed before Initialize, so a report made during that call is not missed. The handler
    // captures Refs and tests both, because the carousel or the widget may be gone by then.
    widget->onInitFinished += [self, ref] {
        auto* carousel = self.Get();
        auto* w = ref.Get();
        if (carousel == nullptr || w == nullptr) return;
        w->sceneObject()->SetActive(true);
        carousel->RebuildLayout();
        const auto listeners = carousel->onCardInitializedOrRefreshed;
        for (const auto& listener : listeners)
            if (listener) listener(*w);
    };
    // The type of pointer behaviour is a template argument, so the run-time choice between
    // dragging and clicking needs two separate calls.
    if (draggableCards) widget->Initialize<ClickAndDragPointerBehaviour>(card, AnimationMode::NoSpineAnims, cardMode, {}, false, false);
    else widget->Initialize<ClickPointerBehaviour>(card, AnimationMode::NoSpineAnims, cardMode, {}, false, false);
    // The widget already has its card at this point: sorting and stacking read instance(), so this
    // has to follow Initialize.
    AddAndSortCardUI(widget);
    Raise(onCardAdded, card);
    return widget;
}

// Creates an entry object only; the caller puts it into m_cardEntries. A negative index leaves the
// object where the parenting put it.
CardCarouselEntry* CardCarousel::NewEntry(int siblingIndex) {
    auto* container = Container();
    if (!carouselEntryPrefab || container == nullptr) return nullptr;
    auto* object = carouselEntryPrefab->Instantiate(container->sceneObject());
    if (object == nullptr) return nullptr;
    object->SetParent(container->sceneObject(), false);
    if (siblingIndex >= 0) object->SetSiblingIndex(siblingIndex);
    auto* entry = object->GetComponent<CardCarouselEntry>();
    if (entry == nullptr) {
        VuLogger::LogError("[CardCarousel] The entry template has no carousel entry");
        // An object without the entry component would stay in the container with nothing referring
        // to it, so it is destroyed and null is returned.
        Engine::Object::Destroy(object);
    }
    return entry;
}

// Places the widget by the first rule that fits: beside an equal fusable card, before the first
// entry it does not sort after, or at the end.
void CardCarousel::AddAndSortCardUI(CardUI* widget) {
    const auto& card = widget->instance();
    if (stackFusableCards && card && card->canBeFused()) {
        const auto reference = card->Simplify();
        for (const auto& ref : m_cardEntries) {
            auto* entry = ref.Get();
            if (entry == nullptr || entry->destroyed()) continue;
            const auto widgets = entry->cardUIs();
            // Only an entry with exactly one widget is a partner, so this path forms pairs: a
            // third equal card passes the pair by and gets an entry of its own. Cards are compared
            // by their simplified form, not by identity.
            if (widgets.size() != 1 || !widgets[0]->instance() || !(widgets[0]->instance()->Simplify() == reference)) continue;
            if (entry->AddCard(widget)) {
                RebuildLayout();
                return;
            }
        }
    }
    auto catalogue = CharacterManager::Get();
    if (sortCards && card && catalogue) {
        for (std::size_t i = 0; i < m_cardEntries.size(); ++i) {
            auto* entry = m_cardEntries[i].Get();
            if (entry == nullptr || entry->destroyed()) continue;
            const auto widgets = entry->cardUIs();
            if (widgets.empty() || !widgets[0]->instance()) continue;
            // A positive result means the new card belongs after this entry, so the search goes
            // on. A tie stops it: in an order of 1, 3, 5, a new 3 goes in at index 1, before the
            // old 3. This relies on the entries being in sorted order already.
            if (catalogue->PerformStandardSortingToCards(*card, *widgets[0]->instance()) > 0) continue;
            // The new object takes the sibling index of the entry it displaces, and the list
            // insertion uses that entry's position, so the order on screen follows the order in
            // m_cardEntries.
            auto* fresh = NewEntry(entry->sceneObject()->GetSiblingIndex());
            if (fresh == nullptr) break;
            m_cardEntries.insert(m_cardEntries.begin() + static_cast<long>(i), Engine::Ref<CardCarouselEntry>(fresh));
            fresh->AddCard(widget);
            // Comes after AddCard, whose layout update switches the entry on; the other way round
            // a filtered card would become visible.
            fresh->sceneObject()->SetActive(CanShowCarouselEntry(fresh));
            const auto listeners = onCarouselEntryInitializedOrRefreshed;
            for (const auto& listener : listeners)
                if (listener) listener(*fresh);
            RebuildLayout();
            return;
        }
    }
    // Reached when sorting is off, the catalogue is missing, the card sorts after every entry, or
    // the sorted insertion got no entry.
    auto* fresh = NewEntry(-1);
    if (fresh == nullptr) {
        // A widget no entry can take goes back to the pool instead of hanging in no entry.
        if (auto* pool = CardPool::Get()) pool->Push(widget);
        return;
    }
    fresh->AddCard(widget);
    m_cardEntries.emplace_back(fresh);
    const auto listeners = onCarouselEntryInitializedOrRefreshed;
    for (const auto& listener : listeners)
        if (listener) listener(*fresh);
    RebuildLayout();
}

// ---- removing and moving ----

bool CardCarousel::RemoveCard(CardUI* widget) {
    auto* entry = GetCarouselEntry(widget);
    if (entry == nullptr) return false;
    // The card is read before anything changes, since the listeners at the end receive it.
    const auto card = widget->instance();
    entry->RemoveCard(widget);
    // Detached before an emptied entry is destroyed, so the widget does not go down with it. It is
    // not pooled here: OnCardUpgraded places the same widget again, while the other callers push
    // it themselves.
    widget->sceneObject()->SetParent(nullptr, true);
    if (entry->cardUIs().empty()) {
        std::erase(m_cardEntries, Engine::Ref<CardCarouselEntry>(entry));
        Engine::Object::Destroy(entry->sceneObject());
    }
    RebuildLayout();
    Raise(onCardRemoved, card);
    return true;
}

// False when the card has no widget here, in which case nothing changes.
bool CardCarousel::RemoveAndPoolCard(const std::shared_ptr<CardInstance>& card) {
    auto* widget = GetCardUI(card);
    if (widget == nullptr || !RemoveCard(widget)) return false;
    if (auto* pool = CardPool::Get()) pool->Push(widget);
    return true;
}

void CardCarousel::SetCardIndex(CardUI* widget, int index) {
    auto* entry = GetCarouselEntry(widget);
    const auto it = std::find(m_cardEntries.begin(), m_cardEntries.end(), Engine::Ref<CardCarouselEntry>(entry));
    if (entry == nullptr || it == m_cardEntries.end()) {
        VuLogger::LogError("[CardCarousel] Unable to set the index of the provided card because it's not in the carousel");
        return;
    }
    // The entry is taken out first, so the index counts the remaining ones. With four entries,
    // index 9 is clamped to 3, the end, and index -2 to 0. A stack moves as a whole, whichever of
    // its widgets was passed.
    m_cardEntries.erase(it);
    const int at = std::clamp(index, 0, static_cast<int>(m_cardEntries.size()));
    m_cardEntries.insert(m_cardEntries.begin() + at, Engine::Ref<CardCarouselEntry>(entry));
    entry->sceneObject()->SetSiblingIndex(at);
}

// ---- filtering ----

void CardCarousel::FilterCards(const CardList& filteredCards) {
    // An entry is judged by its first widget alone, by identity of the card, so a stack is shown
    // or hidden as one. An empty list hides every entry.
    for (const auto& ref : m_cardEntries) {
        auto* entry = ref.Get();
        if (entry == nullptr || entry->destroyed()) continue;
        const auto widgets = entry->cardUIs();
        const bool shown = !widgets.empty() &&
                           std::find(filteredCards.begin(), filteredCards.end(), widgets[0]->instance()) != filteredCards.end();
        entry->sceneObject()->SetActive(shown);
    }
    RebuildLayout();
}

bool CardCarousel::CanShowCarouselEntry(const CardCarouselEntry* entry) const {
    // With no restrictions the answer is yes before the entry is looked at, even for null.
    // Otherwise an entry without a first card cannot be judged and is hidden.
    if (!m_restrictions || m_restrictions->empty()) return true;
    if (entry == nullptr || entry->destroyed()) return false;
    const auto widgets = entry->cardUIs();
    if (widgets.empty() || !widgets[0]->instance()) return false;
    return PassesRestrictions(*widgets[0]->instance(), *m_restrictions, m_cardFilterMode);
}

// ---- staying up to date with the collection ----

void CardCarousel::OnCardFused(const EventParamsInfo& parameters) {
    // The two buffers are kept between calls to reuse their memory, so they are cleared on every
    // entry.
    static std::vector<CardUI*> toRemove = [] { std::vector<CardUI*> v; v.reserve(8); return v; }();
    static CardList toAdd = [] { CardList v; v.reserve(8); return v; }();
    toRemove.clear();
    toAdd.clear();
    const auto original = CardParameter(parameters, "originalCard");
    const auto fused = CardParameter(parameters, "newCard");
    const auto consumed = CardsParameter(parameters, "consumedCards");
    bool showedOriginal = false;
    for (const auto& ref : m_cardEntries) {
        auto* entry = ref.Get();
        if (entry == nullptr || entry->destroyed()) continue;
        const auto widgets = entry->cardUIs();
        bool touched = false;
        for (auto* widget : widgets) {
            const auto& card = widget->instance();
            const bool isOriginal = original && card == original;
            showedOriginal = showedOriginal || isOriginal;
            if (isOriginal || std::find(consumed.begin(), consumed.end(), card) != consumed.end()) {
                toRemove.push_back(widget);
                touched = true;
            }
        }
        if (!touched) continue;
        // The rest of a touched stack is taken out and added again, so it is sorted and stacked
        // afresh. If A is consumed from a stack of A and B, both widgets go to the pool and B
        // returns through AddCard.
        for (auto* widget : widgets)
            if (std::find(toRemove.begin(), toRemove.end(), widget) == toRemove.end()) {
                toRemove.push_back(widget);
                toAdd.push_back(widget->instance());
            }
    }
    // Local copies, because RemoveCard and AddCard call listeners: a further fusion raised from
    // one of them would clear the static buffers in the middle of these loops.
    const auto removing = toRemove;
    const auto adding = toAdd;
    for (auto* widget : removing)
        if (RemoveCard(widget))
            if (auto* pool = CardPool::Get()) pool->Push(widget);
    for (const auto& card : adding) AddCard(card);
    // The fused card takes the place of the original, so a carousel that showed only consumed
    // cards does not gain it.
    if (showedOriginal && fused) AddCard(fused);
}

void CardCarousel::OnCardUpgraded(const EventParamsInfo& parameters) {
    const auto card = CardParameter(parameters, "cardInstance");
    if (!card) return;
    std::vector<CardUI*> widgets;
    for (auto* widget : cardUIs())
        if (widget->instance() == card) widgets.push_back(widget);
    for (auto* widget : widgets) {
        VuLogger::Debug("[CardCarousel] Re-sorting the upgraded card " + (card->data() ? card->data()->id : std::string()));
        // The upgrade can change the card's sort position and its stacking partner, so the same
        // widget leaves its entry and is placed anew, without a trip through the pool or another
        // Initialize.
        if (!RemoveCard(widget)) continue;
        AddAndSortCardUI(widget);
    }
}

// ---- per frame ----

void CardCarousel::LateUpdate() {
    auto* own = sceneObject() ? dynamic_cast<Engine::RectTransform*>(sceneObject()->transform()) : nullptr;
    if (own == nullptr) return;
    if (ready) {
        // The window is measured in the content's own coordinates, and the absolute value turns a
        // scroll to the left into a distance. With the content at -1000 and the distances from
        // Awake, it runs from 458.5 to 3527: a position of 500 is inside, one of 400 outside.
        const float x = std::abs(own->anchoredPosition.x);
        limitEnd = x + cardLenghtRight;
        limitStart = x - cardLengthLeft;
        for (const auto& ref : m_cardEntries) {
            auto* entry = ref.Get();
            auto* rt = entry && !entry->destroyed() ? entry->rectTransform() : nullptr;
            if (rt == nullptr) continue;
            const float position = rt->anchoredPosition.x - ART_WINDOW_ENTRY_OFFSET;
            entry->EnableSubItems(position >= limitStart && position <= limitEnd);
        }
    }
    // Limits the scroll in one direction only, and also while cards are still being added.
    if (own->anchoredPosition.x >= SCROLL_CLAMP) own->anchoredPosition.x = SCROLL_CLAMP;
}

// ---- a screen's carousel as its filterable source ----

namespace {
// restrictions() returns a reference, so the case without a carousel needs an object that outlives
// the call; a temporary would dangle.
const std::optional<CardRestrictions> kNoRestrictions;
}

// The carousel is asked for on every call and may be null. The getters then answer with neutral
// values, here OR, and the setters drop what they are given.
CardFilterMode CarouselFilterSource::cardFilterMode() const {
    const auto* carousel = filterCarousel();
    return carousel ? carousel->cardFilterMode() : CardFilterMode::OR;
}

void CarouselFilterSource::setCardFilterMode(CardFilterMode mode) {
    if (auto* carousel = filterCarousel()) carousel->setCardFilterMode(mode);
}

CardList CarouselFilterSource::availableCards() const {
    const auto* carousel = filterCarousel();
    return carousel ? carousel->availableCards() : CardList{};
}

const std::optional<CardRestrictions>& CarouselFilterSource::restrictions() const {
    const auto* carousel = filterCarousel();
    return carousel ? carousel->restrictions() : kNoRestrictions;
}

void CarouselFilterSource::setRestrictions(std::optional<CardRestrictions> restrictions) {
    if (auto* carousel = filterCarousel()) carousel->setRestrictions(std::move(restrictions));
}

}  // namespace Zeph
