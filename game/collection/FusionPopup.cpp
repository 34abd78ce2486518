/*
 * Spawn arguments are read once in BeginInitialize, which borrows three widgets from CardPool,
 * fills the labels and marks what the result gains. Without both cards it only sets a flag, and
 * LateInitialize then despawns the popup. The button leads to Fuse, which may put a yes/no dialog
 * in between, and then to FuseNow, which hands the work to the card details popup and closes this
 * one. LateTerminate returns the widgets to the pool.
 */
#include "collection/FusionPopup.h"

#include "cards/ui/CardPointerBehaviour.h"
#include "cards/ui/SkillWidget.h"
#include "collection/CardDetailsPopup.h"
#include "collection/CollectionTools.h"
#include "core/base/VuLogger.h"
#include "profile/PlayerInfo.h"
#include "rewards/ui/UiTools.h"
#include "ui/manager/VuUISimpleDialogs.h"
#include "ui/widgets/VuRenderTools.h"

namespace Zeph {

using Hexling::Core::EventParamsInfo;
using Hexling::Core::VuLogger;
using Pemble::Unity::UI::VuImageTools;
namespace CT = CollectionTools;
namespace UT = UiTools;

namespace {

// Any level outside 1 to 3 gives null, and the callers then leave the label with the text it
// already has.
const char* LevelKey(int fusionLevel) {
    switch (fusionLevel) {
        case 1: return "card_level_single";
        case 2: return "card_level_dual";
        case 3: return "card_level_quad";
        default: return nullptr;
    }
}

// An absent argument and one holding another type both come back as null, so the caller needs a
// single check.
std::shared_ptr<CardInstance> CardArgument(const EventParamsInfo& arguments, const char* name) {
    const auto* value = arguments.Get(name);
    const auto* card = value ? value->As<std::shared_ptr<CardInstance>>() : nullptr;
    return card ? *card : nullptr;
}

}  // namespace

void FusionPopup::BeginInitialize() {
    VuUIEntityInstance::BeginInitialize();
    cardToFuse = CardArgument(arguments, ARG_CARD_INSTANCE);
    cardCompleted = CardArgument(arguments, ARG_FUSED_CARD_INSTANCE);
    hasMaterial = arguments.GetParameter<bool>(ARG_IS_FUSEABLE, false);
    if (const auto* value = arguments.Get(ARG_CARD_DETAILS_POPUP))
        if (const auto* popup = value->As<Engine::Ref<CardDetailsPopup>>()) cardDetailsPopup = *popup;
    CT::Bind(m_subscriptions, fusionButton, *this, &FusionPopup::Fuse);
    if (!cardToFuse || !cardToFuse->data() || !cardCompleted || !cardCompleted->data()) {
        VuLogger::LogError("[FusionPopup] Opened without the card and what it becomes; closing");
        // Only noted here; LateInitialize does the despawn once the base class has finished its
        // own part. Returning now leaves the widget references empty, which PushCard accepts.
        m_closeWhenShown = true;
        return;
    }
    // Fuse compares decks against this reduced form of the card, not against the instance.
    simpleCardInfo = cardToFuse->Simplify();
    leftCard = ShowCard(cardToFuse, leftCardContent);
    middleCard = ShowCard(cardToFuse, middleCardContent);
    UT::Replacements texts{{"catName", UT::Translate(cardToFuse->data()->nameLocalizationKey)}};
    // Upgrade levels are stored from zero and shown from one: a stored 0 reads as 1.
    UT::Numbers numbers{{"upgradeLevel", static_cast<double>(cardToFuse->upgradeLevel + 1)}};
    rightCard = ShowCard(cardCompleted, rightCardContent);
    auto* details = cardDetailsPopup.Get();
    if (auto* middle = middleCard.Get()) middle->SetSaturation(details != nullptr && details->HasCardsToFuseWith());
    if (leftCardLabel.Get() && middleCardLabel.Get()) {
        if (const char* key = LevelKey(cardToFuse->data()->fusionLevel)) {
            const auto text = UT::Translate(key, texts, numbers);
            UT::SetText(leftCardLabel, text);
            UT::SetText(middleCardLabel, text);
        }
        // Read back from the label, so the info sentence below repeats exactly what the player
        // sees above the card.
        texts["fusionUpgrade"] = leftCardLabel.Get()->text();
    }
    // Replaces the ingredient's level, so both the right label and the info sentence use the
    // result's level.
    numbers["upgradeLevel"] = static_cast<double>(cardCompleted->upgradeLevel + 1);
    if (rightCardLabel.Get()) {
        if (const char* key = LevelKey(cardCompleted->data()->fusionLevel)) UT::SetText(rightCardLabel, UT::Translate(key, texts, numbers));
        texts["finalFusionUpgrade"] = rightCardLabel.Get()->text();
    }
    UT::SetText(fusionInfoLabel, UT::Translate("fusion_popup_info", texts, numbers));
    if (auto* button = fusionButton.Get()) {
        button->SetInteractable(hasMaterial);
        if (auto* graphic = button->targetGraphic.Get()) VuImageTools::SetGraphicSaturation(graphic, hasMaterial, true);
    }
    if (auto* right = rightCard.Get()) {
        // Recolours a text only when the flag is true: attack 5 against 4 is marked, 4 against 4
        // keeps its colour.
        const auto raise = [right](Engine::UI::Text* text, bool better) {
            if (text && better) text->setColor(right->increaseColor);
        };
        raise(right->AttackText(), cardCompleted->attack() > cardToFuse->attack());
        raise(right->HealthText(), cardCompleted->health() > cardToFuse->health());
        raise(right->inPlayDelayText.Get(), cardCompleted->summoningSickness() > cardToFuse->summoningSickness());
        auto widgets = right->skillWidgets();
        if (widgets.size() > 3) widgets.resize(3);
        SkillWidget::PresentSkillChanges(widgets, *cardToFuse, *cardCompleted);
    }
}

// Returns an empty reference when the pool, the content or a free widget is lacking, so callers
// test the widget before using it.
Engine::Ref<CardUI> FusionPopup::ShowCard(const std::shared_ptr<CardInstance>& card, const Engine::Ref<Engine::Transform>& content) {
    auto* pool = CardPool::Get();
    auto* parent = content.Get();
    auto* widget = pool && parent ? pool->Pop() : nullptr;
    if (widget == nullptr) return {};
    widget->sceneObject()->SetParent(parent->sceneObject(), false);
    widget->Initialize<NullPointerBehaviour>(card, AnimationMode::NoSpineAnims, CardMode::PreviewCard, {}, false, false);
    return Engine::Ref<CardUI>(widget);
}

void FusionPopup::LateInitialize() {
    VuUIEntityInstance::LateInitialize();
    if (m_closeWhenShown) Despawn();
}

// Subscriptions go first, so the button can no longer reach Fuse while the widgets are being
// handed back.
void FusionPopup::LateTerminate() {
    VuUIEntityInstance::LateTerminate();
    m_subscriptions.clear();
    *m_alive = false;
    PushCard(leftCard);
    PushCard(middleCard);
    PushCard(rightCard);
}

void FusionPopup::PushCard(Engine::Ref<CardUI>& widget) {
    if (auto* w = widget.Get())
        if (auto* pool = CardPool::Get()) pool->Push(w);
    widget = {};
}

// The decks that also hold the card are named first, when the player has more than one deck.
void FusionPopup::Fuse() {
    auto profile = PlayerInfo::Get();
    if (!profile || !cardToFuse) return;
    // Joins the names with commas: decks A and B give "A, B". An empty string means no deck holds
    // the card.
    std::string decks;
    for (const auto& [id, deck] : profile->decks)
        if (deck.IsCardInDeck(simpleCardInfo)) decks += (decks.empty() ? "" : ", ") + id;
    if (decks.empty() || profile->decks.size() < 2) {
        FuseNow();
        return;
    }
    EventParamsInfo question;
    question.Set("title", UT::Translate("fuse_warning_title"));
    question.Set("description", UT::Translate("fusion_warning_desc", {{"decks", decks}}));
    auto dialog = CT::Spawn("ui_simple_yesno_popup", question);
    if (!dialog) return;
    // The dialog may outlast this popup, so its callback captures a weak flag and a Ref instead of
    // a bare pointer.
    const std::weak_ptr<bool> alive = m_alive;
    const Engine::Ref<FusionPopup> self(this);
    dialog->AddOnDespawned([alive, self](Pemble::Unity::UI::VuUIHandleBase& dead) {
        auto* yesNo = dynamic_cast<Pemble::Unity::UI::VuUISimpleYesNo*>(dead.entity());
        auto* popup = alive.expired() ? nullptr : self.Get();
        // Only a confirmed dialog fuses; any other way of closing it leaves this popup open and
        // the cards untouched.
        if (yesNo && yesNo->result && popup) popup->FuseNow();
    });
}

// Closes the popup whether or not the details popup still exists to carry out the fusion.
void FusionPopup::FuseNow() {
    if (auto* details = cardDetailsPopup.Get()) details->FuseFromPopup();
    else VuLogger::LogWarning("[FusionPopup] The card details are gone; nothing was fused");
    Despawn();
}

}  // namespace Zeph
