# Writes the front end's screen templates (main menu, base screen, tutorial dialogue, splash,
# loading screen) under data/Resources/UI. Run from the repository root: python3 tools/templates/frontend_templates.py
import json, os
from template_kit import R, rect, obj, img, txt, ltxt, button, safe_offset, SAFE_TOP, SAFE_BOTTOM
def label_button(name, r, text, size, sprite="button_primary@Art/UI/Widgets", icon=None, path=None, key=None, pad=24):
    path = path or name
    label = ltxt(key, text, size, bold=True) if key else [txt(text,size,bold=True)]
    children=[]
    if icon:
        children.append(obj("Icon", rect((0.06,0.15),(0.06,0.85),(90,0),(50,0)), [img(icon, raycast=False, extra={"preserveAspect":True})]))
        children.append(obj("Label", rect((0,0),(1,1),(-110,-10),(40,0)), label))
    else:
        children.append(obj("Label", rect((0,0),(1,1),(-pad,-10)), label))
    return obj(name, r, [img(sprite, typ=1), button(path)], children)
# Greys a control out and makes it inert while one of the profile's content locks is closed.
def content_lock(lock, target):
    return {"type":"Zeph.TutorialContentLock","fields":{"contentLock":lock,"grayscaleGraphic":target,"selectable":target}}
def badge(name, pos):
    return obj(name, rect((1,1),(1,1),(34,34),pos), [img(color="#e8423cff", raycast=False)], [obj("Dot", rect((0,0),(1,1),(-14,-14)), [txt("!",24,bold=True)])], active=False)

W='@Art/UI/Widgets'
def amount_txt():
    t = txt("0",34,align=3,bold=True)
    t["fields"].update({"resizeTextForBestFit":True,"resizeTextMinSize":12,"resizeTextMaxSize":34})
    return t
# ---- base screen ----
# The profile's player widget (its template written by profile_templates.py), taken whole onto
# the top bar's panel: its paths from the widget's root become paths from the base screen's.
def player_badge():
    widget = json.load(open(R+'UI/Profile/ui_player_widget.prefab.json'))
    prefix = "TopBar/PlayerWidget/"
    names = {c["name"] for c in widget.get("children", [])}
    def walk(node):
        for comp in node.get("components", []):
            for key, value in comp.get("fields", {}).items():
                if isinstance(value, str) and value.split("/")[0] in names: comp["fields"][key] = prefix + value
        for child in node.get("children", []): walk(child)
    walk(widget)
    return obj("PlayerWidget", rect((0,0),(0.42,1),(-20,-30),(20,0)),
               [img("panel"+W, typ=1), button("TopBar/PlayerWidget")] + widget["components"], widget["children"])
top = obj("TopBar", rect((0,1),(1,1),(0,190),(0,-95)), [img("panel_dark"+W, typ=1, color="#ffffffee"), {"type":"Engine.UI.CanvasGroup","fields":{}}, safe_offset(SAFE_TOP)], [
    # The player's badge: the profile's player widget on the top bar's panel; a tap on the panel
    # opens the portrait choice.
    player_badge(),
    obj("Wallet", rect((0.43,0.52),(0.72,0.95)), [], [
        obj("CoinIcon", rect((0,0.5),(0,0.5),(64,64),(36,0)), [img("coin@Art/Icons/Currencies", raycast=False)]),
        # Each amount keeps clear of both icons: from past its own icon to short of the next one,
        # on one line, in smaller type once a long number would not fit.
        obj("Soft", rect((0,0),(0.5,1),(-84,0),(34,0)), [amount_txt()]),
        obj("GemIcon", rect((0.5,0.5),(0.5,0.5),(64,64),(36,0)), [img("gem@Art/Icons/Currencies", raycast=False)]),
        obj("Hard", rect((0.5,0),(1,1),(-80,0),(36,0)), [amount_txt()]),
    ]),
    obj("EnergyWallet", rect((0.43,0.08),(0.72,0.48)), [], [
        obj("EnergyIcon", rect((0,0.5),(0,0.5),(60,60),(34,0)), [img("energy@Art/Icons/Currencies", raycast=False)]),
        # Pressing the bar offers energy for watching an advert, once adverts are open to the player.
        obj("Bar", rect((0,0.15),(1,0.85),(-80,0),(40,0)), [img("bar_back"+W, typ=1), button("TopBar/EnergyWallet/Bar"), content_lock("AdPopup", "TopBar/EnergyWallet/Bar")], [
            obj("Fill", rect((0,0),(1,1),(-8,-8)), [img("bar_fill"+W, typ=3, raycast=False, extra={"fillMethod":0,"fillAmount":1.0})]),
            obj("Text", rect((0,0),(1,1)), [txt("0/0",28,bold=True)]),
        ]),
    ]),
    obj("PvpEnergyWallet", rect((0.43,0.08),(0.72,0.48)), [], [
        obj("TicketIcon", rect((0,0.5),(0,0.5),(60,60),(34,0)), [img("ticket@Art/Icons/Currencies", raycast=False)]),
        obj("Bar", rect((0,0.15),(1,0.85),(-80,0),(40,0)), [img("bar_back"+W, typ=1), button("TopBar/PvpEnergyWallet/Bar"), content_lock("AdPopup", "TopBar/PvpEnergyWallet/Bar")], [
            obj("Fill", rect((0,0),(1,1),(-8,-8)), [img("bar_fill"+W, typ=3, raycast=False, extra={"fillMethod":0,"fillAmount":1.0,"color":"#7fb4ffff"})]),
            obj("Text", rect((0,0),(1,1)), [txt("0/0",28,bold=True)]),
        ]),
    ], active=False),
    obj("UpgradeWallet", rect((0.43,0.08),(0.72,0.48)), [], [
        obj("ShardIcon", rect((0,0.5),(0,0.5),(60,60),(34,0)), [img("shard@Art/Icons/Currencies", raycast=False)]),
        obj("Text", rect((0,0),(1,1),(-80,0),(40,0)), [txt("0",30,align=3,bold=True)]),
    ], active=False),
    obj("PvpCurrencyWallet", rect((0.43,0.08),(0.72,0.48)), [], [
        obj("TicketIcon", rect((0,0.5),(0,0.5),(60,60),(34,0)), [img("ticket@Art/Icons/Currencies", raycast=False)]),
        obj("Text", rect((0,0),(1,1),(-80,0),(40,0)), [txt("0",30,align=3,bold=True)]),
    ], active=False),
    label_button("Settings", rect((0.74,0.2),(0.86,0.8)), "Options", 22, "button_secondary"+W, path="TopBar/Settings", key="ui_main_options", pad=10),
    obj("Mail", rect((0.87,0.2),(0.98,0.8)), [img("button_secondary"+W, typ=1), button("TopBar/Mail"), content_lock("MailAndInventoryScreen", "TopBar/Mail")], [
        obj("Icon", rect((0.15,0.15),(0.85,0.85)), [img("coin@Art/Icons/Currencies", raycast=False, extra={"preserveAspect":True})]),
        badge("MailBadge", (-8,-8)),
    ]),
    # The invite-a-friend button hangs under the mail button, with its badge until the popup was seen.
    obj("Refer", rect((1,0),(1,0),(150,76),(-95,-48)), [img("button_secondary"+W, typ=1), button("TopBar/Refer"), content_lock("ReferralButton", "TopBar/Refer")], [
        obj("Label", rect((0,0),(1,1),(-16,-8)), ltxt("ui_main_invite", "Invite", 26, bold=True)),
        badge("ReferBadge", (-8,-8)),
    ]),
    # A running time event's badge hangs under the player widget; its icon comes from the event atlas.
    obj("EventBadge", rect((0,0),(0,0),(110,110),(80,-50)), [img(color="#ffffffff", extra={"preserveAspect":True}), button("TopBar/EventBadge")], active=False),
])
nav_buttons = [("Shop","OpenShop","ui_main_shop"),("Decks","DeckOptions","ui_main_decks"),("Battle","StartDuel","ui_main_battle"),("Quests","OpenQuests","ui_main_quests"),("Versus","OpenPVP","ui_main_versus")]
nav_children=[]
for i,(name,action,key) in enumerate(nav_buttons):
    x0=0.02+i*0.196; x1=x0+0.18
    sprite = "button_primary"+W if name=="Battle" else "button_secondary"+W
    b = label_button(name, rect((x0,0.12),(x1,0.88)), {"Shop":"Shop","Decks":"Decks","Battle":"Battle","Quests":"Quests","Versus":"Versus"}[name], 34 if name=="Battle" else 30, sprite, path="BottomBar/"+name, key=key)
    if name=="Quests": b["children"].append(badge("QuestBadge",(-10,-10)))
    if name=="Versus": b["children"].append(badge("PvpBadge",(-10,-10)))
    nav_children.append(b)
bottom = obj("BottomBar", rect((0,0),(1,0),(0,200),(0,100)), [img("panel_dark"+W, typ=1, color="#ffffffee"), safe_offset(SAFE_BOTTOM)], nav_children)
base = obj("ui_main_base_screen", rect((0,0),(1,1)), [
    img("Art/Backgrounds/bg_main", raycast=False),
    {"type":"Zeph.MainBaseScreen","fields":{
        "background":"SecondaryBackground","backgroundCanvasGroup":"SecondaryBackground","topBarCanvasGroup":"TopBar",
        "pvpNotification":"BottomBar/Versus/PvpBadge","questNotification":"BottomBar/Quests/QuestBadge","mailNotification":"TopBar/Mail/MailBadge","referNotification":"TopBar/Refer/ReferBadge","eventNotification":"TopBar/EventBadge",
        "energyText":"TopBar/EnergyWallet/Bar/Text","energyFillImage":"TopBar/EnergyWallet/Bar/Fill",
        "pvpEnergyText":"TopBar/PvpEnergyWallet/Bar/Text","pvpFillImage":"TopBar/PvpEnergyWallet/Bar/Fill",
        "energyWallet":"TopBar/EnergyWallet","pvpEnergyWallet":"TopBar/PvpEnergyWallet","upgradeCurrencyWallet":"TopBar/UpgradeWallet","pvpCurrencyWallet":"TopBar/PvpCurrencyWallet",
        "softCurrencyText":"TopBar/Wallet/Soft","hardCurrencyText":"TopBar/Wallet/Hard",
        "inventoryIcon":"TopBar/Mail/Icon","mailSprite":"coin@Art/Icons/Currencies","inventorySprite":"shard@Art/Icons/Currencies","calendarSprite":"ticket@Art/Icons/Currencies",
        "registerBackAction":True,"backAction":0,
        "bindings":[{"button":"BottomBar/"+n,"action":a} for (n,a,_) in nav_buttons]+[
            {"button":"TopBar/Settings","action":"OpenSettings"},{"button":"TopBar/Mail","action":"ViewInventory"},{"button":"TopBar/PlayerWidget","action":"OpenPortrait"},
            {"button":"TopBar/EventBadge","action":"OpenEventPopup"},{"button":"TopBar/Refer","action":"OpenReferral"},
            {"button":"TopBar/EnergyWallet/Bar","action":"GoToMediaScreen"},{"button":"TopBar/PvpEnergyWallet/Bar","action":"GoToPVPAd"}]
    }}], [
    obj("SecondaryBackground", rect((0,0),(1,1)), [img("Art/Backgrounds/bg_collection", raycast=False), {"type":"Engine.UI.CanvasGroup","fields":{"alpha":0.0,"blocksRaycasts":False}}]),
    top, bottom])
json.dump(base, open(R+'UI/MainMenu/ui_main_base_screen.prefab.json','w'), indent=1)

# ---- main menu ----
menu_buttons=[("Campaign","OpenCampaign","Campaign"),("Paragons","OpenParagons","Paragons"),("Story","OpenNarrative","Story"),("Decks","DeckOptions","Decks")]
menu_keys={"Campaign":"ui_main_campaign","Paragons":"ui_main_paragons","Story":"ui_main_story","Decks":"ui_main_decks"}
mchildren=[
  obj("Logo", rect((0.5,1),(0.5,1),(420,420),(0,-460)), [img("Art/Logo", raycast=False, extra={"preserveAspect":True})]),
  obj("Title", rect((0,1),(1,1),(0,130),(0,-740)), [txt("Zephyra",110,"#ffd95aff",bold=True)]),
  label_button("PlayButton", rect((0.5,0.5),(0.5,0.5),(620,190),(0,40)), "Play", 72, "button_primary"+W, key="ui_main_play"),
]
for i,(n,a,t) in enumerate(menu_buttons):
    col=i%2; row=i//2
    mchildren.append(label_button(n, rect((0.5,0.5),(0.5,0.5),(360,130),(-195+390*col,-170-160*row)), t, 40, "button_secondary"+W, key=menu_keys[n]))
# Logo, title, play and menu buttons move down together by the top inset, so the block keeps its
# shape below the top bar (it has too little room to stay where it is under a notch).
for c in mchildren: c["components"].append(safe_offset(SAFE_TOP))
# The showcase comes and goes; its always-active holder keeps it clear of the bottom inset, in
# the room left between the moved menu buttons and the bottom bar.
mchildren.append(obj("ShowcaseArea", rect((0.5,0),(0.5,0),(760,140),(0,300)), [safe_offset(SAFE_BOTTOM)], [obj("PvpShowcase", rect((0,0),(1,1)), [img("panel"+W, typ=1), button("ShowcaseArea/PvpShowcase")], [
    obj("Icon", rect((0,0.5),(0,0.5),(110,110),(80,0)), [img("ticket@Art/Icons/Currencies", raycast=False)]),
    obj("Label", rect((0,0),(1,1),(-180,0),(60,0)), ltxt("ui_main_versus_showcase","Versus arena: challenge other players",32,"#4a3426ff",3,True)),
], active=False)]))
menu = obj("ui_main_menu_screen", rect((0,0),(1,1)), [
    {"type":"Zeph.MainMenuScreen","fields":{"pvpShowcase":"ShowcaseArea/PvpShowcase","bindings":[{"button":"PlayButton","action":"StartDuel"},{"button":"ShowcaseArea/PvpShowcase","action":"OpenPVP"}]+[{"button":n,"action":a} for (n,a,_) in menu_buttons]}}], mchildren)
for c in menu['children']:
    if c['name']=='PlayButton': c['components'].append({"type":"Pemble.Unity.VuGameObjectTag","fields":{"tag":"MainMenuPlayButton"}})
json.dump(menu, open(R+'UI/MainMenu/ui_main_menu_screen.prefab.json','w'), indent=1)

# ---- tutorial dialogue ----
tut = obj("ui_tutorial_dialogue_popup", rect((0,0),(1,1)), [
    img(color="#00000000"),
    {"type":"Zeph.TutorialDialoguePopup","fields":{"windowTransform":"Window","backgroundImage":"Dimmer","activeBackgroundColor":"#000000a0",
      "titleLabel":"Window/Title","descriptionLabel":"Window/Description","dismissContainer":"TouchTarget","pointerTransform":"Finger",
      "paragonImage":"Window/Speaker/Paragon","regularImage":"Window/Speaker/Picture","imageCanvasGroup":"Window/Speaker","tapToContinuePrompt":"Window/TapPrompt"}}], [
    obj("Dimmer", rect((0,0),(1,1)), [img(color="#00000000", raycast=False)]),
    obj("TouchTarget", rect((0,0),(1,1)), [img(color="#00000000"), {"type":"Pemble.Unity.Experimental.VuPointerClickProxy","fields":{}}]),
    obj("Window", rect((0.5,0.5),(0.5,0.5),(940,420),(0,0)), [img("panel"+W, typ=1, raycast=False)], [
        obj("Speaker", rect((0,0.5),(0,0.5),(260,260),(150,40)), [{"type":"Engine.UI.CanvasGroup","fields":{"alpha":0.0,"blocksRaycasts":False}}], [
            obj("Paragon", rect((0,0),(1,1)), [img("par_whiskerton_full@Art/Portraits/Paragons", raycast=False, extra={"preserveAspect":True})]),
            obj("Picture", rect((0.5,0.5),(0.5,0.5),(200,200)), [img(raycast=False, extra={"preserveAspect":True})], active=False),
        ]),
        obj("Title", rect((0,1),(1,1),(-320,80),(140,-60)), [txt("",44,"#4a3426ff",3,True)]),
        obj("Description", rect((0,0),(1,1),(-320,-150),(140,-10)), [txt("",32,"#4a3426ff",0)]),
        obj("TapPrompt", rect((1,0),(1,0),(300,50),(-170,40)), ltxt("tutorial_tap_to_continue","Tap to continue",26,"#8a6a4aff",5), active=False),
    ]),
    obj("Finger", rect((0.5,0.5),(0.5,0.5),(90,90)), [img("energy@Art/Icons/Currencies", raycast=False, extra={"color":"#ffffffee"})], active=False),
])
json.dump(tut, open(R+'UI/Tutorial/ui_tutorial_dialogue_popup.prefab.json','w'), indent=1)

# ---- splash ----
splash = obj("SplashscreenPrefab", rect((0,0),(1,1)), [
    {"type":"Zeph.Splashscreen","fields":{"splashcreenImage":"Image","loadingFillImage":"Bar/Fill","tooltipContainer":"Tip","logoContainer":"Logo"}}], [
    obj("Image", rect((0,0),(1,1)), [img("Art/Backgrounds/bg_main", raycast=False)]),
    obj("Logo", rect((0.5,0.5),(0.5,0.5),(560,560),(0,330)), []),
    obj("Title", rect((0,0.5),(1,0.5),(0,150),(0,-60)), [txt("Zephyra",120,"#ffd95aff",bold=True)]),
    obj("Bar", rect((0.5,0),(0.5,0),(760,56),(0,360)), [img("bar_back"+W, typ=1, raycast=False)], [
        obj("Fill", rect((0,0),(1,1),(-10,-10)), [img("bar_fill"+W, typ=3, raycast=False, extra={"fillMethod":0,"fillAmount":0.0})])]),
    obj("Tip", rect((0,0),(1,0),(0,80),(0,260)), []),
])
json.dump(splash, open(R+'UI/Launch/Splashscreen.prefab.json','w'), indent=1)

# ---- loading screen back from battle ----
loading = obj("ui_main_loading_screen", rect((0,0),(1,1)), [img("Art/Backgrounds/bg_main"), {"type":"MainLoadingScreen","fields":{}}], [
    obj("Label", rect((0,0.5),(1,0.5),(0,100)), ltxt("ui_loading","Loading...",60,bold=True))])
json.dump(loading, open(R+'UI/Launch/ui_main_loading_screen.prefab.json','w'), indent=1)

# ---- the story screen, in the menu's place, and the full-screen picture ----
W='@Art/UI/Widgets'
story = obj("ui_narrative_screen", rect((0,0),(1,1)), [
    {"type":"Zeph.NarrativeScreen","fields":{"catabaseButton":"Panel/Catabase","registerBackAction":True,"backAction":1,"backActionButton":"Panel/Close"}}], [
    obj("Backdrop", rect((0,0),(1,1)), [img("Art/Backgrounds/bg_main", raycast=True)]),
    obj("Panel", rect((0.5,0.5),(0.5,0.5),(900,760)), [img("panel"+W, typ=1, raycast=True)], [
        obj("Header", rect((0,1),(1,1),(-36,110),(0,-70)), [img("panel_dark"+W, typ=1)],
            [obj("Title", rect((0,0),(1,1),(-32,-8)), ltxt("narrative_title","Story",52,"#ffd95aff",bold=True))]),
        obj("Text", rect((0,1),(1,1),(-100,200),(0,-250)), ltxt("narrative_description","Every cat of the world has a tale. Meet them all in the catalogue.",32,"#4a3426ff")),
        label_button("Catabase", rect((0.5,0),(0.5,0),(640,130),(0,300)), "Cat catalogue", 40, path="Panel/Catabase", key="narrative_catabase"),
        label_button("Close", rect((0.5,0),(0.5,0),(320,100),(0,110)), "Close", 34, sprite="button_secondary"+W, path="Panel/Close", key="ui_close")]),
])
json.dump(story, open(R+'UI/MainMenu/ui_narrative_screen.prefab.json','w'), indent=1)
picture = obj("ui_simple_image_popup", rect((0,0),(1,1)), [
    {"type":"SimpleImagePopup","fields":{"image":"Image","registerBackAction":True,"backAction":1,"backActionButton":"Close"}}], [
    obj("Image", rect((0,0),(1,1),(-60,-360)), [img(raycast=False, extra={"preserveAspect":True})]),
    label_button("Close", rect((0.5,0),(0.5,0),(320,100),(0,120)), "Close", 34, sprite="button_secondary"+W, path="Close", key="ui_close")])
os.makedirs(R+'UI/Popups', exist_ok=True)
json.dump(picture, open(R+'UI/Popups/ui_simple_image_popup.prefab.json','w'), indent=1)

# ---- the earned-currency particles ----
# The system covers the screen and takes no touches; its pool keeps the particles out of view.
particle = {"name": "UIParticle", "rectTransform": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [56, 56], "anchoredPosition": [0, 0]},
            "components": [{"type": "Engine.UI.Image", "fields": {"raycastTarget": False, "preserveAspect": True}},
                           {"type": "Zeph.UIParticle", "fields": {"image": "."}}]}
json.dump(particle, open(R+'UI/MainMenu/UIParticle.prefab.json','w'), indent=1)
particles = {"name": "ui_particle_system", "rectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0], "anchoredPosition": [0, 0]},
             "components": [{"type": "Zeph.UIParticleSystem", "fields": {}}],
             "children": [{"name": "ParticlePool", "rectTransform": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [0, 0], "anchoredPosition": [-4000, 0]},
                           "components": [{"type": "Zeph.UIParticlePool", "fields": {"prefab": "UI/MainMenu/UIParticle", "preloadPoolCount": 10}}]}]}
json.dump(particles, open(R+'UI/MainMenu/ui_particle_system.prefab.json','w'), indent=1)
