# Writes the reward templates (the reward widget of lists and rows, the reveal popup, its boxes,
# the reward card widgets and the campaign reward panel) under data/Resources/UI/Rewards.
# Run from the repository root: python3 tools/templates/rewards_templates.py
import json, os
import template_kit as kit
from template_kit import R, W, rect, obj, ltxt

RU = '@Art/Rewards/RewardUI'

def img(sprite=None, color=None, typ=None, raycast=False, extra=None):
    return kit.img(sprite, color, typ, raycast, extra)
def txt(text, size, color="#ffffffff", align=4, bold=False):
    return kit.txt(text, size, color, align, bold)
def write(root):
    os.makedirs(R + 'UI/Rewards', exist_ok=True)
    json.dump(root, open(R + 'UI/Rewards/' + root["name"] + '.prefab.json', 'w'), indent=1)

# ---- the reward widget: an icon and its amount below ----
widget = obj("RewardWidget", rect((0.5, 0.5), (0.5, 0.5), (104, 124)), [
    {"type": "Engine.UI.CanvasGroup", "fields": {"blocksRaycasts": False}},
    {"type": "RewardWidget", "fields": {"rewardImage": "Icon", "quantityLabel": "Quantity",
                                        "boxPlaceholder": "box_placeholder" + RU, "shardPlaceholder": "shard_placeholder" + RU,
                                        "fragmentPlaceholder": "fragment_placeholder" + RU}}], [
    obj("Icon", rect((0.5, 1), (0.5, 1), (84, 84), (0, -44)), [img("box_placeholder" + RU, extra={"preserveAspect": True})]),
    obj("Quantity", rect((0, 0), (1, 0), (10, 40), (0, 20)), [txt("", 26, "#4a3426ff", 4, True)], active=False),
])
write(widget)
