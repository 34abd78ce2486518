// What the battle's template files may name: its screens and scene components with their fields.
#include "battle/BattleTemplates.h"

#include <nlohmann/json.hpp>

#include "battle/MainCombatBehaviour.h"
#include "battle/hud/BattlefieldTouchArea.h"
#include "battle/hud/CombatCardHintOverlay.h"
#include "battle/anim/CardShieldAnimator.h"
#include "battle/devtools/CardAnimViewers.h"
#include "battle/field/CardFieldUI.h"
#include "battle/hud/CombatUI.h"
#include "battle/hud/TeamSkillLevelContainer.h"
#include "battle/screens/DeckLoadingScreen.h"
#include "battle/screens/SkillTipPopup.h"
#include "battle/screens/SkillTipSpawner.h"
#include "battle/screens/TeamSkillPopup.h"
#include "battle/screens/WinLoseScreen.h"
#include "engine/resources/ComponentTypes.h"
#include "engine/resources/SpriteField.h"
#include "engine/resources/TemplateFields.h"
#include "engine/scene/SceneObject.h"
#include "ui/manager/VuUIEntityFields.h"

namespace Zeph {

namespace {

using Engine::ComponentType;
using Engine::ComponentTypes;
using Engine::FieldDescriptor;
using Engine::Member;
using Engine::Reference;

using Pemble::Unity::UI::EntityFields;

// A reference held inside a record of the component (a side's part of the HUD), by path.
template <class T, class R>
FieldDescriptor PartReference(std::string name, CombatUI::PlayerHUD T::*part, Engine::Ref<R> CombatUI::PlayerHUD::*member) {
    // The returned descriptor holds two closures that apply two member pointers in turn: part
    // picks the record inside the component, member picks the reference inside that record. With
    // part = &CombatUI::homeTeam and member = &HUD::paragon, both closures work on
    // homeTeam.paragon. T and R are deduced from the pointers, so callers never spell them.
    FieldDescriptor f;
    f.name = name;
    f.read = [part, member, name](Engine::Component& c, const nlohmann::json& j, Engine::TemplateContext& ctx, std::string& error) {
        // An explicit null succeeds and leaves the reference as the component has it.
        if (j.is_null()) return true;
        if (!j.is_string()) {
            error = "the reference \"" + name + "\" is not a path";
            return false;
        }
        const auto path = j.get<std::string>();
        // The closure below runs later, so it keeps a Ref to the component instead of the bare
        // address of c.
        const Engine::Ref<Engine::Component> self(&c);
        // The path is looked up when the deferred call runs, so the target need not exist while
        // this field is being read. The path and name are captured by value, but ctx by reference:
        // the context must outlive its deferred calls.
        ctx.Defer([self, part, member, path, name, &ctx](std::string& err) {
            Engine::SceneObject* target = ctx.Resolve(path);
            R* found = nullptr;
            if (target != nullptr) {
                // The lookup depends on R: a SceneObject is the target itself, a Transform or a
                // type derived from it is cast from the object's transform, and anything else is
                // searched among its components. The choice has to be made at compile time,
                // because assigning target to found compiles only when R is SceneObject. The
                // dynamic_cast gives null when the object has a different kind of transform.
                if constexpr (std::is_same_v<R, Engine::SceneObject>) found = target;
                else if constexpr (std::is_base_of_v<Engine::Transform, R>) found = dynamic_cast<R*>(target->transform());
                else found = target->GetComponent<R>();
            }
            // Covers both failures, a path that resolves to nothing and an object without an R,
            // which is why the message names the two together.
            if (found == nullptr) {
                err = "the reference \"" + name + "\" names \"" + path + "\", which is not in the template or lacks the component";
                return false;
            }
            // If the component can no longer be reached, nothing is written and the call still
            // succeeds. The static_cast is unchecked, so this descriptor may only be attached to
            // the type T it was built for.
            if (auto* owner = self.GetIncludingDestroyed()) (static_cast<T&>(*owner).*part).*member = found;
            return true;
        });
        // Success here means only that the value is a string. A path that cannot be resolved is
        // reported later, through the deferred call's own err.
        return true;
    };
    // The inverse of read: an empty reference becomes null, which read accepts and skips.
    f.write = [part, member](const Engine::Component& c, const Engine::TemplateContext& ctx) -> nlohmann::json {
        R* target = ((static_cast<const T&>(c).*part).*member).Get();
        if (target == nullptr) return nullptr;
        // A component is written as the path of the object that holds it. The path does not say
        // which component was meant; read recovers that from R.
        if constexpr (std::is_same_v<R, Engine::SceneObject>) return ctx.PathOf(target);
        else return ctx.PathOf(target->sceneObject());
    };
    return f;
}

// A list of numbers of the component.
template <class T, class N>
FieldDescriptor NumberList(std::string name, std::vector<N> T::*member) {
    // N is deduced from the vector, so one helper serves lists of different number types.
    FieldDescriptor f;
    f.name = name;
    f.read = [member, name](Engine::Component& c, const nlohmann::json& j, Engine::TemplateContext&, std::string& error) {
        // Null keeps the component's current list, whereas an empty array replaces it with an
        // empty one.
        if (j.is_null()) return true;
        constexpr std::size_t kMaxEntries = 64;
        // A list of 64 entries passes and one of 65 is refused before anything is converted. The
        // error text spells the limit out, so change it together with kMaxEntries.
        if (!j.is_array() || j.size() > kMaxEntries) {
            error = "the field \"" + name + "\" is not a list of at most 64 numbers";
            return false;
        }
        // Values are gathered in a local list first, so a bad entry leaves the component
        // untouched: [1, 2, "x"] fails at the third item and neither 1 nor 2 is stored.
        std::vector<N> values;
        for (const auto& item : j) {
            // JSON booleans and numeric strings do not count as numbers, so true and "5" are both
            // refused.
            if (!item.is_number()) {
                error = "the field \"" + name + "\" holds something that is not a number";
                return false;
            }
            // The value is converted to N, so a fraction read into an integer list loses its
            // decimals: 2.7 would become 2.
            values.push_back(item.get<N>());
        }
        // The new list replaces the old one; entries are not appended to defaults.
        static_cast<T&>(c).*member = std::move(values);
        return true;
    };
    // The JSON library turns the vector into an array, so an empty list is written as [] and not
    // as null.
    f.write = [member](const Engine::Component& c, const Engine::TemplateContext&) -> nlohmann::json { return static_cast<const T&>(c).*member; };
    return f;
}

// Adds the same six references for one side of the HUD, and the prefix keeps the two sets apart:
// "home" gives "homeParagon" and "away" gives "awayParagon". The prefix and the side pointer must
// agree, since nothing here checks that "home" goes with homeTeam.
void SideFields(ComponentType& type, const std::string& prefix, CombatUI::PlayerHUD CombatUI::*side) {
    using HUD = CombatUI::PlayerHUD;
    // A part added to PlayerHUD needs one line here to become available for both sides.
    type.With(PartReference(prefix + "TurnOnIndicator", side, &HUD::turnOnIndicator))
        .With(PartReference(prefix + "TurnOffIndicator", side, &HUD::turnOffIndicator))
        .With(PartReference(prefix + "HandCardContainer", side, &HUD::handCardContainer))
        .With(PartReference(prefix + "HandCanvasGroup", side, &HUD::handCanvasGroup))
        .With(PartReference(prefix + "TeamSkillLevelContainer", side, &HUD::teamSkillLevelContainer))
        .With(PartReference(prefix + "Paragon", side, &HUD::paragon));
}

}  // namespace

// Binds the names used in template files to C++ types and members. The strings are part of the
// data format: renaming a member in C++ leaves the templates valid as long as its string stays the
// same. Some type names carry the "Zeph." prefix and others do not, so a name cannot be worked out
// from the C++ type and has to be copied exactly.
void BattleTemplates::Register() {
    ComponentTypes::Register<MainCombatBehaviour>("Zeph.MainCombatBehaviour")
        .With(Reference("combatUI", &MainCombatBehaviour::combatUI))
        .With(Reference("profilesContainer", &MainCombatBehaviour::profilesContainer))
        .With(Reference("autoIndicatorLabel", &MainCombatBehaviour::autoIndicatorLabel))
        .With(Reference("speedIndicatorLabel", &MainCombatBehaviour::speedIndicatorLabel))
        .With(Reference("bottomBarCanvasGroup", &MainCombatBehaviour::bottomBarCanvasGroup))
        .With(Reference("speedButton", &MainCombatBehaviour::speedButton))
        .With(Reference("autoPlayButton", &MainCombatBehaviour::autoPlayButton))
        .With(Reference("pauseGameButton", &MainCombatBehaviour::pauseGameButton))
        .With(Reference("completeGameButton", &MainCombatBehaviour::completeGameButton));

    // The reference is kept so the two sides can be added after the chain. Several buttons, such
    // as speedButton and autoPlayButton, are also fields of MainCombatBehaviour above; the two
    // types hold separate references, so a template fills each on its own.
    auto& hud = ComponentTypes::Register<CombatUI>("CombatUI")
                    .With(Reference("background", &CombatUI::background))
                    .With(Reference("foregroundRoot", &CombatUI::foregroundRoot))
                    .With(Reference("roundLabel", &CombatUI::roundLabel))
                    .With(Reference("forfeitButton", &CombatUI::forfeitButton))
                    .With(Reference("completeGameButton", &CombatUI::completeGameButton))
                    .With(Reference("pauseGameButton", &CombatUI::pauseGameButton))
                    .With(Reference("autoPlayButton", &CombatUI::autoPlayButton))
                    .With(Reference("speedButton", &CombatUI::speedButton))
                    .With(Reference("muteObject", &CombatUI::muteObject))
                    .With(Reference("muteToggle", &CombatUI::muteToggle))
                    .With(Reference("muteOnRoot", &CombatUI::muteOnRoot))
                    .With(Reference("muteOffRoot", &CombatUI::muteOffRoot))
                    .With(Reference("cardShowcaseContainer", &CombatUI::cardShowcaseContainer))
                    .With(Reference("bgShakeRect", &CombatUI::bgShakeRect))
                    .With(Reference("enemyProfileShakeRect", &CombatUI::enemyProfileShakeRect))
                    .With(Reference("playerProfileShakeRect", &CombatUI::playerProfileShakeRect))
                    .With(Reference("forfeitProfileShakeRect", &CombatUI::forfeitProfileShakeRect))
                    .With(Reference("speedProfileShakeRect", &CombatUI::speedProfileShakeRect))
                    .With(Reference("autoProfileShakeRect", &CombatUI::autoProfileShakeRect))
                    .With(Reference("skipProfileShakeRect", &CombatUI::skipProfileShakeRect))
                    .With(Reference("eventRibbon", &CombatUI::eventRibbon))
                    .With(Reference("eventHex", &CombatUI::eventHex))
                    .With(Reference("eventLowerIcon", &CombatUI::eventLowerIcon))
                    .With(Reference("eventRibbonIcon", &CombatUI::eventRibbonIcon))
                    .With(Reference("eventHexIcon", &CombatUI::eventHexIcon))
                    .With(Reference("eventLowerIconImage", &CombatUI::eventLowerIconImage))
                    .With(Reference("eventRibbonLabel", &CombatUI::eventRibbonLabel));
    // These calls extend the CombatUI registration above, so the side fields belong to that
    // component and not to a type of their own.
    SideFields(hud, "home", &CombatUI::homeTeam);
    SideFields(hud, "away", &CombatUI::awayTeam);

    // The speeds are plain values bound with Member, while the image is a Reference to something
    // else in the template.
    ComponentTypes::Register<CardShieldAnimator>("Zeph.CardShieldAnimator")
        .With(Reference("mImage", &CardShieldAnimator::mImage))
        .With(Member("mSpeedFast", &CardShieldAnimator::mSpeedFast))
        .With(Member("mSpeedSlow", &CardShieldAnimator::mSpeedSlow));
    ComponentTypes::Register<CardFieldUI>("CardFieldUI")
        .With(Reference("fieldCardContainer", &CardFieldUI::fieldCardContainer))
        .With(Reference("fieldScrollRect", &CardFieldUI::fieldScrollRect))
        .With(Reference("laneSlotContainer", &CardFieldUI::laneSlotContainer));
    ComponentTypes::Register<BattlefieldTouchArea>("Zeph.BattlefieldTouchArea").With(Reference("combatUI", &BattlefieldTouchArea::combatUI));
    // The name teamSkillLevelContainer appears at two levels: here it is a field inside this
    // component, while homeTeamSkillLevelContainer and awayTeamSkillLevelContainer on CombatUI are
    // the HUD's references for each side.
    ComponentTypes::Register<TeamSkillLevelContainer>("TeamSkillLevelContainer")
        .With(Member("teamSkillLevelPrefab", &TeamSkillLevelContainer::teamSkillLevelPrefab))
        .With(Reference("teamSkillLevelContainer", &TeamSkillLevelContainer::teamSkillLevelContainer))
        .With(Reference("expandedLayoutElement", &TeamSkillLevelContainer::expandedLayoutElement))
        .With(Reference("collapsedLayoutElement", &TeamSkillLevelContainer::collapsedLayoutElement))
        .With(Reference("expandedCanvasGroup", &TeamSkillLevelContainer::expandedCanvasGroup))
        .With(Reference("collapsedCanvasGroup", &TeamSkillLevelContainer::collapsedCanvasGroup))
        .With(Member("maxTeamSkillLevelEntries", &TeamSkillLevelContainer::maxTeamSkillLevelEntries))
        .With(Reference("titleLabel", &TeamSkillLevelContainer::titleLabel))
        .With(Reference("toggleButton", &TeamSkillLevelContainer::toggleButton));
    // Not to be confused with TeamSkillListEntry below: this one has an icon, a level label and a
    // button, the other belongs with borders, labels and thresholds.
    ComponentTypes::Register<TeamSkillLevelEntry>("Zeph.TeamSkillLevelEntry")
        .With(Reference("teamSkillIcon", &TeamSkillLevelEntry::teamSkillIcon))
        .With(Reference("teamSkillLevelLabel", &TeamSkillLevelEntry::teamSkillLevelLabel))
        .With(Reference("button", &TeamSkillLevelEntry::button));

    // For a screen or popup the new registration first passes through EntityFields, and the type's
    // own fields are chained onto what it returns. The explicit template argument must name the
    // same class as the Register call inside.
    EntityFields<DeckLoadingScreen>(ComponentTypes::Register<DeckLoadingScreen>("DeckLoadingScreen"))
        .With(Reference("loadingLabel", &DeckLoadingScreen::loadingLabel))
        .With(Member("homeTeamFannableCardPrefab", &DeckLoadingScreen::homeTeamFannableCardPrefab))
        .With(Member("awayTeamFannableCardPrefab", &DeckLoadingScreen::awayTeamFannableCardPrefab))
        .With(Reference("homeTeamContainer", &DeckLoadingScreen::homeTeamContainer))
        .With(Reference("awayTeamContainer", &DeckLoadingScreen::awayTeamContainer));
    // winRewardEntry and rewardEntry are bound with Member, like the prefab fields of the other
    // types, and not as references into this template.
    EntityFields<WinLoseScreen>(ComponentTypes::Register<WinLoseScreen>("Zeph.WinLoseScreen"))
        .With(Reference("winBanner", &WinLoseScreen::winBanner))
        .With(Reference("starBurst", &WinLoseScreen::starBurst))
        .With(Reference("loseBanner", &WinLoseScreen::loseBanner))
        .With(Reference("brokenStreakObj", &WinLoseScreen::brokenStreakObj))
        .With(Reference("rewardLabel", &WinLoseScreen::rewardLabel))
        .With(Reference("replayIcon", &WinLoseScreen::replayIcon))
        .With(Reference("pityObject", &WinLoseScreen::pityObject))
        .With(Reference("winParagon", &WinLoseScreen::winParagon))
        .With(Reference("loseParagon", &WinLoseScreen::loseParagon))
        .With(Reference("replayButton", &WinLoseScreen::replayButton))
        .With(Reference("continueButton", &WinLoseScreen::continueButton))
        .With(Reference("replayText", &WinLoseScreen::replayText))
        .With(Reference("replayCost", &WinLoseScreen::replayCost))
        .With(Reference("pityGoldLabel", &WinLoseScreen::pityGoldLabel))
        .With(Reference("rewardContent", &WinLoseScreen::rewardContent))
        .With(Member("winRewardEntry", &WinLoseScreen::winRewardEntry))
        .With(Member("rewardEntry", &WinLoseScreen::rewardEntry));
    // The two finger pictures go through SpriteField, unlike fingerImage, which is a reference to
    // an object in the template.
    EntityFields<CombatCardHintOverlay>(ComponentTypes::Register<CombatCardHintOverlay>("Zeph.CombatCardHintOverlay"))
        .With(Reference("fingerImage", &CombatCardHintOverlay::fingerImage))
        .With(Reference("lerpTransform", &CombatCardHintOverlay::lerpTransform))
        .With(Engine::SpriteField("fingerSpritePressed", &CombatCardHintOverlay::fingerSpritePressed))
        .With(Engine::SpriteField("fingerSpriteReleased", &CombatCardHintOverlay::fingerSpriteReleased));
    // cardEntries is a list of references, so it needs ReferenceList, while cardContainerHeights
    // goes through NumberList and follows its rules: at most 64 numbers, with null keeping the
    // existing heights.
    EntityFields<TeamSkillPopup>(ComponentTypes::Register<TeamSkillPopup>("TeamSkillPopup"))
        .With(Engine::ReferenceList("cardEntries", &TeamSkillPopup::cardEntries))
        .With(Reference("cardContainer", &TeamSkillPopup::cardContainer))
        .With(NumberList("cardContainerHeights", &TeamSkillPopup::cardContainerHeights))
        .With(Reference("skillListRoot", &TeamSkillPopup::skillListRoot))
        .With(Reference("skillListContainer", &TeamSkillPopup::skillListContainer))
        .With(Member("skillListPrefab", &TeamSkillPopup::skillListPrefab))
        .With(Reference("teamIcon", &TeamSkillPopup::teamIcon))
        .With(Reference("teamSkillTitle", &TeamSkillPopup::teamSkillTitle))
        .With(Reference("paragonImage", &TeamSkillPopup::paragonImage))
        .With(Reference("paragonAnimator", &TeamSkillPopup::paragonAnimator))
        .With(Reference("bonusAnimator", &TeamSkillPopup::bonusAnimator))
        .With(Engine::SpriteField("playerTeamBG", &TeamSkillPopup::playerTeamBG))
        .With(Engine::SpriteField("awayTeamBG", &TeamSkillPopup::awayTeamBG))
        .With(Reference("animeLines", &TeamSkillPopup::animeLines))
        .With(Member("UVSpeed", &TeamSkillPopup::UVSpeed));
    // The thresholds replace the existing list as a whole, so a template that sets them must give
    // every entry it wants to keep.
    ComponentTypes::Register<TeamSkillListEntry>("TeamSkillListEntry")
        .With(Reference("skillIcon", &TeamSkillListEntry::skillIcon))
        .With(Reference("hexBorder", &TeamSkillListEntry::hexBorder))
        .With(Reference("allBorder", &TeamSkillListEntry::allBorder))
        .With(Reference("skillLabel", &TeamSkillListEntry::skillLabel))
        .With(Reference("allLabel", &TeamSkillListEntry::allLabel))
        .With(NumberList("skillIntensityThreshold", &TeamSkillListEntry::skillIntensityThreshold));
    // The two viewer types from the devtools folder are registered unconditionally, along with the
    // types of the battle itself.
    ComponentTypes::Register<CardAnimViewer>("Zeph.CardAnimViewer")
        .With(Member("cardPrefab", &CardAnimViewer::cardPrefab))
        .With(Member("cardSpinePrefab", &CardAnimViewer::cardSpinePrefab))
        .With(Reference("cardRoot", &CardAnimViewer::cardRoot))
        .With(Member("mSearchString", &CardAnimViewer::mSearchString))
        .With(Member("mAlpha", &CardAnimViewer::mAlpha))
        .With(Reference("scrollView", &CardAnimViewer::scrollView))
        .With(Reference("listContent", &CardAnimViewer::listContent))
        .With(Member("rowPrefab", &CardAnimViewer::rowPrefab))
        .With(Reference("searchField", &CardAnimViewer::searchField))
        .With(Reference("alphaSlider", &CardAnimViewer::alphaSlider));
    ComponentTypes::Register<CardImageMaskPreviewer>("CardImageMaskPreviewer")
        .With(Engine::ReferenceList("maskSprites", &CardImageMaskPreviewer::maskSprites))
        .With(Reference("cardLabel", &CardImageMaskPreviewer::cardLabel));
    EntityFields<SkillTipPopup>(ComponentTypes::Register<SkillTipPopup>("Zeph.SkillTipPopup"))
        .With(Reference("skillDescriptionLabel", &SkillTipPopup::skillDescriptionLabel));
    // This type registers itself, so its template name and fields are found in SkillTipSpawner and
    // not in this list.
    SkillTipSpawner::RegisterType();

    // The scene's showcase layer: copies of objects lifted above the popups (a skill tip's icon).
    ComponentTypes::Register<Pemble::Unity::UI::VuGhostContainer>("Pemble.Unity.UI.VuGhostContainer")
        .With(Reference("uninteractableContainer", &Pemble::Unity::UI::VuGhostContainer::uninteractableContainer))
        .With(Reference("interactableContainer", &Pemble::Unity::UI::VuGhostContainer::interactableContainer));
}

}  // namespace Zeph
