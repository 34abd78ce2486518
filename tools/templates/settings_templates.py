# Writes the settings screens' templates (the settings popup in its three forms with their rows,
# the language choice, the credits, the name and portrait popups, the rate-us prompt and the
# support form) under data/Resources/UI/Settings. Run from the repository root:
#   python3 tools/templates/settings_templates.py
import json, os
import template_kit as kit
from template_kit import R, W, rect, obj, ltxt, inert_img as img, txt, button

S = '@Art/Settings/SettingsUI'
F = '@Art/Settings/Flags'
INK = "#4a3426ff"
SOFT_INK = "#6a5444ff"
GOLD = "#ffd95aff"
ROW_W, ROW_H = 820, 104
LOCAL, CLOUD = 0, 1

def label_button(name, r, key, text, sprite="button_primary" + W, size=30, path=None, children=None):
    return obj(name, r, [img(sprite, typ=1, raycast=True), button(path or name)],
               [obj("Label", rect((0, 0), (1, 1), (-20, -10)), ltxt(key, text, size, bold=True))] + (children or []))
write = kit.writer('Settings')
def layout_element(height):
    return {"type": "Engine.UI.LayoutElement", "fields": {"preferredHeight": float(height)}}
def popup_frame(name, size, comps, children, title_key, title):
    header = obj("Header", rect((0, 1), (1, 1), (-36, 96), (0, -66)), [img("panel_dark" + W, typ=1)],
                 [obj("Title", rect((0, 0), (1, 1), (-32, -8)), ltxt(title_key, title, 40, bold=True))])
    return obj(name, rect((0.5, 0.5), (0.5, 0.5), size), [img("panel" + W, typ=1, raycast=True)] + comps, [header] + children)
def entity(extra, back="Close"):
    fields = {"backActionButton": back, "registerBackAction": True, "backAction": 1}
    fields.update(extra)
    return fields

# ---- rows ----
# Every row is a settings panel under the list's own panel, which numbers the visible rows for
# the even-row background.
def row_frame(name, comps, children, platforms=None):
    fields = {"evenRowIndicator": "Even"}
    if platforms: fields["supportedPlatforms"] = platforms
    for c in comps:
        if c["type"].startswith("Hexling.") or c["type"].startswith("Pemble.Unity.UI.UI2") or c["type"].startswith("Zeph."):
            c["fields"].update(fields)
    return obj(name, rect((0.5, 1), (0.5, 1), (ROW_W, ROW_H)), [layout_element(ROW_H)] + comps,
               [obj("Even", rect((0, 0), (1, 1)), [img(color="#0000000f")], active=False)] + children)
def row_label(key, text):
    return obj("Label", rect((0, 0), (0.62, 1), (-30, 0), (30, 0)), ltxt(key, text, 30, INK, 3, bold=True))
def toggle_row(name, key, text, setting, source=LOCAL, platforms=None):
    return row_frame(name, [{"type": "Hexling.Unity.Settings.SimpleSettingsToggle", "fields": {
        "setting": {"key": setting, "source": source}, "toggle": "Switch", "onRoot": "Switch/On", "offRoot": "Switch/Off"}}], [
        row_label(key, text),
        obj("Switch", rect((1, 0.5), (1, 0.5), (170, 76), (-105, 0)), [img("switch_back" + S, typ=1, raycast=True),
            {"type": "Engine.UI.Toggle", "fields": {"targetGraphic": "Switch", "graphic": "Switch/Knob"}}], [
            obj("Knob", rect((1, 0.5), (1, 0.5), (64, 64), (-38, 0)), [img("switch_knob" + S)]),
            obj("On", rect((0, 0), (0.6, 1)), ltxt("settings_on", "On", 24, "#2f7a2fff", 4, bold=True)),
            obj("Off", rect((0.4, 0), (1, 1)), ltxt("settings_off", "Off", 24, "#8a6a4aff", 4, bold=True), active=False)]),
    ], platforms)
def action_row(name, key, text, action, button_key, button_text, icon=None, extra_children=None, component=None):
    comps = [component] if component else [{"type": "Hexling.Unity.Settings.SimpleSettingsAction", "fields": {"button": "Go", "actionName": action}}]
    children = [row_label(key, text),
                label_button("Go", rect((1, 0.5), (1, 0.5), (230, 80), (-135, 0)), button_key, button_text, "button_secondary" + W, size=26)]
    if icon: children.insert(0, obj("Icon", rect((0.62, 0.5), (0.62, 0.5), (60, 60), (-10, 0)), [img(icon, extra={"preserveAspect": True})]))
    return row_frame(name, comps, children + (extra_children or []))
def version_row():
    return row_frame("Version", [{"type": "Hexling.Unity.Settings.VersionSettingsLabel", "fields": {
        "label": "Value", "useLocalizationKey": True, "localizationKey": "settings_version", "replacementKey": "version", "versionFormat": "x.y.z"}}], [
        obj("Value", rect((0, 0), (1, 1), (-60, 0)), [txt("", 26, SOFT_INK, 3)])])
def account_row():
    return row_frame("Account", [{"type": "Hexling.Unity.Settings.VuPlayFabSettingsPanel", "fields": {
        "label": "Value", "useLocalizationKey": True, "localizationKey": "settings_player_id", "replacementKey": "playFabID",
        "connectedRoot": "Connected", "notConnectedRoot": "Offline"}}], [
        obj("Value", rect((0, 0), (1, 1), (-160, 0), (-50, 0)), [txt("", 26, SOFT_INK, 3)]),
        obj("Connected", rect((1, 0.5), (1, 0.5), (52, 52), (-60, 0)), [img("online" + S)]),
        obj("Offline", rect((1, 0.5), (1, 0.5), (52, 52), (-60, 0)), [img("offline" + S)], active=False)])
def sign_in_row(name, key, text, source=None, sources=None):
    fields = {"onRoot": "State/Linked", "offRoot": "State/NotLinked", "controlRoot": "Go", "button": "Go", "statusMode": 1, "clickMode": 1}
    if source: fields["authenticationSource"] = source
    if sources: fields["sourcesToDisconnect"] = sources
    children = [row_label(key, text),
                obj("State", rect((0.62, 0.5), (0.62, 0.5), (150, 60), (-60, 0)), [], [
                    obj("Linked", rect((0, 0), (1, 1)), ltxt("settings_linked", "Linked", 24, "#2f7a2fff", 4, bold=True)),
                    obj("NotLinked", rect((0, 0), (1, 1)), ltxt("settings_not_linked", "Not linked", 24, "#8a6a4aff", 4, bold=True), active=False)]),
                label_button("Go", rect((1, 0.5), (1, 0.5), (230, 80), (-135, 0)), "settings_link_switch", "Link / Unlink", "button_secondary" + W, size=24)]
    return row_frame(name, [{"type": "Pemble.Unity.UI.UI2_AuthSourcePanel", "fields": fields}], children)
def notification_row():
    return row_frame("NotificationPermission", [{"type": "Hexling.Unity.Notifications.VuNotificationSettingsPanel", "fields": {
        "disabledObject": "Blocked", "requestButton": "Ask"}}], [
        row_label("settings_notification_permission", "Notifications allowed"),
        obj("Blocked", rect((0.62, 0.5), (0.62, 0.5), (180, 60), (-60, 0)), ltxt("settings_notifications_blocked", "Not allowed", 22, "#c0392bff", 4, bold=True), active=False),
        label_button("Ask", rect((1, 0.5), (1, 0.5), (230, 80), (-135, 0)), "settings_notifications_ask", "Allow", "button_secondary" + W, size=26)])
def section(name, key, text):
    return obj(name, rect((0.5, 1), (0.5, 1), (ROW_W, 70)), [layout_element(70)], [
        obj("Label", rect((0, 0), (1, 1), (-30, 0)), ltxt(key, text, 28, GOLD, 3, bold=True))])
# A row's references name its own parts; in the popup they start at the popup's root.
def placed(row):
    name = row["name"]
    kit.nest(row, "Body/Viewport/Content/" + name, row["rectTransform"])
    row["name"] = name
    return row
def rows_list(rows, height):
    rows = [placed(r) for r in rows]
    return obj("Body", rect((0.5, 0), (0.5, 0), (ROW_W + 40, height), (0, 60 + height / 2)), [img(color="#00000000"), {"type": "Engine.UI.ScrollRect", "fields": {
        "content": "Body/Viewport/Content", "viewport": "Body/Viewport", "horizontal": False, "vertical": True, "movementType": 2}}], [
        obj("Viewport", rect((0, 0), (1, 1)), [img(color="#ffffff01", raycast=True), {"type": "Engine.UI.RectMask2D", "fields": {}}], [
            obj("Content", rect((0, 1), (1, 1), (0, 0), (0, 0), (0.5, 1)), [
                {"type": "Engine.UI.VerticalLayoutGroup", "fields": {"spacing": 4.0, "childAlignment": 1, "padding": [0, 0, 6, 6],
                                                                      "childControlWidth": False, "childControlHeight": True,
                                                                      "childForceExpandWidth": False, "childForceExpandHeight": False}},
                {"type": "Engine.UI.ContentSizeFitter", "fields": {"verticalFit": 2}},
                {"type": "Hexling.Unity.Settings.VuSettingsUIPanel", "fields": {}}], rows)])])
def close_button():
    return label_button("Close", rect((1, 1), (1, 1), (96, 96), (-70, -66)), "ui_close_short", "X", "button_secondary" + W, size=36)

def audio_rows():
    return [section("Sound", "settings_section_sound", "Sound"),
            toggle_row("Music", "settings_music", "Music", "musicEnabled"),
            toggle_row("Effects", "settings_sound", "Sound effects", "soundEnabled"),
            toggle_row("Animations", "settings_effects", "Battle effects", "effectsEnabled"),
            toggle_row("SkillTips", "settings_skill_tips", "Skill tips", "skillTipsEnabled"),
            toggle_row("Haptics", "settings_haptics", "Vibration", "hapticsEnabled", platforms=["iOS", "Android"])]
def language_row():
    return action_row("Language", "settings_language", "Language", "LanguageSelect", "settings_change", "Change",
                      extra_children=[obj("Flag", rect((0.62, 0.5), (0.62, 0.5), (90, 60), (-20, 0)),
                                          [img("flag_en" + F, extra={"preserveAspect": True}), {"type": "Zeph.LanguageWidget", "fields": {"languageFlag": "Flag"}}])])
# The desktop window's size and full screen: hidden by the popup where the game has no window.
def resolution_row():
    return row_frame("Resolution", [], [
        row_label("settings_resolution", "Window size"),
        obj("Choice", rect((1, 0.5), (1, 0.5), (300, 80), (-170, 0)), [img("button_secondary" + W, typ=1, raycast=True),
            {"type": "Engine.UI.Dropdown", "fields": {"targetGraphic": "Choice", "captionText": "Choice/Caption", "itemHeight": 72.0, "itemFontSize": 26}}],
            [obj("Caption", rect((0, 0), (1, 1), (-30, -10)), [txt("", 26, "#ffffffff", 4, bold=True)])])])
def account_rows():
    return [section("AccountSection", "settings_section_account", "Account"), account_row(),
            sign_in_row("Google", "settings_google", "Google", source="GoogleAuthenticationSource"),
            sign_in_row("GooglePlay", "settings_google_play", "Google Play Games", source="GooglePlayAuthenticationSource"),
            sign_in_row("GameCenter", "settings_game_center", "Game Center", source="GameCenterAuthenticationSource"),
            sign_in_row("Facebook", "settings_facebook", "Facebook", source="FacebookAuthenticationSource")]

main_rows = audio_rows() + [
    section("NotificationsSection", "settings_section_notifications", "Notifications"),
    notification_row(),
    action_row("Notifications", "settings_notifications", "Notification kinds", "Notifications", "settings_choose", "Choose"),
    section("GameSection", "settings_section_game", "Game"),
    language_row(),
    resolution_row(),
    action_row("Name", "settings_name", "Player name", "ChangeName", "settings_change", "Change"),
    action_row("Portrait", "settings_portrait", "Portrait", "Portrait", "settings_change", "Change"),
    action_row("HQCards", "settings_hq_cards", "High-quality card art", "DownloadHQCards", "settings_download", "Download"),
    action_row("Restore", "settings_restore", "Restore purchases", "RestorePurchases", "settings_restore_button", "Restore"),
    action_row("PackOdds", "settings_pack_odds", "Pack odds", "ShowPackOdds", "settings_show", "Show"),
] + account_rows() + [
    section("AboutSection", "settings_section_about", "About"),
    action_row("RateUs", "settings_rate_us", "Rate Zephyra", "RateUs", "settings_rate", "Rate"),
    action_row("Support", "settings_support", "Contact support", "", "settings_write", "Write", component={
        "type": "Pemble.Unity.UI.CreateSupportEmail", "fields": {"button": "Go", "subject": "support_ticket_subject", "body": "support_ticket_body",
                                                              "isSubjectLocalized": True, "isBodyLocalized": True, "includeLogAsAttachment": True}}),
    action_row("Credits", "settings_credits", "Credits", "Credits", "settings_show", "Show"),
    version_row(),
]
settings = popup_frame("ui_settings_popup", (900, 1560), [{"type": "Zeph.SettingsPopup", "fields": entity({
                           "topLevelPanels": ["Body/Viewport/Content"], "ResolutionDropdown": "Body/Viewport/Content/Resolution"})}],
                       [close_button(), rows_list(main_rows, 1380)], "settings_title", "Settings")
write(settings)
battle = popup_frame("ui_settings_popup_battle", (900, 1100), [{"type": "Zeph.SettingsPopup", "fields": entity({"topLevelPanels": ["Body/Viewport/Content"]})}],
                     [close_button(), rows_list(audio_rows() + [section("GameSection", "settings_section_game", "Game"), language_row()], 900)],
                     "settings_paused_title", "Paused")
write(battle)
cloud_rows = account_rows() + [
    sign_in_row("Guest", "settings_guest", "Guest (unlink all)", sources=["GoogleAuthenticationSource", "GooglePlayAuthenticationSource",
                                                                                 "GameCenterAuthenticationSource", "FacebookAuthenticationSource"])]
cloud = popup_frame("ui_settings_popup_cloud", (900, 1000), [{"type": "Zeph.SettingsPopup", "fields": entity({"topLevelPanels": ["Body/Viewport/Content"]})}],
                    [close_button(),
                     obj("Note", rect((0, 1), (1, 1), (-80, 110), (0, -180)), ltxt("settings_cloud_note", "Link an account to keep your cats safe in the cloud.", 26, INK, 4)),
                     rows_list(cloud_rows, 700)], "settings_cloud_title", "Cloud save")
write(cloud)

# ---- language, credits ----
LANGUAGES = [("en", "English"), ("de", "Deutsch")]
flags = []
for i, (code, name) in enumerate(LANGUAGES):
    flags.append(obj("Flag_" + code, rect((0.5, 1), (0.5, 1), (300, 260), (-170 + 340 * i, -300)), [img("flag_" + code + F, raycast=True, extra={"preserveAspect": True}),
        button("Flag_" + code)], [obj("Name", rect((0, 0), (1, 0), (0, 50), (0, -30)), [txt(name, 30, INK, 4, True)])]))
language = popup_frame("ui_language_select_popup", (780, 640), [{"type": "Zeph.LanguageSelectPopup", "fields": entity({"languageButtons": [
    {"languageID": code, "buttonImage": "Flag_" + code, "button": "Flag_" + code, "inactiveButtonSprite": "flag_" + code + F,
     "activeButtonSprite": "flag_" + code + "_active" + F} for code, _ in LANGUAGES]})}],
    [close_button()] + flags, "language_select_title", "Language")
write(language)
credits = popup_frame("ui_credits_popup", (820, 1200), [{"type": "Zeph.CreditsPopup", "fields": entity({})}], [
    close_button(),
    obj("Logo", rect((0.5, 1), (0.5, 1), (260, 260), (0, -260)), [img("Art/Logo", extra={"preserveAspect": True})]),
    obj("Body", rect((0, 0), (1, 1), (-80, -560), (0, -160)), ltxt("credits_body", "", 28, INK, 1)),
], "credits_title", "Credits")
write(credits)

# ---- name and portrait ----
name = popup_frame("ui_change_name_popup", (800, 560), [{"type": "Zeph.ChangeNamePopup", "fields": entity({"nameInputField": "Input", "confirmButton": "Confirm"})}], [
    close_button(),
    obj("Prompt", rect((0, 1), (1, 1), (-80, 60), (0, -160)), ltxt("name_change_prompt", "Choose the name other players see.", 28, INK, 4)),
    obj("Input", rect((0.5, 1), (0.5, 1), (620, 96), (0, -270)), [img("panel_dark" + W, typ=1, raycast=True),
        {"type": "Engine.UI.InputField", "fields": {"targetGraphic": "Input", "textComponent": "Input/Text", "placeholder": "Input/Placeholder",
                                                     "contentType": 0, "characterLimit": 25}}], [
        obj("Text", rect((0, 0), (1, 1), (-30, -10)), [txt("", 34, "#ffffffff", 3, True)]),
        obj("Placeholder", rect((0, 0), (1, 1), (-30, -10)), ltxt("name_change_placeholder", "Your name", 34, "#ffffff77", 3))]),
    label_button("Confirm", rect((0.5, 0), (0.5, 0), (320, 100), (0, 80)), "name_change_confirm", "Save"),
], "name_change_title", "Player name")
write(name)
entry = obj("PortraitEntry", rect((0.5, 0.5), (0.5, 0.5), (170, 170)), [img("panel_dark" + W, typ=1, raycast=True), button(""),
    {"type": "Zeph.PortraitEntry", "fields": {"selectedObj": "Selected", "paragonImage": "Picture", "button": ""}}], [
    obj("Picture", rect((0, 0), (1, 1), (-20, -20)), [{"type": "Engine.UI.RawImage", "fields": {"raycastTarget": False}}]),
    obj("Selected", rect((0, 0), (1, 1), (12, 12)), [img("select_frame" + S, typ=1)], active=False)])
write(entry)
portrait = popup_frame("ui_portrait_popup", (900, 1400), [{"type": "Zeph.PortraitPopup", "fields": entity({
    "portraitEntry": "UI/Settings/PortraitEntry", "portraitContent": "List/Viewport/Content", "avatarImage": "Preview"})}], [
    close_button(),
    obj("Preview", rect((0.5, 1), (0.5, 1), (260, 260), (0, -270)), [img(color="#ffffffff", extra={"preserveAspect": True})]),
    obj("List", rect((0.5, 0), (0.5, 0), (820, 880), (0, 480)), [img(color="#00000000"), {"type": "Engine.UI.ScrollRect", "fields": {
        "content": "List/Viewport/Content", "viewport": "List/Viewport", "horizontal": False, "vertical": True, "movementType": 2}}], [
        obj("Viewport", rect((0, 0), (1, 1)), [img(color="#ffffff01", raycast=True), {"type": "Engine.UI.RectMask2D", "fields": {}}], [
            obj("Content", rect((0, 1), (1, 1), (0, 0), (0, 0), (0.5, 1)), [
                {"type": "Engine.UI.GridLayoutGroup", "fields": {"cellSize": [170, 170], "spacing": [24, 24], "childAlignment": 1, "constraint": 1,
                                                                  "constraintCount": 4, "padding": [0, 0, 10, 10]}},
                {"type": "Engine.UI.ContentSizeFitter", "fields": {"verticalFit": 2}}])])]),
], "portrait_title", "Portrait")
write(portrait)

# ---- rate us and support ----
STARS = 5
rate = popup_frame("ui_rate_us_popup", (800, 760), [{"type": "Zeph.RateUsPopup", "fields": entity({
    "emptyStarSprite": "star_empty" + S, "filledStarSprite": "star_filled" + S,
    "starImages": ["Stars/Star%d" % i for i in range(STARS)], "starButtons": ["Stars/Star%d" % i for i in range(STARS)],
    "rateButton": "Rate", "feedbackButton": "Feedback"})}], [
    close_button(),
    obj("Text", rect((0, 1), (1, 1), (-80, 120), (0, -190)), ltxt("rate_us_desc", "Enjoying Zephyra? Tell us with a rating!", 30, INK, 4)),
    obj("Stars", rect((0.5, 1), (0.5, 1), (640, 120), (0, -340)), [],
        [obj("Star%d" % i, rect((0.5, 0.5), (0.5, 0.5), (110, 110), (-256 + 128 * i, 0)), [img("star_empty" + S, raycast=True), button("Stars/Star%d" % i)]) for i in range(STARS)]),
    label_button("Rate", rect((0.5, 0), (0.5, 0), (420, 100), (0, 200)), "rate_us_rate", "Rate in the store"),
    label_button("Feedback", rect((0.5, 0), (0.5, 0), (420, 90), (0, 80)), "rate_us_feedback", "Send feedback", "button_secondary" + W),
], "rate_us_title", "Rate Zephyra")
write(rate)
def input_box(name, r, placeholder_key, placeholder, multi=False):
    return obj(name, r, [img("panel_dark" + W, typ=1, raycast=True),
        {"type": "Engine.UI.InputField", "fields": {"targetGraphic": name, "textComponent": name + "/Text", "placeholder": name + "/Placeholder",
                                                     "contentType": 6 if not multi else 0, "lineType": 2 if multi else 0,
                                                     "characterLimit": 2000 if multi else 254}}], [
        obj("Text", rect((0, 0), (1, 1), (-30, -16)), [txt("", 28, "#ffffffff", 0 if multi else 3)]),
        obj("Placeholder", rect((0, 0), (1, 1), (-30, -16)), ltxt(placeholder_key, placeholder, 28, "#ffffff77", 0 if multi else 3))])
ticket = popup_frame("ui_send_support_ticket_popup", (860, 1240), [{"type": "Zeph.SendSupportTicket", "fields": entity({
    "emailInputField": "Email", "descriptionInputField": "Description", "ticketTypeDropdown": "Type", "submitButton": "Send"})}], [
    close_button(),
    obj("EmailLabel", rect((0, 1), (1, 1), (-80, 50), (0, -160)), ltxt("submit_ticket_email", "Your e-mail address", 26, INK, 3, bold=True)),
    input_box("Email", rect((0.5, 1), (0.5, 1), (760, 90), (0, -230)), "submit_ticket_email_placeholder", "name@example.com"),
    obj("TypeLabel", rect((0, 1), (1, 1), (-80, 50), (0, -320)), ltxt("submit_ticket_type", "What is it about?", 26, INK, 3, bold=True)),
    obj("Type", rect((0.5, 1), (0.5, 1), (760, 90), (0, -390)), [img("button_secondary" + W, typ=1, raycast=True),
        {"type": "Engine.UI.Dropdown", "fields": {"targetGraphic": "Type", "captionText": "Type/Caption", "itemHeight": 80.0, "itemFontSize": 30}}], [
        obj("Caption", rect((0, 0), (1, 1), (-40, -10)), [txt("", 30, "#ffffffff", 3, True)])]),
    obj("DescriptionLabel", rect((0, 1), (1, 1), (-80, 50), (0, -480)), ltxt("submit_ticket_description", "Tell us what happened", 26, INK, 3, bold=True)),
    input_box("Description", rect((0.5, 1), (0.5, 1), (760, 440), (0, -740)), "submit_ticket_description_placeholder", "...", multi=True),
    label_button("Send", rect((0.5, 0), (0.5, 0), (360, 100), (0, 80)), "submit_ticket_send", "Send"),
], "submit_ticket_title", "Contact support")
write(ticket)
