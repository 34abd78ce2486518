/*
 * Tells the component registry which authored fields each card widget takes from template files
 * and binds every field name to a class member. Register chains one descriptor per field:
 * Reference and ReferenceList for objects of the template, SpriteField for sprites, PrototypeField
 * for prefabs and Member for plain values. Two fields with nested data, the taggable objects and
 * the emblem rarities, have hand-written descriptors that check the JSON at once and resolve
 * object paths in a deferred step. Errors go back as a false result with a message naming the
 * field. The pools share one template helper, and the number widgets are registered only if their
 * names are still free.
 */
#include "cards/ui/CardUiTemplates.h"
#include "cards/ui/TeamSkillCardEntry.h"

#include <nlohmann/json.hpp>

#include "cards/ui/CardUI.h"
#include "cards/ui/FannableCard.h"
#include "cards/ui/ParagonWidget.h"
#include "cards/ui/RolodexUI.h"
#include "cards/ui/SkillWidget.h"
#include "cards/ui/StatusIcon.h"
#include "engine/resources/ComponentTypes.h"
#include "engine/resources/SpriteField.h"
#include "engine/resources/TemplateFields.h"

namespace Zeph {

namespace {

using Engine::ComponentTypes;
using Engine::FieldDescriptor;
using Engine::Member;
using Engine::Reference;
using Engine::ReferenceList;
using Engine::SpriteField;

// CardUI's taggable objects: [{"obj": path, "formatString": "{team}Card{cardID}"}, ...].
FieldDescriptor TaggableObjects() {
    // Reading happens in two stages: the JSON is checked and copied into plain strings now, and
    // the paths become objects in the deferred step. The casts to CardUI are unchecked, so this
    // descriptor may only be attached to CardUI's registration.
    FieldDescriptor f;
    f.name = "taggableObjects";
    f.read = [](Engine::Component& c, const nlohmann::json& j, Engine::TemplateContext& ctx, std::string& error) {
        // A null field counts as not authored: it succeeds and leaves the component's list as it
        // was, whereas an empty array goes on and clears the list.
        if (j.is_null()) return true;
        if (!j.is_array()) {
            error = "the field \"taggableObjects\" is not a list";
            return false;
        }
        // Holds only strings, so the deferred step does not depend on the JSON document still
        // being there.
        struct Entry {
            std::string path, format;
        };
        std::vector<Entry> entries;
        for (const auto& item : j) {
            // The object check must come first, because value() throws on JSON that is not an
            // object. A missing "obj" falls back to null, which is no string, so {} and {"obj": 5}
            // are both refused here.
            if (!item.is_object() || !item.value("obj", nlohmann::json()).is_string()) {
                error = "an entry of \"taggableObjects\" has no \"obj\" path";
                return false;
            }
            // Only "obj" is required; an entry without "formatString" gets an empty format.
            entries.push_back({item["obj"].get<std::string>(), item.value("formatString", std::string())});
        }
        // The deferred step runs after this call has returned, so it keeps a Ref instead of the
        // reference c, and can notice that the component is gone.
        const Engine::Ref<Engine::Component> self(&c);
        // The entries are captured by value, but ctx by reference: the context has to outlive the
        // steps deferred on it.
        ctx.Defer([self, entries, &ctx](std::string& err) {
            auto* card = static_cast<CardUI*>(self.GetIncludingDestroyed());
            // A component that no longer exists is no error; there is just nothing left to fill.
            if (!card) return true;
            // Emptied first, so that reading into a card that already has entries replaces them
            // instead of adding duplicates.
            card->taggableObjects.clear();
            for (const auto& entry : entries) {
                auto* object = ctx.Resolve(entry.path);
                // A path that resolves to nothing fails the step with the path in the message, so
                // a misspelt path shows up on loading rather than as a tag that is silently
                // absent.
                if (!object) {
                    err = "the taggable object \"" + entry.path + "\" is not in the template";
                    return false;
                }
                card->taggableObjects.push_back({object, entry.format});
            }
            return true;
        });
        // Success here only means that the JSON had the right shape; unresolved paths are reported
        // later through err.
        return true;
    };
    // The reverse of the reader: each object is turned back into its path beside its format
    // string, under the same two keys.
    f.write = [](const Engine::Component& c, const Engine::TemplateContext& ctx) -> nlohmann::json {
        auto list = nlohmann::json::array();
        // An entry whose object is gone has no path to write and is left out, so three entries
        // with one destroyed object give a list of two.
        for (const auto& entry : static_cast<const CardUI&>(c).taggableObjects)
            if (auto* object = entry.obj.Get()) list.push_back({{"obj", ctx.PathOf(object)}, {"formatString", entry.formatString}});
        return list;
    };
    return f;
}

// An emblem of one rarity: {"root": path, "emptyPipImage": sprite, "filledPipImage": sprite, "pips": [paths]}.
FieldDescriptor RarityContext(const char* name, EmblemWidget::RarityContext EmblemWidget::*member) {
    // The pointer to member selects which of EmblemWidget's contexts is filled, so one function
    // serves every rarity. The casts are unchecked, so the descriptor belongs on EmblemWidget
    // only.
    FieldDescriptor f;
    f.name = name;
    // The name is copied into a std::string because the closures, including the deferred one, use
    // it in messages long after the caller's pointer was passed in.
    f.read = [member, name = std::string(name)](Engine::Component& c, const nlohmann::json& j, Engine::TemplateContext& ctx, std::string& error) {
        // Null leaves the context untouched; any other value that is not an object is an error.
        if (j.is_null()) return true;
        if (!j.is_object()) {
            error = "the emblem \"" + name + "\" is not an object";
            return false;
        }
        // Sprites are loaded straight away, since they come from resources and not from the
        // template's objects. The root and the pips are paths into the template and wait for the
        // deferred step.
        auto& context = static_cast<EmblemWidget&>(c).*member;
        // The contains test has to precede the indexing: j is const, and operator[] on a const
        // object does not insert a missing key but requires it to exist. An absent or non-string
        // image leaves the present sprite in place.
        if (j.contains("emptyPipImage") && j["emptyPipImage"].is_string()) context.emptyPipImage = Engine::Resources::Load<Engine::Sprite>(j["emptyPipImage"].get<std::string>());
        if (j.contains("filledPipImage") && j["filledPipImage"].is_string()) context.filledPipImage = Engine::Resources::Load<Engine::Sprite>(j["filledPipImage"].get<std::string>());
        const std::string root = j.value("root", std::string());
        std::vector<std::string> pips;
        // Entries that are not strings are passed over, so ["a", 3, "b"] yields two pips, "a" and
        // "b", in that order.
        for (const auto& pip : j.value("pips", nlohmann::json::array()))
            if (pip.is_string()) pips.push_back(pip.get<std::string>());
        const Engine::Ref<Engine::Component> self(&c);
        // Everything but ctx is captured by value; the context must still be alive when this runs.
        ctx.Defer([self, member, root, pips, name, &ctx](std::string& err) {
            auto* emblem = static_cast<EmblemWidget*>(self.GetIncludingDestroyed());
            if (!emblem) return true;
            // Looked up afresh from the resolved widget, because the reference taken above may not
            // be kept beyond the read call.
            auto& context = (*emblem).*member;
            // The root is optional: an omitted or empty path stores null without asking the
            // context.
            context.root = root.empty() ? nullptr : ctx.Resolve(root);
            context.pips.clear();
            // Authored order is kept, so a pip's index in the context equals its place among the
            // string entries of the JSON list.
            for (const auto& path : pips) {
                auto* object = ctx.Resolve(path);
                // One null test covers both failures: a path that finds no object, and an object
                // that carries no Image component.
                auto* image = object ? object->GetComponent<Engine::UI::Image>() : nullptr;
                if (!image) {
                    err = "the emblem \"" + name + "\" names the pip \"" + path + "\", which is no image of the template";
                    return false;
                }
                context.pips.emplace_back(image);
            }
            return true;
        });
        return true;
    };
    f.write = [](const Engine::Component&, const Engine::TemplateContext&) -> nlohmann::json { return nullptr; };
    return f;
}

// Works for any class with members named prefab, container and preloadPoolCount; a pool lacking
// one of them does not compile. All pools registered through it therefore share the same three
// keys in template files.
template <class Pool>
void RegisterPool(const char* name) {
    ComponentTypes::Register<Pool>(name)
        .With(Engine::PrototypeField("prefab", &Pool::prefab))
        .With(Reference("container", &Pool::container))
        .With(Member("preloadPoolCount", &Pool::preloadPoolCount));
}

}  // namespace

// The quoted names are the contract with the template files: a member can be renamed freely, but
// changing a string here means changing each template that uses it. Type names follow no single
// pattern, some carry the "Zeph." prefix and others do not, so they must be copied exactly.
void CardUiTemplates::Register() {
    ComponentTypes::Register<UpgradeLevels>("Zeph.UpgradeLevels")
        .With(ReferenceList("upgradePoints", &UpgradeLevels::upgradePoints))
        .With(SpriteField("upgradeEmpty", &UpgradeLevels::upgradeEmpty))
        .With(SpriteField("upgradeFilled", &UpgradeLevels::upgradeFilled))
        .With(ReferenceList("fusePoints", &UpgradeLevels::fusePoints))
        .With(Reference("fuseBase", &UpgradeLevels::fuseBase))
        .With(Reference("teamIcon", &UpgradeLevels::teamIcon));
    // A click-and-drag behaviour laid out on a draggable object; it finds its handler when it starts.
    ComponentTypes::Register<ClickAndDragPointerBehaviour>("ClickAndDragPointerBehaviour");
    // The borders are sprite assets to swap between, while the images, labels and objects are
    // references into the widget's own layout; the two kinds are authored differently and must
    // keep their helper.
    ComponentTypes::Register<SkillWidget>("SkillWidget")
        .With(Reference("skillIcon", &SkillWidget::skillIcon))
        .With(Reference("hexagonImage", &SkillWidget::hexagonImage))
        .With(Reference("cooldownBorderObj", &SkillWidget::cooldownBorderObj))
        .With(Reference("regularBorderObj", &SkillWidget::regularBorderObj))
        .With(Reference("cooldownFillImage", &SkillWidget::cooldownFillImage))
        .With(SpriteField("allBorderImage", &SkillWidget::allBorderImage))
        .With(SpriteField("teamBorder", &SkillWidget::teamBorder))
        .With(SpriteField("selfBorder", &SkillWidget::selfBorder))
        .With(SpriteField("originalBorder", &SkillWidget::originalBorder))
        .With(Reference("titleLabel", &SkillWidget::titleLabel))
        .With(Reference("descriptionLabel", &SkillWidget::descriptionLabel))
        .With(Reference("longDescriptionLabel", &SkillWidget::longDescriptionLabel))
        .With(Reference("intensityOrCooldownLabel", &SkillWidget::intensityOrCooldownLabel))
        .With(Reference("cooldownLabel", &SkillWidget::cooldownLabel))
        .With(Reference("inCombatCooldownLabel", &SkillWidget::inCombatCooldownLabel))
        .With(Reference("silencedObj", &SkillWidget::silencedObj))
        .With(Reference("button", &SkillWidget::button));
    // The same split as for the skill widget: the images and the label are parts of the layout,
    // the two hexagons are sprites for it.
    ComponentTypes::Register<TeamSkillWidget>("TeamSkillWidget")
        .With(Reference("skillIcon", &TeamSkillWidget::skillIcon))
        .With(Reference("hexagonImage", &TeamSkillWidget::hexagonImage))
        .With(SpriteField("allHexSprite", &TeamSkillWidget::allHexSprite))
        .With(SpriteField("originalHex", &TeamSkillWidget::originalHex))
        .With(Reference("skillFullNameLabel", &TeamSkillWidget::skillFullNameLabel));
    // Both fields are plain values, so nothing of this component has to be resolved against the
    // template.
    ComponentTypes::Register<TeamSkillLayoutElement>("TeamSkillLayoutElement")
        .With(Member("aspectRatio", &TeamSkillLayoutElement::aspectRatio))
        .With(Member("normalizedSpacing", &TeamSkillLayoutElement::normalizedSpacing));
    // The key "mAmountText" includes the member's prefix, unlike "draggableContent" below, which
    // drops it.
    ComponentTypes::Register<Zeph::StatusIcon>("Zeph.StatusIcon")
        .With(Reference("skillIcon", &Zeph::StatusIcon::skillIcon))
        .With(Reference("mAmountText", &Zeph::StatusIcon::mAmountText));
    // The key "draggableContent" is bound to m_draggableContent, so here the authored name and the
    // member name differ. The taggable objects use the descriptor from the top of the file,
    // because each entry pairs a path with a format string.
    ComponentTypes::Register<CardUI>("Zeph.CardUI")
        .With(Reference("draggableContent", &CardUI::m_draggableContent))
        .With(Reference("cardImage", &CardUI::cardImage))
        .With(Reference("cardBorder", &CardUI::cardBorder))
        .With(Reference("catName", &CardUI::catName))
        .With(Reference("cardBack", &CardUI::cardBack))
        .With(Reference("attackReadout", &CardUI::attackReadout))
        .With(Reference("healthReadout", &CardUI::healthReadout))
        .With(Reference("durationReadout", &CardUI::durationReadout))
        .With(Reference("smallDelayObject", &CardUI::smallDelayObject))
        .With(Reference("inPlayDelayObject", &CardUI::inPlayDelayObject))
        .With(Reference("inPlayDelayText", &CardUI::inPlayDelayText))
        .With(Reference("inspireObject", &CardUI::inspireObject))
        .With(ReferenceList("cardSkillWidgets", &CardUI::cardSkillWidgets))
        .With(ReferenceList("teamSkillWidgets", &CardUI::teamSkillWidgets))
        .With(Reference("teamSkillAnimator", &CardUI::teamSkillAnimator))
        .With(Reference("commonRarity", &CardUI::commonRarity))
        .With(Reference("rareRarity", &CardUI::rareRarity))
        .With(Reference("epicRarity", &CardUI::epicRarity))
        .With(Reference("legendaryRarity", &CardUI::legendaryRarity))
        .With(Reference("hologramContainer", &CardUI::hologramContainer))
        .With(Reference("hologramColorRamp", &CardUI::hologramColorRamp))
        .With(Member("epicMaskColor", &CardUI::epicMaskColor))
        .With(Member("legendaryMaskColor", &CardUI::legendaryMaskColor))
        .With(Engine::PrototypeField("legendaryParticlePrefab", &CardUI::legendaryParticlePrefab))
        .With(Reference("particleContainer", &CardUI::particleContainer))
        .With(Member("increaseColor", &CardUI::increaseColor))
        .With(Member("decreaseColor", &CardUI::decreaseColor))
        .With(Member("attackModifierColor", &CardUI::attackModifierColor))
        .With(Member("healthModifierColor", &CardUI::healthModifierColor))
        .With(Reference("shieldRoot", &CardUI::shieldRoot))
        .With(Reference("statusRack", &CardUI::statusRack))
        .With(TaggableObjects())
        .With(SpriteField("whiteSprite", &CardUI::whiteSprite));
    // ParagonWidget tests each of these references before using it, so a layout may leave out
    // parts it does not show. The values isPlayer and animateInParagonImage choose branches in its
    // Initialize, and paragonInAnimSeconds is the length of its portrait fade.
    ComponentTypes::Register<ParagonWidget>("Zeph.ParagonWidget")
        .With(Reference("avatar", &ParagonWidget::avatar))
        .With(Reference("paragonIcon", &ParagonWidget::paragonIcon))
        .With(Reference("background", &ParagonWidget::background))
        .With(Reference("nameLabel", &ParagonWidget::nameLabel))
        .With(Reference("shortenNameLabel", &ParagonWidget::shortenNameLabel))
        .With(Reference("factionIcon", &ParagonWidget::factionIcon))
        .With(Reference("playerIconObj", &ParagonWidget::playerIconObj))
        .With(Reference("playerIcon", &ParagonWidget::playerIcon))
        .With(Member("isPlayer", &ParagonWidget::isPlayer))
        .With(Member("animateInParagonImage", &ParagonWidget::animateInParagonImage))
        .With(Member("paragonInAnimSeconds", &ParagonWidget::paragonInAnimSeconds))
        .With(Reference("healthReadout", &ParagonWidget::healthReadout))
        .With(Reference("healthAnimator", &ParagonWidget::healthAnimator));
    // Each rarity passes its own key to the shared descriptor, which is how an error message tells
    // which emblem has the bad pip.
    ComponentTypes::Register<EmblemWidget>("EmblemWidget")
        .With(Reference("factionIcon", &EmblemWidget::factionIcon))
        .With(RarityContext("commonEmblem", &EmblemWidget::commonEmblem))
        .With(RarityContext("rareEmblem", &EmblemWidget::rareEmblem))
        .With(RarityContext("epicEmblem", &EmblemWidget::epicEmblem))
        .With(RarityContext("legendaryEmblem", &EmblemWidget::legendaryEmblem))
        .With(ReferenceList("fusionRoots", &EmblemWidget::fusionRoots));
    // The two colours are authored values, so the look of a segment can be tuned in the template
    // without touching code.
    ComponentTypes::Register<ReputationBarSegment>("Zeph.ReputationBarSegment")
        .With(Reference("border", &ReputationBarSegment::border))
        .With(Reference("greenFill", &ReputationBarSegment::greenFill))
        .With(Member("endSegmentColor", &ReputationBarSegment::endSegmentColor))
        .With(Member("regularSegmentColor", &ReputationBarSegment::regularSegmentColor));
    // These are the inputs of FannableCard::RefreshAngle. With both displacements at their default
    // of 0, every holder lies on the fan's origin and only its rotation differs.
    ComponentTypes::Register<FannableCard>("Zeph.FannableCard")
        .With(Member("fanAngle", &FannableCard::fanAngle))
        .With(Member("clockwise", &FannableCard::clockwise))
        .With(Member("itemsInFan", &FannableCard::itemsInFan))
        .With(Member("displacementX", &FannableCard::displacementX))
        .With(Member("displacementY", &FannableCard::displacementY));
    ComponentTypes::Register<EntangledObject>("Zeph.EntangledObject")
        .With(Reference("ribbonRoot", &EntangledObject::ribbonRoot))
        .With(Reference("ribbonLabel", &EntangledObject::ribbonLabel));
    // The two prefabs go through PrototypeField and not Reference, as the pools' prefab does; the
    // exponents and factors are plain numbers.
    ComponentTypes::Register<RolodexUI>("RolodexUI")
        .With(Reference("viewport", &RolodexUI::viewport))
        .With(Reference("scrollableContent", &RolodexUI::scrollableContent))
        .With(Reference("entangledContent", &RolodexUI::entangledContent))
        .With(Reference("staticLayoutGroup", &RolodexUI::staticLayoutGroup))
        .With(Engine::PrototypeField("scrollablePrefab", &RolodexUI::scrollablePrefab))
        .With(Engine::PrototypeField("entangledPrefab", &RolodexUI::entangledPrefab))
        .With(Member("separationExponent", &RolodexUI::separationExponent))
        .With(Member("separationFactor", &RolodexUI::separationFactor))
        .With(Member("compressionExponent", &RolodexUI::compressionExponent))
        .With(Member("scaleFactor", &RolodexUI::scaleFactor));
    // A card slot of a team's row (the team-skill popup, the new map introduction).
    ComponentTypes::Register<TeamSkillCardEntry>("TeamSkillCardEntry")
        .With(Member("notLastWidth", &TeamSkillCardEntry::notLastWidth))
        .With(Member("lastWidth", &TeamSkillCardEntry::lastWidth))
        .With(Reference("layoutElement", &TeamSkillCardEntry::layoutElement))
        .With(Reference("animator", &TeamSkillCardEntry::animator))
        .With(Member("delay", &TeamSkillCardEntry::delay))
        .With(Reference("cardImage", &TeamSkillCardEntry::cardImage));
    // The card and status icon pools are registered without a lookup, so these names belong to
    // this function alone.
    RegisterPool<CardPool>("CardPool");
    RegisterPool<StatusIconPool>("StatusIconPool");
    // The number widgets the readouts float; the framework's own, registered here when nobody has.
    if (!ComponentTypes::Find("Zeph.NumberUI")) ComponentTypes::Register<NumberUI>("Zeph.NumberUI").With(Reference("numberText", &NumberUI::numberText));
    // A registration already made under this name is kept as it stands, with its own fields; these
    // are only used when there is none.
    if (!ComponentTypes::Find("NumberPool")) RegisterPool<NumberPool>("NumberPool");
    // Each number type is looked up separately, so any mix works: if only the animator is known
    // already, the number widget and the pool are still added.
    if (!ComponentTypes::Find("Zeph.NumberAnimator"))
        ComponentTypes::Register<NumberAnimator>("Zeph.NumberAnimator")
            .With(Reference("regularNumberLabel", &NumberAnimator::regularNumberLabel))
            .With(Reference("deltaNumberLabel", &NumberAnimator::deltaNumberLabel))
            .With(Reference("numberAnimator", &NumberAnimator::numberAnimator));
}

}  // namespace Zeph
