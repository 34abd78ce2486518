// The reward reveal popup.
//   Set-up          BeginInitialize, LateInitialize: the quest row, the queue, the first record
//   Records         PresentAnimationWithData, EnqueueAnimation, ShowNextOrClose
//   Sequence        RevealSequence: box template, PvP box, cards, layout, bones, opening, landing, loop
//   Cards           card attach, card placement (LateUpdate), the fan sort and card details
//   Controls        screen tap and header fade, claim, re-buy, re-roll, back key
//   Clean-up        CleanUp, LateTerminate
#include "rewards/ui/GachaResultPopup.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "campaign/quests/QuestInstance.h"
#include "cards/CardInstance.h"
#include "cards/CharacterManager.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "core/settings/VuProjectSettings.h"
#include "engine/frame/Time.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"
#include "persistence/store/VuPurchaseItem.h"
#include "platform/VuIronSourceAPI.h"
#include "profile/PlayerInfo.h"
#include "pvp/ranking/PlayerRanking.h"
#include "rewards/ui/RevealQuestRow.h"
#include "rewards/ui/RewardBundles.h"
#include "rewards/ui/RewardCardFactory.h"
#include "rewards/ui/UiTools.h"
#include "rules/tuning/VuStaticVariables.h"
#include "shop/ads/AdEntry.h"
#include "ui/animation/SpineTools.h"
#include "ui/manager/VuUIManager.h"
#include "ui/tween/GOTweaker.h"
#include "ui/tween/NumberUI.h"

namespace Zeph {

using Hexling::Core::EventParamsInfo;
using Hexling::Core::VuEvents;
using Hexling::Core::VuLogger;
using ZephVulmar::SpineTools;
namespace UT = UiTools;

namespace {

constexpr const char* kLog = "Gacha";

// The fallback covers both a missing tuning object and a value that is infinite or not a number,
// so callers can compute with the result directly.
float TuningFloat(const char* key, float fallback) {
    const auto tuning = Pemble::Core::VuStaticVariables::instance();
    const float value = tuning ? tuning->GetFloat(key) : fallback;
    return std::isfinite(value) ? value : fallback;
}

// Replaces the first "_Opening", eight characters long, with "_Idle": "Box_Opening_Gold" becomes
// "Box_Idle_Gold". A name without that part comes back unchanged, so the box then idles on the
// opening clip itself.
std::string IdleVariant(const std::string& opening) {
    std::string idle = opening;
    if (const auto at = idle.find("_Opening"); at != std::string::npos) idle.replace(at, 8, "_Idle");
    return idle;
}

// Resolves the references at this moment and drops the ones whose object is gone, so the result
// can be shorter than the input. The raw pointers must not be carried over a wait; the sequence
// calls this again after its waits.
std::vector<Engine::SkeletonGraphic*> Raw(const std::vector<Engine::Ref<Engine::SkeletonGraphic>>& refs) {
    std::vector<Engine::SkeletonGraphic*> out;
    for (const auto& ref : refs)
        if (auto* g = ref.Get()) out.push_back(g);
    return out;
}

std::vector<Engine::SkeletonAnimation*> Raw(const std::vector<Engine::Ref<Engine::SkeletonAnimation>>& refs) {
    std::vector<Engine::SkeletonAnimation*> out;
    for (const auto& ref : refs)
        if (auto* a = ref.Get()) out.push_back(a);
    return out;
}

IRevealQuestRow* QuestRowOf(Engine::SceneObject* object) {
    if (object == nullptr) return nullptr;
    for (const auto& component : object->components())
        if (auto* row = dynamic_cast<IRevealQuestRow*>(component.get())) return row;
    return nullptr;
}

// False for a missing box, an invalid skeleton, another clip on track 0 or a finished clip. The
// wait built on it therefore ends in each of these cases instead of hanging.
bool PlaysClip(Engine::SceneObject* box, const char* clip) {
    auto* graphic = box ? SpineTools::FindSkelGraph(box, -1) : nullptr;
    auto* entry = graphic && graphic->valid() ? graphic->state().GetCurrent(0) : nullptr;
    return entry && entry->animationName() == clip && !entry->IsComplete();
}

}  // namespace

// ---- set-up ----

void GachaResultPopup::BeginInitialize() {
    VuUIEntityInstance::BeginInitialize();
    if (auto* controller = animationController.Get()) controller->SetEnabled(false);
    const Engine::Ref<GachaResultPopup> self(this);
    // The handler looks the popup up through a reference at each click, so a click after its
    // destruction does nothing. The connection lives in m_subscriptions until LateTerminate clears
    // it; an unassigned button is skipped.
    auto bind = [this, &self](const Engine::Ref<Engine::UI::Button>& button, void (GachaResultPopup::*action)()) {
        if (auto* b = button.Get()) m_subscriptions.push_back(b->onClick.Connect([self, action] {
            if (auto* popup = self.Get()) (popup->*action)();
        }));
    };
    bind(fullScreenButton, &GachaResultPopup::OnFullScreenClick);
    bind(claimButton, &GachaResultPopup::OnClaimButtonClick);
    bind(rebuyButton, &GachaResultPopup::OnRebuyButtonClick);
    bind(rerollButton, &GachaResultPopup::OnRerollButtonClicked);
    UT::SetActive(claimButtonRoot, false);
    UT::SetActive(rebuyButtonRoot, false);
    UT::SetActive(rerollButtonRoot, false);

    auto quest = arguments.GetParameter<std::shared_ptr<QuestInstance>>(ARG_QUEST_INSTANCE, nullptr);
    const int subquest = arguments.GetParameter<int>(ARG_SUBQUEST_INDEX, -1);
    auto* row = QuestRowOf(questEntry.Get());
    if (quest && row) {
        // A negative index, the default, stands for the quest as a whole; from 0 on, the row shows
        // that subquest.
        if (subquest < 0) row->InitializeAsQuest(quest, false, false, {});
        else row->InitializeAsLargeSubQuest(quest, subquest, {});
        UT::SetActive(questEntry, true);
    } else {
        UT::SetActive(questEntry, false);
    }
}

void GachaResultPopup::LateInitialize() {
    VuUIEntityInstance::LateInitialize();
    const auto records = arguments.GetParameter<std::vector<AnimationData>>(ARG_ANIMATION_DATA, {});
    // The records are queued before the first is shown, behind any that EnqueueAnimation added
    // earlier. If the queue is still empty then, ShowNextOrClose despawns the popup at once.
    for (const auto& record : records) m_queue.push_back(record);
    ShowNextOrClose();
}

// ---- records ----

void GachaResultPopup::ShowNextOrClose() {
    if (m_queue.empty()) {
        Despawn();
        return;
    }
    // The record leaves the queue before it is presented, so whatever the presentation queues is
    // looked at afresh on the next call.
    AnimationData next = std::move(m_queue.front());
    m_queue.pop_front();
    PresentAnimationWithData(next);
}

void GachaResultPopup::EnqueueAnimation(AnimationData record) {
    m_queue.push_back(std::move(record));
    // After a landing the new record is shown immediately, replacing the one on screen. During a
    // reveal it stays in the queue until the claim button, the back key or a later call moves on.
    if (m_readyForNext) ShowNextOrClose();
}

void GachaResultPopup::PresentAnimationWithData(const AnimationData& record) {
    // A scale that is zero, negative or not finite falls back to 1; it multiplies the size of each
    // card in LateUpdate and would otherwise hide or mirror the cards.
    m_rewardScale = std::isfinite(record.rewardScale) && record.rewardScale > 0 ? record.rewardScale : 1.0f;
    m_waitingForTap = record.waitForTap;
    // The screen tap opens a box that waits for it; otherwise it takes no taps (the claim does).
    if (auto* tap = fullScreenButton.Get()) tap->SetInteractable(m_waitingForTap);
    m_skipBoxOpen = record.skipBoxOpen;
    // The number tells loads and cards of an earlier record apart from this one's: the callbacks
    // captured the old number and drop their result when it no longer matches.
    ++m_record;
    ++m_recordsShown;
    // Stops the earlier reveal together with its delayed header and header fade, so that none of
    // them touches the objects of the new record. This must come before the new tasks are stored
    // in the same list.
    for (const auto& task : m_tasks) StopCoroutine(task);
    m_tasks.clear();
    m_tasks.push_back(StartCoroutine(RevealSequence(record), "GachaResultPopup.RevealSequence"));
    if (questEntry.Get() && questEntry.Get()->activeSelf()) {
        if (auto* controller = animationController.Get()) controller->SetEnabled(true);
    }
    if (record.headerLabel && !record.headerLabel->empty()) {
        UT::SetText(headerLabel, *record.headerLabel);
        UT::SetActive(headerLabel, true);
    }
    UT::SetActive(delayedHeaderLabel, false);
    if (record.delayedHeaderLabel && !record.delayedHeaderLabel->empty())
        m_tasks.push_back(StartCoroutine(DelayedHeader(*record.delayedHeaderLabel), "GachaResultPopup.DelayedHeader"));
}

// The text is taken by value because the coroutine outlives the caller's record: the copy in its
// frame is still there after the wait.
Engine::Routine GachaResultPopup::DelayedHeader(std::string text) {
    auto wait = Engine::WaitForSeconds(DELAYED_HEADER_SECONDS);
    co_yield wait;
    UT::SetText(delayedHeaderLabel, text);
    UT::SetActive(delayedHeaderLabel, true);
}

// ---- the sequence ----

const GachaResultPopup::BoxSpineAnimationData* GachaResultPopup::LayoutFor(int cards) {
    // Entry n - 1 holds the layout for n cards. With five layouts, 3 cards use index 2, 0 cards
    // fall back to index 0 and 7 cards to index 4, the last two with an error logged. Null comes
    // back just when no layout is authored, and the sequence copes with that.
    const int count = static_cast<int>(boxSpineAnimationData.size());
    if (count == 0) return nullptr;
    if (cards >= 1 && cards <= count) return &boxSpineAnimationData[static_cast<std::size_t>(cards - 1)];
    const int used = cards < 1 ? 0 : count - 1;
    VuLogger::LogErrorFormat(kLog, "Illegal number of rewards: {0}. Defaulting to {1}", cards, used);
    return &boxSpineAnimationData[static_cast<std::size_t>(used)];
}

// The reveal of one record from loading the box to its looping animation. The record is a copy
// held by the coroutine, since the caller's one is gone after the first wait. Objects are reached
// again through references after waits, and results that arrive from loads are matched by record
// number.
Engine::Routine GachaResultPopup::RevealSequence(AnimationData record) {
    // 1. The previous record goes; this record's box template starts loading.
    CleanUp();
    m_readyForNext = false;
    // Cleared so that the wait below cannot be satisfied by the previous record's template.
    m_loadedTemplate = nullptr;
    const int recordNumber = m_record;
    const auto started = std::chrono::steady_clock::now();
    std::string templateName = record.boxPrefabName;
    std::string bundle = record.boxAssetBundleID;
    const std::weak_ptr<bool> alive = m_alive;
    const Engine::Ref<GachaResultPopup> self(this);
    // Shared with the callbacks, which may answer after this coroutine has been stopped. When it
    // falls to zero without a template, the wait ends at once rather than running to the time-out.
    auto unanswered = std::make_shared<int>(0);   // template loads of this record still running
    auto deliver = [alive, self, recordNumber, started, unanswered](std::string bundleID) {
        // The load is counted while the callback is being made, before the load starts, so an
        // answer that arrives inside the LoadTemplate call still leaves the count right.
        ++*unanswered;
        return [alive, self, recordNumber, started, bundleID, unanswered](std::shared_ptr<Engine::Prototype> found, bool fromBundle) {
            // Counted down before the checks, so an empty or outdated answer counts as an answer
            // too.
            --*unanswered;
            auto* popup = alive.expired() ? nullptr : self.Get();
            // An empty result returns here without touching m_loadedTemplate, so a failed load
            // cannot wipe out the template another load has brought.
            if (popup == nullptr || popup->m_record != recordNumber || !found) return;
            popup->m_loadedTemplate = std::move(found);
            if (fromBundle) {
                const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
                VuLogger::LogFormat("Asset Bundles", "Loaded asset bundle {0} in {1}ms", bundleID, static_cast<long long>(ms));
            }
        };
    };

    // 2. The PvP box: its own object plays its opening while the multi box loads.
    m_pvpBoxOpening = false;
    // An empty template name is how a record asks for the PvP box; the overflow record further
    // down relies on this as well.
    if (templateName.empty()) {
        m_pvpBoxOpening = true;
        bundle = PVP_BOX_BUNDLE;
        templateName = PVP_BOX_TEMPLATE;
        if (auto* container = contentContainer.Get()) {
            if (auto* pvp = UT::Instantiate(pvpBoxPrefab, container->sceneObject(), "GachaResultPopup")) {
                m_pvpBox = pvp;
                SpineTools::TriggerAnim(SpineTools::GetSkeletonGraphics(pvp), PVP_BOX_CLIP, false, std::string(), nullptr, true, 0.0f);
                std::string chest;
                const auto& appearances = PlayerRanking::Get().leagueInfo.seasonLeagueAppearance;
                if (!appearances.empty()) chest = appearances.front().chestName;
                // The sprite may arrive after CleanUp has destroyed the box, so the callback holds
                // a reference and checks it instead of a raw pointer.
                const Engine::Ref<Engine::SceneObject> pvpRef(pvp);
                RewardBundles::LoadSprite(BOX_SPRITE_BUNDLE, chest, [pvpRef](std::shared_ptr<Engine::Sprite> sprite) {
                    auto* box = pvpRef.Get();
                    auto* image = box ? box->GetComponentInChildren<Engine::UI::Image>(Engine::FindInactive::Include) : nullptr;
                    if (image && sprite) image->setSprite(sprite);
                });
                // The same template is requested under BOX_SPRITE_BUNDLE here and under
                // PVP_BOX_BUNDLE below. The wait ends as soon as either brings it, so one of them
                // may fail.
                RewardBundles::LoadTemplate(BOX_SPRITE_BUNDLE, templateName, deliver(BOX_SPRITE_BUNDLE));
            }
        }
    }
    RewardBundles::LoadTemplate(bundle, templateName, deliver(bundle));

    // 3. Wait for the template while a load may still bring it, within a time-out of real time.
    const float waitStarted = Engine::Time::realtimeSinceStartup();
    auto arrived = Engine::WaitUntil([this, waitStarted, unanswered] {
        return m_loadedTemplate != nullptr || *unanswered <= 0 || Engine::Time::realtimeSinceStartup() - waitStarted >= TEMPLATE_TIMEOUT_SECONDS;
    });
    // A template that was delivered during the calls above needs no wait, and the reveal goes on
    // without yielding.
    if (!m_loadedTemplate) co_yield arrived;

    // 4. The box object.
    if (!m_loadedTemplate) VuLogger::LogErrorFormat(kLog, "Did not find {0} in bundle {1}", templateName, bundle);
    if (m_loadedTemplate && contentContainer.Get()) {
        if (auto* box = m_loadedTemplate->Instantiate(contentContainer.Get()->sceneObject())) {
            box->SetParent(contentContainer.Get()->sceneObject(), false);
            box->transform()->localPosition = Engine::Vector3{};
            box->transform()->localScale = Engine::Vector3::one();
            // The box stays hidden while the cards are built; it is shown once the layout has
            // given it its scale, so it is never seen at the wrong size.
            box->SetActive(false);
            m_box = box;
        }
    } else if (!m_loadedTemplate) {
        VuLogger::LogErrorFormat(kLog, "No fallback prefab found for {0}", templateName);
    }

    // 5. No box: nothing lands; the claim and the back key still let the player go on.
    if (!m_box.Get()) {
        // As the last sibling the header is drawn over the rest of its parent's children. Step 15
        // does the same at the end of a full reveal.
        if (auto* header = headerContainer.Get()) header->SetSiblingIndex(header->parent() ? header->parent()->childCount() - 1 : 0);
        Landed();
        co_return;
    }

    // 6. The cards of this record's rewards, at most one per layout; the factory keeps the rest
    //    aside. A card whose art is slow joins while the others wait, within a time-out.
    m_cards.clear();
    m_overflow.clear();
    {
        auto factory = std::make_unique<RewardCardFactory>();
        factory->maximumCardsCanSpawn = static_cast<std::int32_t>(std::min<std::size_t>(boxSpineAnimationData.size(), 0x7fffffff));
        // Shared with the card callback and set to false when the wait is over. A card joining
        // after that would lengthen m_cards once cards and bones have been paired by position.
        auto accepting = std::make_shared<bool>(true);
        factory->ConstructMultipleRewardCards(record.rewards, [alive, self, recordNumber, accepting](AbstractRewardCardUI& widget) {
            auto* popup = alive.expired() ? nullptr : self.Get();
            if (popup == nullptr || !*accepting || popup->m_record != recordNumber) {
                RewardCardFactory::ReturnRewardCardToPool(&widget);
                return;
            }
            popup->AddCard(widget);
        });
        const float cardsStarted = Engine::Time::realtimeSinceStartup();
        const RewardCardFactory* building = factory.get();
        auto built = Engine::WaitUntil([building, cardsStarted] {
            return building->rewardsInitializing <= 0 || Engine::Time::realtimeSinceStartup() - cardsStarted >= CARDS_TIMEOUT_SECONDS;
        });
        if (factory->rewardsInitializing > 0) co_yield built;
        if (factory->rewardsInitializing > 0)
            VuLogger::LogWarningFormat(kLog, "{0} reward cards were not ready in time and are left out", factory->rewardsInitializing);
        *accepting = false;   // a card that is ready later goes back to its pool
        // Read after the wait, so it holds what the factory has set aside by then. The member was
        // emptied above, so nothing carries over from the previous record.
        if (factory->overflowRewards) m_overflow = *factory->overflowRewards;
    }

    // 7. The layout for the cards that are there; the box shows at its scale.
    const BoxSpineAnimationData* layout = LayoutFor(static_cast<int>(m_cards.size()));
    auto* box = m_box.Get();
    // The layout was picked by the cards that are ready, not by the rewards asked for: of five
    // rewards with one late, the four-card layout is used. The scale kept here also enlarges the
    // cards in LateUpdate, so box and cards grow together.
    m_boxScale = layout && std::isfinite(layout->boxScale) && layout->boxScale > 0 ? layout->boxScale : 1.0f;
    box->transform()->localScale = Engine::Vector3{m_boxScale, m_boxScale, 1.0f};
    box->SetActive(true);
    m_uiSkeletons.clear();
    for (auto* graphic : SpineTools::GetSkeletonGraphics(box)) m_uiSkeletons.emplace_back(graphic);
    m_worldSkeletons.clear();
    for (auto* world : SpineTools::GetSkeletonAnimations(box)) m_worldSkeletons.emplace_back(world);

    // 8. Each card rides a bone; cards beyond the layout's bones wait for the next record.
    m_bones.clear();
    std::vector<RevealCard> placed;
    const std::size_t bones = layout ? layout->boneNumbers.size() : 0;
    for (std::size_t i = 0; i < m_cards.size(); ++i) {
        auto& card = m_cards[i];
        if (i < bones) {
            auto* object = card.object.Get();
            if (auto* movable = object ? object->FindChild(MOVABLE_CARD) : nullptr) {
                // Set on the movable child and not on the card itself, because LateUpdate
                // overwrites the card's own scale from its bone on each frame. FanSort later
                // animates this same child.
                const float s = layout->initialCardScale;
                movable->transform()->localScale = Engine::Vector3{s, s, s};
            }
            // Bones are handed out from the back of the list: with bone numbers 4, 7, 9 the first
            // card rides 9, the second 7 and the third 4. With fewer cards than bones, the numbers
            // at the front stay unused.
            const int number = layout->boneNumbers[bones - 1 - i];
            // Each placed card adds exactly one entry, so m_bones[i] belongs to m_cards[i].
            // LateUpdate skips a pair whose bone is missing, which keeps the others aligned.
            m_bones.emplace_back(SpineTools::FindBone(box->transform(), BONE_PREFIX + std::to_string(number)));
            placed.push_back(card);
        } else {
            VuLogger::LogError(kLog, "Too many rewards sent to GachaResultPopup");
            ReturnCard(card);
            m_overflow.push_back(card.reward);
        }
    }
    // The placed cards are the front of the old list in the same order, so the positions captured
    // by their click handlers in AddCard still fit.
    m_cards = std::move(placed);

    // 9. What did not fit comes in a box of its own, landing without opening.
    if (!m_overflow.empty()) {
        AnimationData more;
        more.rewards = m_overflow;
        // Empty names make the next record open as a PvP box again; otherwise it reuses this
        // record's template and bundle.
        more.boxPrefabName = m_pvpBoxOpening ? std::string() : templateName;
        more.boxAssetBundleID = m_pvpBoxOpening ? std::string() : bundle;
        more.animName = record.animName;
        more.rewardScale = record.rewardScale;
        more.waitForTap = false;
        more.skipBoxOpen = true;
        // Goes behind the records already waiting. If that reveal has too many cards as well, it
        // queues the remainder in turn: with five layouts that have enough bones, 12 rewards come
        // as 5, 5 and 2.
        m_queue.push_back(std::move(more));
    }

    auto uiSkeletons = Raw(m_uiSkeletons);
    auto worlds = Raw(m_worldSkeletons);
    auto* firstWorld = worlds.empty() ? nullptr : worlds.front();
    // The first world skeleton decides the length, then the first UI skeleton, and 0 applies when
    // there is neither. The captures are by reference on purpose of reuse: after the lists are
    // resolved again below, the same lambda measures the current skeletons.
    auto duration = [&](const std::string& animation) {
        if (firstWorld) return SpineTools::CalcAnimDuration(firstWorld, animation);
        return uiSkeletons.empty() ? 0.0f : SpineTools::CalcAnimDuration(uiSkeletons.front(), animation);
    };
    if (m_skipBoxOpen || m_pvpBoxOpening) {
        // 10. Straight to the landing (after the PvP box's own clip).
        if (m_pvpBoxOpening) {
            const Engine::Ref<Engine::SceneObject> pvp = m_pvpBox;
            // Looks the PvP box up on each check, so the wait also ends when the box has gone.
            // Without a PvP box it is over at the first check.
            auto clip = Engine::WaitWhile([pvp] { return PlaysClip(pvp.Get(), PVP_BOX_CLIP); });
            co_yield clip;
        }
    } else {
        // 11. The box idles until the player taps.
        if (m_waitingForTap) {
            SpineTools::TriggerAnim(uiSkeletons, IdleVariant(record.animName), true, std::string(), nullptr, true, 0.0f);
            // OnFullScreenClick clears the flag, whether it was called by the tap or by the back
            // key.
            auto tap = Engine::WaitWhile([this] { return m_waitingForTap; });
            co_yield tap;
            uiSkeletons = Raw(m_uiSkeletons);
        }
        // 12. The opening.
        SpineTools::TriggerAnim(uiSkeletons, record.animName, false, std::string(), nullptr, true, 0.0f);
        auto opening = Engine::WaitForSeconds(duration(record.animName));
        co_yield opening;
    }

    // 13. The landing: the cards appear at the landing's first event and fly out.
    const std::string landing = layout ? layout->landingAnimation : std::string();
    // The waits above may have outlived some skeletons, so both lists and the first world skeleton
    // are resolved again before use.
    worlds = Raw(m_worldSkeletons);
    uiSkeletons = Raw(m_uiSkeletons);
    firstWorld = worlds.empty() ? nullptr : worlds.front();
    if (firstWorld) {
        // The handler does not look at which event fired. Further events do no harm, since
        // AttachCards just activates cards that are already active, and step 14 calls it once more
        // for a landing that sends no event.
        m_attachHandler = SpineTools::AddEventHandlerToSkelAnim(firstWorld, [self](Engine::TrackEntry&, const Engine::SkeletonEvent&) {
            if (auto* popup = self.Get()) popup->AttachCards();
        });
    } else {
        AttachCards();
    }
    SpineTools::TriggerAnim(uiSkeletons, landing, false, std::string(), nullptr, true, 0.0f);
    SpineTools::TriggerAnim(worlds, landing, false, std::string(), nullptr, true, 0.0f);
    // The claim opens LANDED_SECONDS before the landing ends, and the pause in step 14 covers the
    // rest, so the loop starts as the clip finishes. A landing shorter than LANDED_SECONDS gives a
    // wait of 0 instead of a negative one.
    auto flying = Engine::WaitForSeconds(std::max(0.0f, duration(landing) - LANDED_SECONDS));
    co_yield flying;

    // 14. Landed.
    AttachCards();
    Landed();
    auto pause = Engine::WaitForSeconds(LANDED_SECONDS);
    co_yield pause;

    // 15. The loop.
    const std::string looping = layout ? layout->loopingAnimation : std::string();
    SpineTools::TriggerAnim(Raw(m_uiSkeletons), looping, true, std::string(), nullptr, true, 0.0f);
    SpineTools::TriggerAnim(Raw(m_worldSkeletons), looping, true, std::string(), nullptr, true, 0.0f);
    if (auto* header = headerContainer.Get()) header->SetSiblingIndex(header->parent() ? header->parent()->childCount() - 1 : 0);
}

// Ends the locked part of a reveal. The flag and the claim button are set before the listeners
// run, so a listener that calls EnqueueAnimation has its record shown right away. Listeners are
// dropped after the dispatch and must be added again for the next landing.
void GachaResultPopup::Landed() {
    m_readyForNext = true;
    UT::SetActive(claimButtonRoot, true);
    onRewardDropAnimationFinished.Dispatch();
    onRewardDropAnimationFinished.RemoveAll();
    VuEvents::DispatchEvent(EVENT_ANIMATION_COMPLETED);
}

// ---- cards ----

void GachaResultPopup::AddCard(AbstractRewardCardUI& widget) {
    auto* object = widget.sceneObject();
    if (object == nullptr) return;
    // Widgets come from a pool, so handlers left by an earlier use are taken off before this popup
    // sets its own.
    widget.RemoveAllPressEvents();
    // The card's index in m_cards once it is added at the end of this method; the click handler
    // passes it to FanSort.
    const int position = static_cast<int>(m_cards.size());
    const Engine::Ref<GachaResultPopup> self(this);
    widget.onShortClick() = [self, position] {
        if (auto* popup = self.Get()) popup->FanSort(position);
    };
    // Centred anchors and pivot make the anchored position an offset from the middle of the
    // parent, which is how LateUpdate writes the bone positions.
    if (auto* rect = dynamic_cast<Engine::RectTransform*>(object->transform())) {
        rect->anchorMin = {0.5f, 0.5f};
        rect->anchorMax = {0.5f, 0.5f};
        rect->sizeDelta = {CARD_WIDTH, CARD_HEIGHT};
        rect->pivot = {0.5f, 0.5f};
    }
    if (auto* content = contentContainer.Get()) object->SetParent(content->sceneObject(), false);
    object->SetActive(false);
    // The reward is kept beside the widget because it is needed after the widget has gone back to
    // its pool, when the card moves to the overflow.
    m_cards.push_back(RevealCard{object, widget.rewardInitializedWith(), Engine::Ref<AbstractRewardCardUI>(&widget)});
}

// A card whose widget is still there is pooled. If just its object is left, the pool cannot take
// it and the object is destroyed.
void GachaResultPopup::ReturnCard(const RevealCard& card) {
    if (auto* widget = card.widget.Get()) {
        RewardCardFactory::ReturnRewardCardToPool(widget);
    } else if (auto* object = card.object.Get()) {
        Engine::Object::Destroy(object);
    }
}

void GachaResultPopup::AttachCards() {
    for (const auto& card : m_cards) UT::SetActive(card.object, true);
}

// Copies the pose of each bone to its card. Cards join before their bones are found, and the
// smaller of the two counts leaves them alone until then. The scales multiply: a bone at 0.5 with
// a reward scale of 2, a tuned scale of 1 and a box scale of 1.2 gives 1.2.
void GachaResultPopup::LateUpdate() {
    const float tuned = ZephVulmar::QuickTuner::Get<float>("sizeScale", 1.0f);
    const std::size_t count = std::min(m_cards.size(), m_bones.size());
    for (std::size_t i = 0; i < count; ++i) {
        auto* object = m_cards[i].object.Get();
        auto* bone = m_bones[i].Get();
        auto* rect = object ? dynamic_cast<Engine::RectTransform*>(object->transform()) : nullptr;
        if (rect == nullptr || bone == nullptr) continue;
        const Engine::Vector3 at = bone->localPosition;
        rect->anchoredPosition = Engine::Vector2{at.x * WORLD_TO_POPUP, at.y * WORLD_TO_POPUP};
        const float scale = m_rewardScale * tuned * m_boxScale;
        rect->localScale = Engine::Vector3{bone->localScale.x * scale, bone->localScale.y * scale, 1.0f};
        rect->localRotationZ = bone->localRotationZ;
    }
}

// Brings the tapped card to the front, or sends it behind the others if it was in front, then
// rescales the fan by the new order and opens the card details where allowed.
void GachaResultPopup::FanSort(int index) {
    if (index < 0 || index >= static_cast<int>(m_cards.size())) return;
    const float time = ZephVulmar::QuickTuner::Get<float>("time", 0.4f);
    const float shrink = ZephVulmar::QuickTuner::Get<float>("shrink", 0.85f);
    auto* tapped = m_cards[static_cast<std::size_t>(index)].object.Get();
    if (tapped == nullptr || tapped->parent() == nullptr) return;
    int smallest = tapped->GetSiblingIndex();
    for (const auto& card : m_cards)
        if (auto* object = card.object.Get()) smallest = std::min(smallest, object->GetSiblingIndex());
    auto* parent = tapped->parent();
    const int cards = static_cast<int>(m_cards.size());
    // With 8 children of which the last 5 are cards, a tap on the front card moves it from index 7
    // to 3, behind the other cards but still over the rest. A tap on another card moves it to 7.
    if (tapped->GetSiblingIndex() == parent->childCount() - 1) tapped->SetSiblingIndex(std::max(0, parent->childCount() - cards));
    else tapped->SetSiblingIndex(parent->childCount() - 1);
    for (const auto& card : m_cards) {
        auto* object = card.object.Get();
        auto* movable = object ? object->FindChild(MOVABLE_CARD) : nullptr;
        if (movable == nullptr) continue;
        // Starts from the size shown now, so a tap during a running move continues without a jump.
        const auto current = movable->transform()->localScale;
        const float from = (current.x + current.y) / 2.0f;
        // Sibling indexes are read after the move above. With a shrink of 0.85 and five cards, the
        // rearmost goes to 0.85 and the front one to 0.85 + 0.15 * 4 / 5 = 0.97.
        const float to = shrink + (1.0f - shrink) * static_cast<float>(object->GetSiblingIndex() - smallest) / static_cast<float>(cards);
        GOTweaker::MoveScale(movable, Engine::Vector3{from, from, from}, Engine::Vector3{to, to, to}, time,
                                                GOTweaker::MoveStyle::Deceleration, 1);
    }
    const auto& reward = m_cards[static_cast<std::size_t>(index)].reward;
    auto profile = PlayerInfo::Get();
    const bool allowed = profile && profile->IsContentUnlocked("CardDetails", true);
    // Details need a tap on the same position as the tap before it, or a reveal with a single
    // card. The first tap on a card in a larger fan just brings it forward.
    if (reward.Category == "Card" && allowed && (m_selectedCardIndex == index || cards == 1) && !reward.Item.empty()) {
        auto catalogue = CharacterManager::Get();
        auto card = catalogue ? catalogue->GetCardData(reward.Item) : nullptr;
        if (auto ui = Pemble::Unity::UI::VuUIManager::Get(); ui && card) {
            EventParamsInfo args;
            args.Set("cardInstance", std::make_shared<CardInstance>(card, PlayerTeam::HomeTeam, 0));
            args.Set("isUpgradable", false);
            ui->Spawn("ui_card_details_popup", args);
        }
    } else {
        VuLogger::LogWarning(kLog, "Unable to show card details because that content has not been unlocked");
    }
    // Stored last, because the check above compares with the previous tap.
    m_selectedCardIndex = index;
}

// ---- controls ----

void GachaResultPopup::OnFullScreenClick() {
    // The back key calls this too, so the guard makes a repeated call harmless: the fade starts
    // once per waiting box.
    if (!m_waitingForTap) return;
    m_waitingForTap = false;
    if (auto* tap = fullScreenButton.Get()) tap->SetInteractable(false);
    // Kept with the record's tasks, so presenting another record stops a fade that is still
    // running.
    if (headerGroup.Get()) m_tasks.push_back(StartCoroutine(FadeHeader(TuningFloat("boxHeaderFadeDuration", 0.25f)), "GachaResultPopup.FadeHeader"));
}

// Fades linearly in fixed time steps: with a duration of 0.25, the alpha is 0.6 after 0.1 seconds.
// A duration of zero or less skips the loop and hides the header at once.
Engine::Routine GachaResultPopup::FadeHeader(float duration) {
    float elapsed = 0.0f;
    while (elapsed < duration) {
        auto step = Engine::WaitForFixedUpdate{};
        co_yield step;
        elapsed += Engine::Time::fixedDeltaTime();
        if (auto* group = headerGroup.Get()) group->alpha = std::max(0.0f, 1.0f - elapsed / duration);
    }
    if (auto* group = headerGroup.Get()) {
        group->alpha = 0.0f;
        // An invisible group would still catch taps, so its input is switched off along with the
        // alpha.
        group->interactable = false;
        group->blocksRaycasts = false;
    }
}

void GachaResultPopup::OnClaimButtonClick() { ShowNextOrClose(); }
void GachaResultPopup::OnCardClicked_Close() { ShowNextOrClose(); }

// Stands in for the tap while a box waits and for the claim once that button is visible. Between
// the two, while the box opens, it does nothing. It returns true in all cases.
bool GachaResultPopup::OnBackButtonPressed() {
    if (m_waitingForTap) OnFullScreenClick();
    else if (auto* claim = claimButtonRoot.Get(); claim && claim->activeInHierarchy()) OnClaimButtonClick();
    return true;
}

// Shows the cost on the button's own cost view if it has one, hidden children included, and
// otherwise as text. Costs of 100 and 6 with a scaler of 0.5 are joined as amounts of 50 and 3
// with " + " between them. Without an item or a cost the text is empty.
void GachaResultPopup::SetupRebuyButton(std::shared_ptr<const Hexling::Core::Store::VuPurchaseItem> purchaseItem, double scaler) {
    auto* root = rebuyButtonRoot.Get();
    IRebuyCostView* view = nullptr;
    if (root != nullptr) {
        for (auto* component : root->GetComponentsInChildren<Engine::Component>(Engine::FindInactive::Include))
            if ((view = dynamic_cast<IRebuyCostView*>(component)) != nullptr) break;
    }
    if (view != nullptr) {
        view->SetCost(purchaseItem.get(), scaler);
    } else {
        std::string text;
        if (purchaseItem && purchaseItem->UnmodifiedCost) {
            for (const auto& [currency, amount] : purchaseItem->UnmodifiedCost->currencies()) {
                if (!text.empty()) text += " + ";
                text += UT::FormatN0(amount * scaler) + " " + UT::Translate(Hexling::Core::GetCurrencyMetaDataFromSettings(currency).nameLocalizationKey);
            }
        }
        UT::SetText(rebuyCostLabel, text);
    }
    UT::SetActive(rebuyButtonRoot, true);
    // Callers must add their listener after this call, since earlier ones are removed here.
    // CleanUp hides the button at the start of a record, so the set-up has to be repeated for each
    // record that offers it.
    onRebuyButtonClicked.RemoveAll();
}

void GachaResultPopup::SetupRerollButton(const std::string& rerollAdContext) {
    UT::SetActive(rerollButtonRoot, true);
    // As with the re-buy button, the listener has to be added after this call.
    onRerollAdWatched.RemoveAll();
    m_rerollAdContext = rerollAdContext;
}

void GachaResultPopup::OnRebuyButtonClick() {
    if (!onRebuyButtonClicked.empty()) onRebuyButtonClicked.Dispatch();
}

void GachaResultPopup::OnRerollButtonClicked() {
    auto ads = VuIronSourceAPI::Get();
    auto ui = Pemble::Unity::UI::VuUIManager::Get();
    if (!ads || !ui) return;
    auto wait = ui->Spawn("ui_simple_wait_popup");
    const auto tuning = Pemble::Core::VuStaticVariables::instance();
    const std::string placement = tuning ? tuning->GetString("ironsourcePlacement").value_or(std::string()) : std::string();
    const std::weak_ptr<bool> alive = m_alive;
    const Engine::Ref<GachaResultPopup> self(this);
    // The player may leave the popup while the video runs, so the callback checks that it is still
    // alive before dispatching. The wait popup is closed first, on success and failure alike, and
    // the manager is fetched again for that.
    ads->ShowRewardedVideo([alive, self, wait](bool successful) {
        if (auto manager = Pemble::Unity::UI::VuUIManager::Get(); manager && wait && wait->isAlive()) manager->DespawnHandle(wait);
        if (!successful) {
            AdEntry::ShowAdFailurePopup();
            return;
        }
        auto* popup = alive.expired() ? nullptr : self.Get();
        if (popup && !popup->onRerollAdWatched.empty()) popup->onRerollAdWatched.Dispatch();
    }, placement, m_rerollAdContext.empty() ? std::string("Reroll_unknown") : m_rerollAdContext);
}

// ---- clean-up ----

void GachaResultPopup::CleanUp() {
    if (auto* box = m_box.Get()) Engine::Object::Destroy(box);
    m_box = {};
    if (auto* pvp = m_pvpBox.Get()) Engine::Object::Destroy(pvp);
    m_pvpBox = {};
    // Landed shows the claim button again; the other two come back through their set-up methods.
    UT::SetActive(claimButtonRoot, false);
    UT::SetActive(rebuyButtonRoot, false);
    UT::SetActive(rerollButtonRoot, false);
    m_bones.clear();
    for (const auto& card : m_cards) {
        auto* object = card.object.Get();
        if (object == nullptr) continue;
        // Moves started by FanSort are ended before the card is handed back, or they would go on
        // changing a card that is in use elsewhere.
        GOTweaker::ClearAllTweaks(object, true);
        ReturnCard(card);
    }
    m_cards.clear();
    for (auto* graphic : Raw(m_uiSkeletons)) SpineTools::StopAnimation(graphic);
    m_uiSkeletons.clear();
    // Takes off the landing handler, so an event of the old box cannot activate the cards of the
    // next record.
    for (auto* world : Raw(m_worldSkeletons)) SpineTools::ClearAllEventHandlers(world);
    m_worldSkeletons.clear();
    m_attachHandler = 0;
}

void GachaResultPopup::LateTerminate() {
    // The cards sit under the popup's content, so they go back to their pools before the base
    // class tears the popup down.
    CleanUp();
    onRewardDropAnimationFinished.RemoveAll();
    onRebuyButtonClicked.RemoveAll();
    m_subscriptions.clear();
    VuUIEntityInstance::LateTerminate();
}

}  // namespace Zeph
