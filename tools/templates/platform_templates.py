# Writes the platform services' popup templates (the invite-a-friend popup) under data/Resources/UI.
# Run from the repository root: python3 tools/templates/platform_templates.py
import json, os
import template_kit as kit
from template_kit import R, W, rect, obj, txt, ltxt, inert_img as img

def label_button(name, r, key, text, sprite):
    return obj(name, r, [img(sprite, typ=1, raycast=True), {"type": "Engine.UI.Button", "fields": {"targetGraphic": name}}],
               [obj("Label", rect((0, 0), (1, 1), (-24, -12)), ltxt(key, text, 32, bold=True))])
# One side's reward: heading, icon, amount and name.
def side(name, r, key, heading, icon):
    return obj(name, r, [img("panel_dark" + W, typ=1)], [
        obj("Heading", rect((0, 0.72), (1, 1), (-16, 0)), ltxt(key, heading, 24, bold=True)),
        obj("Icon", rect((0.5, 0.5), (0.5, 0.5), (90, 90), (0, 2)), [img(icon, extra={"preserveAspect": True})]),
        obj("Amount", rect((0, 0.12), (1, 0.3), (-16, 0)), [txt("", 30, bold=True)]),
        obj("Reward", rect((0, 0), (1, 0.14), (-16, 0), (0, 6)), [txt("", 22)]),
    ])

popup = obj("ui_referral_popup", rect((0.5, 0.5), (0.5, 0.5), (560, 700)), [
    img("panel" + W, typ=1, color="#ffffffff", raycast=True),
    {"type": "Zeph.ReferralPopup", "fields": {
        "yourAmountLabel": "Yours/Amount", "yourRewardLabel": "Yours/Reward",
        "theirAmountLabel": "Theirs/Amount", "theirRewardLabel": "Theirs/Reward", "theirRewardIcon": "Theirs/Icon",
        "inviteButton": "Invite", "backActionButton": "Close", "registerBackAction": True, "backAction": 1}}], [
    obj("Header", rect((0, 1), (1, 1), (-36, 96), (0, -66)), [img("panel_dark" + W, typ=1)],
        [obj("Title", rect((0, 0), (1, 1), (-32, -8)), ltxt("referral_popup_title", "Invite a friend", 40, bold=True))]),
    obj("Description", rect((0.07, 0.62), (0.93, 0.84)), ltxt("referral_popup_desc", "", 28, "#4a3426ff")),
    side("Yours", rect((0.06, 0.26), (0.48, 0.6)), "referral_you_get", "You get", "gem@Art/Icons/Currencies"),
    side("Theirs", rect((0.52, 0.26), (0.94, 0.6)), "referral_friend_gets", "Your friend gets", "gem@Art/Icons/Currencies"),
    label_button("Close", rect((0.07, 0.06), (0.45, 0.2)), "ui_close", "Close", "button_secondary" + W),
    label_button("Invite", rect((0.51, 0.06), (0.93, 0.2)), "referral_invite", "Invite", "button_primary" + W),
])
os.makedirs(R + 'UI/Popups', exist_ok=True)
json.dump(popup, open(R + 'UI/Popups/ui_referral_popup.prefab.json', 'w'), indent=1)
