# Writes the card kit's templates under data/Resources/UI/Cards: the card widget every screen
# nests, its legendary sparkle, the paragon widget, the emblem, the skill and team-skill
# widgets, the status icon, the fan holder and the rolodex with its placeholder and holder.
# Run from the repository root: python3 tools/templates/cards_templates.py
import json, os
import template_kit as kit
from template_kit import R, rect, obj

A = '@Art/Atlases/Card_Atlas'
OUT = R + 'UI/Cards/'

def img(sprite=None, color=None, typ=None, extra=None):
    return kit.img(sprite, color, typ, False, extra)

def txt(text, size, color="#ffffffff", align=4, best=None):
    t = kit.txt(text, size, color, align, bold=True)
    if best:
        t["fields"].update({"resizeTextForBestFit": True, "resizeTextMinSize": best[0], "resizeTextMaxSize": best[1]})
    return t

def at(cx, cy, w, h, pivot=None):
    # A rectangle of size w x h centred on (cx, cy) in the card's 361 x 500 space (origin bottom left).
    return rect((0, 0), (0, 0), (w, h), (cx, cy), pivot)

def fill():
    return rect((0, 0), (1, 1))

def scaled(r, s):
    r = dict(r)
    r["localScale"] = [s, s, 1]
    return r

# ---- the skill widget on a card ----

def paths(prefix, fields):
    # References are paths from the template's root; sprites stay as they are.
    return {k: (v if (not isinstance(v, str) or '@' in v) else prefix + v) for k, v in fields.items()}

def skill_slot(name, cx, cy, size=70, prefix=""):
    comps = [{"type": "SkillWidget", "fields": paths(prefix, {
        "skillIcon": "Icon", "hexagonImage": "Regular/Hex", "cooldownBorderObj": "Cooldown", "regularBorderObj": "Regular",
        "cooldownFillImage": "Fill", "allBorderImage": "hex_all" + A, "teamBorder": "hex_team" + A, "selfBorder": "hex_self" + A,
        "originalBorder": "hex_original" + A, "intensityOrCooldownLabel": "Intensity/Text", "cooldownLabel": "CooldownNumber/Text",
        "inCombatCooldownLabel": "CombatCooldown/Text", "silencedObj": "Silenced"})}]
    n = size
    return obj(name, at(cx, cy, n, n), comps, [
        obj("Regular", fill(), [], [obj("Hex", fill(), [img("hex_original" + A)])]),
        obj("Cooldown", fill(), [img("hex_cooldown" + A)], active=False),
        obj("Icon", rect((0.5, 0.5), (0.5, 0.5), (n * 0.62, n * 0.62)), [img("icon_skill_scratch@Art/Icons/Skills")]),
        obj("Fill", fill(), [img("hex_shade" + A, "#ffffff55", 3, {"fillMethod": 4, "fillAmount": 0.0, "fillOrigin": 2})]),
        obj("Intensity", rect((1, 0), (1, 0), (34, 34), (-4, 4)), [img("number_badge" + A)], [obj("Text", fill(), [txt("0", 22)])]),
        obj("CooldownNumber", rect((1, 0), (1, 0), (34, 34), (-4, 4)), [img("number_badge_cooldown" + A)], [obj("Text", fill(), [txt("0", 22)])],
            active=False),
        obj("CombatCooldown", rect((0.5, 0.5), (0.5, 0.5), (n, n)), [], [obj("Text", fill(), [txt("", 34)])], active=False),
        obj("Silenced", fill(), [img("silenced" + A)], active=False),
    ])

def team_skill_badge(name, cx, cy, prefix=""):
    return obj(name, at(cx, cy, 100, 62), [{"type": "TeamSkillWidget", "fields": paths(prefix, {
        "skillIcon": "Hex/Icon", "hexagonImage": "Hex", "allHexSprite": "hex_all" + A, "originalHex": "hex_team" + A,
        "skillFullNameLabel": "Name/Text"})}], [
        obj("Hex", rect((0.5, 1), (0.5, 1), (44, 44), (0, -22)), [img("hex_team" + A)], [
            obj("Icon", rect((0.5, 0.5), (0.5, 0.5), (28, 28)), [img("icon_skill_boost@Art/Icons/Skills")])]),
        obj("Name", rect((0, 0), (1, 0), (0, 20), (0, 10)), [img("name_banner" + A, "#000000bb", 1)], [
            obj("Text", fill(), [txt("", 14, best=(8, 14))])]),
    ], active=False)

# ---- the upgrade panel of one rarity ----

def rarity_panel(name, active, prefix):
    prefix = prefix + name + "/"
    pips = [obj("Pip%d" % i, at(128 + 26 * i, 152, 22, 22), [img("pip_empty" + A)]) for i in range(5)]
    fuses = [obj("Fuse%d" % i, at(24 + 16 * (i % 2), 392 - 18 * (i // 2), 14, 14), [img("fuse_mark" + A)], active=False) for i in range(4)]
    return obj(name, fill(), [{"type": "Zeph.UpgradeLevels", "fields": {
        "upgradePoints": [prefix + "Pips/Pip%d" % i for i in range(5)], "upgradeEmpty": "pip_empty" + A, "upgradeFilled": "pip_filled" + A,
        "fusePoints": [prefix + "Fuses/Fuse%d" % i for i in range(4)], "fuseBase": prefix + "Fuses/Base", "teamIcon": prefix + "TeamIcon"}}], [
        obj("PipStrip", at(180.6, 152, 148, 28), [img("name_banner" + A, "#000000aa", 1)]),
        obj("Pips", fill(), [], pips),
        obj("Fuses", fill(), [], [obj("Base", at(32, 383, 40, 44), [img("fuse_base" + A, typ=1)], active=False)] + fuses),
        obj("TeamIcon", at(314, 412, 60, 60), [img("team_ring" + A)]),
    ], active=active)

# ---- the card widget ----

C = "MovableCard/Card/"

def card_widget():
    cardui = {"type": "Zeph.CardUI", "fields": {
        "draggableContent": "MovableCard", "cardImage": "MovableCard/Card/ArtWindow/Art", "cardBorder": "MovableCard/Card/Frame",
        "catName": "MovableCard/Card/NameBanner/Name", "cardBack": "MovableCard/Card/ArtWindow/CardBack",
        "attackReadout": "MovableCard/Card/Attack/Text", "healthReadout": "MovableCard/Card/Health/Text",
        "durationReadout": "MovableCard/Card/Delay/Text", "smallDelayObject": "MovableCard/Card/Delay",
        "inPlayDelayObject": "MovableCard/Card/InPlayDelay", "inPlayDelayText": "MovableCard/Card/InPlayDelay/Text",
        "inspireObject": "MovableCard/Card/Inspire",
        "cardSkillWidgets": ["MovableCard/Card/Skills/Skill%d" % i for i in range(3)],
        "teamSkillWidgets": ["MovableCard/Card/TeamSkills/TeamSkill%d" % i for i in range(3)],
        "commonRarity": "MovableCard/Card/CommonPanel", "rareRarity": "MovableCard/Card/RarePanel",
        "epicRarity": "MovableCard/Card/EpicPanel", "legendaryRarity": "MovableCard/Card/LegendaryPanel",
        "hologramContainer": "MovableCard/Card/ArtWindow/Hologram", "hologramColorRamp": "MovableCard/Card/ArtWindow/Hologram",
        "legendaryParticlePrefab": "UI/Cards/ui_card_legendary_sparkle", "particleContainer": "MovableCard/Card/Particles",
        "shieldRoot": "MovableCard/Card/Shield", "teamSkillAnimator": "MovableCard/Card/TeamSkills", "statusRack": "MovableCard/Card/StatusRack",
        "taggableObjects": [{"obj": ".", "formatString": "{team}Card{cardID}"}],
        "whiteSprite": "white" + A, "epicMaskColor": "#b873ff29", "legendaryMaskColor": "#ffd15933"}}
    status = [obj("Status%d" % i, at(0, 0, 56, 56), [{"type": "Zeph.StatusIcon", "fields": paths(C + "StatusRack/Status%d/" % i, {
        "skillIcon": "Icon", "mAmountText": "Amount"})},
                                                      img("status_frame" + A)], [
        obj("Icon", rect((0.5, 0.5), (0.5, 0.5), (40, 40)), [img("icon_skill_poison@Art/Icons/Skills")]),
        obj("Amount", rect((1, 0), (1, 0), (28, 28), (-4, 4)), [txt("", 20)])], active=False) for i in range(3)]
    card = obj("Card", fill(), [], [
        obj("Backing", fill(), [kit.img("card_backing" + A, None, 1, True)]),   # takes the card's touches
        obj("ArtWindow", at(180.6, 300, 321, 304), [], [
            obj("Art", fill(), [img("card_placeholder" + A)]),
            obj("Hologram", fill(), [{"type": "Engine.UI.RawImage", "fields": {"texture": "Art/Cards/HoloRamp", "color": "#b873ff29",
                                                                               "raycastTarget": False, "uvRect": [0, 0, 1, 1]}}], active=False),
            obj("CardBack", fill(), [img("card_back" + A), {"type": "Engine.UI.CanvasGroup", "fields": {"alpha": 1.0}}]),
        ]),
        obj("Frame", fill(), [img("card_silver" + A, typ=1)]),
        obj("NameBanner", at(180.6, 470, 300, 48), [img("name_banner" + A, typ=1)], [
            obj("Name", rect((0, 0), (1, 1), (-24, -6)), [txt("Cat", 26, best=(14, 26))])]),
        rarity_panel("CommonPanel", True, C), rarity_panel("RarePanel", False, C), rarity_panel("EpicPanel", False, C),
        rarity_panel("LegendaryPanel", False, C),
        obj("Skills", fill(), [], [skill_slot("Skill%d" % i, 116 + 64.3 * i, 106, prefix=C + "Skills/Skill%d/" % i) for i in range(3)]),
        obj("TeamSkills", fill(), [{"type": "Engine.Animator", "fields": {"controller": "Art/Animations/TeamSkillPulse"}}], [team_skill_badge("TeamSkill%d" % i, 72 + 108 * i, 198, C + "TeamSkills/TeamSkill%d/" % i) for i in range(3)]),
        obj("Attack", at(52, 52, 92, 92), [img("badge_attack" + A)], [obj("Text", scaled(rect((0.5, 0.5), (0.5, 0.5), (200, 140)), 0.4), [txt("0", 100)])]),
        obj("Health", at(309, 52, 92, 92), [img("badge_health" + A)], [obj("Text", scaled(rect((0.5, 0.5), (0.5, 0.5), (200, 140)), 0.4), [txt("0", 100)])]),
        obj("Delay", at(46, 414, 64, 64), [img("badge_delay" + A)], [obj("Text", rect((0, 0), (1, 1), (0, 0), (0, -4)), [txt("0", 30)])]),
        obj("InPlayDelay", at(180.6, 300, 150, 150), [img("badge_delay" + A, "#ffffffdd")], [obj("Text", fill(), [txt("0", 72)])], active=False),
        obj("StatusRack", at(330, 300, 56, 200), [], status),
        obj("Inspire", fill(), [img("inspire_glow" + A, typ=1)], active=False),
        obj("Shield", rect((0.5, 0.5), (0.5, 0.5), (400, 540)), [img("shield_bubble" + A, "#9fd8ffcc")], active=False),
        obj("Particles", fill()),
    ])
    return obj("ui_card_widget", rect((0.5, 0.5), (0.5, 0.5), (361.2517, 500)), [cardui], [obj("MovableCard", fill(), [], [card])])

def sparkle():
    stars = [(40, 440, 26), (320, 470, 20), (330, 180, 24), (30, 220, 18), (190, 30, 22)]
    return obj("ui_card_legendary_sparkle", fill(), [], [
        obj("Sparkle%d" % i, at(x, y, s, s), [img("sparkle" + A, "#fff2b0ff")]) for i, (x, y, s) in enumerate(stars)])

# ---- the card's skeleton layers, merged into a card widget the first time it plays animations ----

SKELETON = "Art/Skeletons/CardSkeleton"

def layer(name):
    return obj(name, rect((0.5, 0.5), (0.5, 0.5), (0, 0)), [{"type": "Engine.SkeletonGraphic", "fields": {
        "skeletonData": SKELETON, "scale": 1.0, "raycastTarget": False}}])

def card_spines():
    return obj("CardSpines", fill(), [], [
        obj("SpineRootBack", fill(), [], [layer("SkeletonGraphicBackRoot")]),
        obj("SpineRootFront", fill(), [], [
            obj("CardSkeleton", fill(), [{"type": "Engine.SkeletonAnimation", "fields": {"skeletonData": SKELETON}}]),
            obj("Cat_Card", fill()),
            layer("SkeletonGraphicFront0"), layer("SkeletonGraphicFront1")]),
        obj("MovableCard", fill(), [], [obj("Card", fill(), [], [
            layer("SkeletonGraphicBack_Status"), layer("SkeletonGraphicFront_Status0"), layer("SkeletonGraphicFront_Status1")])]),
    ])

def number():
    # A floating number of a readout change; it takes the readout's place, then flies.
    return obj("ui_card_number", rect((0.5, 0.5), (0.5, 0.5), (200, 120)), [{"type": "Zeph.NumberUI", "fields": {"numberText": "Text"}}], [
        obj("Text", fill(), [txt("0", 80, "#fff3c4ff")])])

# ---- the paragon widget ----

def paragon_widget():
    p = {"type": "Zeph.ParagonWidget", "fields": {
        "avatar": "Portrait/Picture", "paragonIcon": "Icon", "background": "Background", "nameLabel": "NameBanner/Name",
        "shortenNameLabel": "ShortName", "factionIcon": "Faction", "playerIconObj": "PlayerBadge", "playerIcon": "PlayerBadge/Avatar",
        "isPlayer": False, "animateInParagonImage": True, "paragonInAnimSeconds": 1.0, "healthReadout": "Health/Text",
        "healthAnimator": "Health"}}
    return obj("ui_paragon_widget", rect((0.5, 0.5), (0.5, 0.5), (300, 380)), [
        kit.img(None, "#00000000", None, True), {"type": "Engine.UI.Button", "fields": {"transition": 0}}, p], [
        obj("Background", rect((0, 0), (1, 1), (-12, -12)), [img("par_whiskerton_bg@Art/Paragons/Backgrounds")]),
        obj("Frame", fill(), [img("card_orange" + A, typ=1)]),
        obj("Portrait", rect((0.5, 1), (0.5, 1), (250, 250), (0, -150)), [img("card_placeholder" + A)], [
            obj("Picture", fill(), [img("card_placeholder" + A, extra={"preserveAspect": True})])]),
        obj("Icon", rect((0, 1), (0, 1), (74, 74), (44, -44)), [img("team_ring" + A)]),
        obj("Faction", rect((1, 1), (1, 1), (64, 64), (-40, -40)), [img("team_ring" + A)]),
        obj("PlayerBadge", rect((1, 1), (1, 1), (76, 76), (-42, -42)), [img("team_ring" + A)], [
            obj("Avatar", rect((0.5, 0.5), (0.5, 0.5), (64, 64)), [img("team_ring" + A)])], active=False),
        obj("NameBanner", rect((0, 0), (1, 0), (-20, 52), (0, 92)), [img("name_banner" + A, typ=1)], [
            obj("Name", rect((0, 0), (1, 1), (-28, -8)), [txt("Paragon", 28, best=(14, 28))])]),
        obj("ShortName", rect((0, 0), (1, 0), (-40, 30), (0, 60)), [txt("", 20)], active=False),
        obj("Health", rect((0.5, 0), (0.5, 0), (84, 84), (0, 24)), [
            img("badge_health" + A),
            {"type": "Engine.Animator", "fields": {"controller": "Art/Animations/NumberCounter"}},
            {"type": "Zeph.NumberAnimator", "fields": {"regularNumberLabel": "Health/Text", "deltaNumberLabel": "Health/Delta",
                                                      "numberAnimator": "Health"}}], [
            obj("Text", fill(), [txt("0", 38)]),
            obj("Delta", rect((1, 0.5), (1, 0.5), (80, 40), (40, 0)), [txt("", 26, "#ff6a5aff")])]),
    ])

# ---- the emblem of a card's rarity ----

def emblem_widget():
    def emblem(name, frame):
        return obj(name, fill(), [], [
            obj("Badge", rect((0.5, 1), (0.5, 1), (150, 150), (0, -80)), [img(frame + A, typ=1)]),
            obj("Pips", rect((0.5, 0), (0.5, 0), (160, 32), (0, 30)), [], [
                obj("Pip%d" % i, rect((0, 0.5), (0, 0.5), (28, 28), (16 + 32 * i, 0)), [img("pip_empty" + A)]) for i in range(5)])],
            active=False)
    def context(name):
        return {"root": name, "emptyPipImage": "pip_empty" + A, "filledPipImage": "pip_filled" + A,
                "pips": [name + "/Pips/Pip%d" % i for i in range(5)]}
    names = [("Common", "card_green"), ("Rare", "card_blue"), ("Epic", "card_purple"), ("Legendary", "card_orange")]
    return obj("ui_emblem_widget", rect((0.5, 0.5), (0.5, 0.5), (200, 240)), [{"type": "EmblemWidget", "fields": {
        "factionIcon": "Faction", "commonEmblem": context("Common"), "rareEmblem": context("Rare"), "epicEmblem": context("Epic"),
        "legendaryEmblem": context("Legendary"), "fusionRoots": ["Fusions/Fusion%d" % i for i in range(2)]}}],
        [emblem(n, f) for n, f in names] + [
        obj("Faction", rect((0.5, 1), (0.5, 1), (96, 96), (0, -80)), [img("team_ring" + A)]),
        obj("Fusions", rect((0.5, 0), (0.5, 0), (80, 30), (0, 66)), [], [
            obj("Fusion%d" % i, rect((0, 0.5), (0, 0.5), (26, 26), (20 + 40 * i, 0)), [img("fuse_mark" + A)], active=False) for i in range(2)]),
    ])

# ---- the skill widget of the details popups and the glossary ----

def skill_widget():
    slot = skill_slot("Skill", 60, 60, 110)
    comp = slot["components"][0]
    comp["fields"].update({"titleLabel": "Title", "descriptionLabel": "Description", "longDescriptionLabel": "LongDescription"})
    # As a template of its own the widget is the root: its children sit beside the texts.
    root = obj("ui_skill_widget", rect((0.5, 0.5), (0.5, 0.5), (720, 150)), [comp, kit.img("panel_dark@Art/UI/Widgets", None, 1, False),
                                                                            {"type": "Engine.UI.Button", "fields": {"transition": 0}}], [
        obj("Hex", rect((0, 0.5), (0, 0.5), (120, 120), (75, 0)), [], slot["children"]),
        obj("Title", rect((0, 1), (1, 1), (-170, 44), (80, -30)), [txt("", 30, "#ffffffff", 3, best=(18, 30))]),
        obj("Description", rect((0, 0), (1, 1), (-170, -60), (80, -20)), [txt("", 22, "#ffffffff", 0, best=(12, 22))]),
        obj("LongDescription", rect((0, 0), (1, 1), (-170, -60), (80, -20)), [txt("", 20)], active=False),
    ])
    # The slot's paths move under "Hex".
    for k, v in list(comp["fields"].items()):
        if isinstance(v, str) and '@' not in v and k not in ("titleLabel", "descriptionLabel", "longDescriptionLabel"):
            comp["fields"][k] = "Hex/" + v
    return root

def team_skill_widget():
    badge = team_skill_badge("ui_team_skill_widget", 0, 0)
    badge["rectTransform"] = rect((0.5, 0.5), (0.5, 0.5), (220, 140))
    badge.pop("active", None)
    return badge

# ---- a status icon, the fan holder and the rolodex ----

def status_icon():
    return obj("ui_status_icon", rect((0.5, 0.5), (0.5, 0.5), (56, 56)), [
        {"type": "Zeph.StatusIcon", "fields": {"skillIcon": "Icon", "mAmountText": "Amount"}}, img("status_frame" + A)], [
        obj("Icon", rect((0.5, 0.5), (0.5, 0.5), (40, 40)), [img("icon_skill_poison@Art/Icons/Skills")]),
        obj("Amount", rect((1, 0), (1, 0), (28, 28), (-4, 4)), [txt("", 20)])])

def fannable_card():
    return obj("ui_fannable_card", rect((0.5, 0), (0.5, 0), (361.2517, 500)), [
        {"type": "Zeph.FannableCard", "fields": {"fanAngle": 130.0, "displacementX": 380.0, "displacementY": 160.0}}])

def rolodex():
    return obj("ui_rolodex", rect((0, 0.5), (1, 0.5), (0, 560)), [
        {"type": "RolodexUI", "fields": {"viewport": "Viewport", "scrollableContent": "Viewport/Content", "entangledContent": "Holders",
                                         "scrollablePrefab": "UI/Cards/ui_rolodex_placeholder", "entangledPrefab": "UI/Cards/ui_rolodex_holder"}},
        {"type": "Engine.UI.ScrollRect", "fields": {"content": "Viewport/Content", "viewport": "Viewport", "horizontal": True, "vertical": False,
                                                    "movementType": 1, "inertia": True}}], [
        obj("Viewport", fill(), [kit.img(None, "#00000001", None, True), {"type": "Engine.UI.RectMask2D"}], [
            obj("Content", rect((0, 0), (0, 1), (0, 0), (0, 0), (0, 0.5)), [
                {"type": "Engine.UI.HorizontalLayoutGroup", "fields": {"spacing": 0, "padding": [390, 390, 0, 0], "childAlignment": 4,
                                                                      "childControlWidth": False, "childControlHeight": False,
                                                                      "childForceExpandWidth": False, "childForceExpandHeight": False}},
                {"type": "Engine.UI.ContentSizeFitter", "fields": {"horizontalFit": 2}}])]),
        obj("Holders", rect((0.5, 0.5), (0.5, 0.5), (0, 0))),
    ])

def rolodex_placeholder():
    return obj("ui_rolodex_placeholder", rect((0.5, 0.5), (0.5, 0.5), (300, 500)), [
        {"type": "Engine.UI.LayoutElement", "fields": {"preferredWidth": 300, "preferredHeight": 500}}])

def rolodex_holder():
    return obj("ui_rolodex_holder", rect((0.5, 0.5), (0.5, 0.5), (361.2517, 500)), [
        {"type": "Zeph.EntangledObject", "fields": {"ribbonRoot": "Ribbon", "ribbonLabel": "Ribbon/Text"}}], [
        obj("Ribbon", rect((0.5, 0), (0.5, 0), (240, 40), (0, -10)), [img("name_banner" + A, typ=1)], [obj("Text", fill(), [txt("", 22)])],
            active=False)])

COUNTER = {"defaultState": "Idle", "states": [
    {"name": "Idle", "duration": 1.0, "loop": True},
    {"name": "DecrementToLeft", "duration": 0.6, "events": [{"time": 0.25, "function": "OnAppliedDeltaToNumber"}, {"time": 0.6, "function": "OnAnimationFinished"}]},
    {"name": "IncrementToRight", "duration": 0.6, "events": [{"time": 0.25, "function": "OnAppliedDeltaToNumber"}, {"time": 0.6, "function": "OnAnimationFinished"}]}],
    "transitions": [{"from": "DecrementToLeft", "to": "Idle"}, {"from": "IncrementToRight", "to": "Idle"}]}
PULSE = {"defaultState": "Idle", "states": [{"name": "Idle", "duration": 1.0, "loop": True}, {"name": "TeamSkillPulse", "duration": 1.0, "loop": True}],
    "transitions": [{"from": "TeamSkillPulse", "to": "Idle", "trigger": "Idle"}]}

def write_data(path, data):
    os.makedirs(os.path.dirname(R + path), exist_ok=True)
    json.dump(data, open(R + path, 'w'), indent=1)

def write(name, tree, folder=OUT):
    os.makedirs(folder, exist_ok=True)
    json.dump(tree, open(folder + name + '.prefab.json', 'w'), indent=1)

write('CardSpines', card_spines(), R + 'Prefabs/')
write('ui_card_widget', card_widget())
write('ui_card_legendary_sparkle', sparkle())
write('ui_card_number', number())
write('ui_paragon_widget', paragon_widget())
write('ui_emblem_widget', emblem_widget())
write('ui_skill_widget', skill_widget())
write('ui_team_skill_widget', team_skill_widget())
write('ui_status_icon', status_icon())
write('ui_fannable_card', fannable_card())
write('ui_rolodex', rolodex())
write('ui_rolodex_placeholder', rolodex_placeholder())
write('ui_rolodex_holder', rolodex_holder())
write_data('Art/Animations/NumberCounter.controller.json', COUNTER)
write_data('Art/Animations/TeamSkillPulse.controller.json', PULSE)
