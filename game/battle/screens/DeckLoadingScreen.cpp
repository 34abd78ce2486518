/*
 * One coroutine, Preload, carries the hand-over from start to finish: each step waits for the one
 * before, and the scene load comes last, so the art work is over before the battle's own loading
 * begins. Card widgets are borrowed from the shared pool. Every widget that was set up is recorded
 * in `cards`, either by its finish callback or right after the set-up call, and LateTerminate
 * pushes back exactly what is recorded there. A missing deck, pool or portrait only leaves
 * something out, whereas an unknown battle scene ends the routine early.
 */
#include "battle/screens/DeckLoadingScreen.h"

#include <algorithm>
#include <chrono>

#include "battle/BattleArt.h"
#include "cards/CharacterManager.h"
#include "cards/ui/CardPointerBehaviour.h"
#include "cards/ui/CardUI.h"
#include "cards/ui/FannableCard.h"
#include "core/base/VuLogger.h"
#include "core/reflection/TypeRegistry.h"
#include "core/unity/VuUnityImporter.h"
#include "engine/frame/Time.h"
#include "engine/platform/Log.h"
#include "engine/resources/Prototype.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/scene/Scene.h"
#include "frontend/FrontendSeams.h"
#include "frontend/launch/MainLoadingScreen.h"
#include "rules/tuning/VuStaticVariables.h"


namespace Zeph {

using Hexling::Core::VuLogger;

namespace {

// A missing table reads as false, so without tuning data none of the unload flags is set.
bool Tuning(const char* key) {
    auto table = Pemble::Core::VuStaticVariables::instance();
    return table && table->GetBool(key);
}

}  // namespace

void DeckLoadingScreen::BeginInitialize() {
    VuUIEntityInstance::BeginInitialize();
    StartCoroutine(Preload(), "DeckLoadingScreen.Preload");
}

// Widgets are returned before the lists are emptied, because the lists are the only record of what
// was borrowed. Entries whose widget is already gone are skipped, and without a pool the widgets
// are just forgotten here.
void DeckLoadingScreen::LateTerminate() {
    VuUIEntityInstance::LateTerminate();
    auto* pool = CardPool::Get();
    for (const auto& ref : cards)
        if (auto* widget = ref.Get(); widget && pool) pool->Push(widget);
    cards.clear();
    fannableCards.clear();
    Engine::Resources::UnloadUnusedAssets();
}

// The result tells Preload whether to let a frame pass, not whether cards are visible. It is false
// when the template names no fan item or no container, and true for an unknown fan item, a missing
// deck or a missing pool.
bool DeckLoadingScreen::FanPlayerDeck() {
    auto* container = homeTeamContainer.Get();
    if (homeTeamFannableCardPrefab.empty() || container == nullptr) return false;
    auto* campaign = FrontendSeams::campaign().get();
    auto* setup = campaign ? campaign->combatInfo() : nullptr;
    const auto* deck = setup ? setup->combat.playerDeck.get() : nullptr;
    const auto layout = Engine::Resources::Load<Engine::Prototype>(homeTeamFannableCardPrefab);
    auto* pool = CardPool::Get();
    if (!layout) {
        VuLogger::LogError("UI", "[DeckLoadingScreen] The fan item \"" + homeTeamFannableCardPrefab + "\" is not known; the deck is not fanned");
        return true;
    }
    if (deck == nullptr || pool == nullptr) return true;
    const int count = static_cast<int>(deck->cards.size());
    const Engine::Ref<DeckLoadingScreen> self(this);
    for (const auto& card : deck->cards) {
        if (!card) continue;
        auto* object = layout->Instantiate(container->sceneObject());
        auto* item = object ? object->GetComponent<FannableCard>() : nullptr;
        if (item == nullptr) {
            if (object) Engine::Object::Destroy(object);
            VuLogger::LogError("UI", "[DeckLoadingScreen] The fan item has no FannableCard; the deck is not fanned");
            break;
        }
        object->SetParent(container->sceneObject(), false);
        // Set before the widget's set-up starts, since the set-up's finish callback leads straight
        // to item.Initialize and RefreshAngle.
        item->itemsInFan = count;
        auto* widget = pool->Pop();
        if (widget == nullptr) break;
        const Engine::Ref<CardUI> widgetRef(widget);
        const Engine::Ref<FannableCard> itemRef(item);
        // Hooked up before Initialize because the set-up may finish inside that call. The callback
        // holds references instead of bare pointers: it may also run later, when the screen,
        // widget or item is gone, and then it does nothing.
        widget->onInitFinished += [self, widgetRef, itemRef] {
            auto* screen = self.Get();
            auto* w = widgetRef.Get();
            auto* i = itemRef.Get();
            if (screen && w && i) screen->AddToFan(*w, *i);
        };
        widget->cardCanRotate = false;
        widget->Initialize<ClickPointerBehaviour>(card, AnimationMode::NoSpineAnims, CardMode::Inactive, {}, false, false);
        widget->RemovePointerBehaviour();
        // A widget whose set-up did not report back is still the screen's to give back.
        if (std::none_of(cards.begin(), cards.end(), [widget](const Engine::Ref<CardUI>& c) { return c.Get() == widget; })) {
            // Dropping the callback first keeps a late finish from recording the same widget
            // twice, which would push it to the pool twice at termination.
            widget->onInitFinished.Clear();
            cards.emplace_back(widget);
            widget->sceneObject()->SetParent(item->sceneObject(), false);
        }
    }
    return true;
}

// Runs once for each widget whose set-up reports back. The whole fan is refreshed after every
// arrival, so earlier items are updated along with the new one; 4 cards make 1 + 2 + 3 + 4 = 10
// refreshes.
void DeckLoadingScreen::AddToFan(CardUI& widget, FannableCard& item) {
    cards.emplace_back(&widget);
    widget.SetSaturation(true);
    item.Initialize(widget);
    fannableCards.emplace_back(&item);
    for (const auto& ref : fannableCards)
        if (auto* fan = ref.Get()) fan->RefreshAngle();
}

std::vector<std::string> DeckLoadingScreen::GetCardIDsInCombat() { return MainLoadingScreen::GetCardIDsInCombat(); }

std::vector<std::string> DeckLoadingScreen::GetParagonIDsInCombat() { return MainLoadingScreen::GetParagonIDsInCombat(); }

Engine::Routine DeckLoadingScreen::Preload() {
    auto fixed = Engine::WaitForFixedUpdate{};
    co_yield fixed;
    IFrontendCatalogueArt::UnloadFlags flags;
    flags.cardImages = Tuning("unloadCardImagesBeforeBattle");
    flags.paragonImages = Tuning("unloadParagonImagesBeforeBattle");
    flags.paragonSliders = Tuning("unloadParagonSlideImagesBeforeBattle");
    flags.paragonShards = Tuning("unloadParagonShardImagesBeforeBattle");
    flags.paragonRanks = Tuning("unloadParagonRankImagesBeforeBattle");
    flags.paragonSquares = Tuning("unloadParagonSquareImagesBeforeBattle");
    flags.avatars = Tuning("unloadAvatarImagesBeforeBattle");
    auto* art = FrontendSeams::catalogueArt().get();
    if (art) art->UnloadManagedSprites(flags, GetCardIDsInCombat(), GetParagonIDsInCombat());
    for (const auto& ref : fannableCards)
        if (auto* item = ref.Get())
            if (auto* group = item->sceneObject()->GetComponent<Engine::UI::CanvasGroup>()) group->alpha = 0.0f;
    if (FanPlayerDeck()) {
        auto frame = Engine::WaitForNextFrame{};
        co_yield frame;
    }

    Engine::Routine paragons = PreloadParagons();
    co_yield std::move(paragons);
    auto endOfFrame = Engine::WaitForEndOfFrame{};
    co_yield endOfFrame;
    // Without the catalogue art service the card pack counts as not "hd", so the sweep still runs.
    if (!art || art->cardPackVariant() != "hd") {
        Engine::Routine unload = UnloadSpriteAtlases();
        co_yield std::move(unload);
    }

    auto load = Engine::SceneManager::LoadSceneAsync(DUEL_SCENE);
    // No handle means the scene is unknown. Leaving here skips the fade and Despawn below, so the
    // screen stays up.
    if (!load) {
        VuLogger::LogError("UI", std::string("[DeckLoadingScreen] The battle scene \"") + DUEL_SCENE + "\" is not known; the battle cannot start");
        co_return;
    }
    // Real time is used so that the time scale cannot stretch the limit: a load started at 12.0 is
    // given up once the clock passes 42.0.
    const float started = Engine::Time::realtimeSinceStartup();
    auto loaded = Engine::WaitUntil([load, started] { return load->isDone() || Engine::Time::realtimeSinceStartup() - started > kSceneLoadTimeout; });
    co_yield loaded;
    // A timeout is only logged; the screen hides and despawns either way.
    if (!load->isDone()) VuLogger::LogError("UI", "[DeckLoadingScreen] The battle scene took too long to load");
    if (auto* group = canvasGroup()) group->alpha = 0.0f;
    Despawn();
}

// The portraits both sides show, loaded before the battle scene needs them. Each paragon's
// load is bounded: a portrait that does not arrive in time is logged and left out.
Engine::Routine DeckLoadingScreen::PreloadParagons() {
    const auto catalogue = CharacterManager::GetAsIs();
    if (!catalogue) co_return;
    for (const auto& viewID : GetParagonIDsInCombat()) {
        // Paragon ids hold underscores themselves ("par_whiskerton_1"): the skin is the number
        // after the last one; an id without a number there is a paragon id in skin 0.
        std::string paragonID = viewID;
        // "par_whiskerton_1" gives paragon "par_whiskerton" in skin 1. In "par_whiskerton" the
        // part after the last underscore is not a number, so the whole id is kept with skin 0.
        int skin = 0;
        const auto separator = viewID.rfind('_');
        if (separator != std::string::npos) {
            const std::string number = viewID.substr(separator + 1);
            // At most eight digits are accepted, so the largest value is 99999999, which std::stoi
            // can return without an out-of-range exception. An empty tail or a longer number
            // leaves the id whole.
            if (!number.empty() && number.find_first_not_of("0123456789") == std::string::npos && number.size() < 9) {
                skin = std::stoi(number);
                paragonID = viewID.substr(0, separator);
            }
        }
        const auto definition = catalogue->GetParagonData(paragonID);
        if (!definition) {
            VuLogger::LogErrorFormat("UI", "Unable to find paragon {0}", viewID);
            continue;
        }
        VuLogger::DebugFormat("UI", "Preloading paragon {0}", definition->id);
        // Only whether a portrait came back matters here; the screen does not keep the sprite.
        if (!BattleArt::ParagonPortrait(ParagonView(definition, skin)))
            VuLogger::LogWarning("UI", "[DeckLoadingScreen] No portrait of the paragon " + viewID + "; the battle shows none");
    }
}

Engine::Routine DeckLoadingScreen::UnloadSpriteAtlases() {
    Engine::Log::Info("Unloading Textures");
    // An atlas goes only when nothing else holds it: the battle's own art stays.
    Engine::Resources::UnloadUnusedAssets();
    // Gives the sweep a frame of its own before Preload goes on to the scene load.
    auto frame = Engine::WaitForNextFrame{};
    co_yield frame;
}

}  // namespace Zeph
