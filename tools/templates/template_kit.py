# The building blocks the template scripts share: rect transforms, scene objects, images, texts
# and localized texts, buttons and safe-area offsets, written as the engine's template JSON reads
# them, and the writing and reading of template files under data/Resources/UI.
import json, os

R = 'data/Resources/'
W = '@Art/UI/Widgets'

def rect(amin, amax, size=(0, 0), pos=(0, 0), pivot=None):
    r = {"anchorMin": list(amin), "anchorMax": list(amax), "sizeDelta": list(size), "anchoredPosition": list(pos)}
    if pivot: r["pivot"] = list(pivot)
    return r

def obj(name, r, comps=None, children=None, active=True):
    o = {"name": name, "rectTransform": r}
    if not active: o["active"] = False
    if comps: o["components"] = comps
    if children: o["children"] = children
    return o

# raycast None leaves the image's own default (it takes touches).
def img(sprite=None, color=None, typ=None, raycast=None, extra=None):
    f = {}
    if sprite: f["sprite"] = sprite
    if color: f["color"] = color
    if typ is not None: f["type"] = typ
    if raycast is not None: f["raycastTarget"] = raycast
    if extra: f.update(extra)
    return {"type": "Engine.UI.Image", "fields": f}

# An image that takes no touches unless asked to.
def inert_img(sprite=None, color=None, typ=None, raycast=False, extra=None):
    return img(sprite, color, typ, raycast, extra)

def txt(text, size, color="#ffffffff", align=4, bold=False):
    f = {"text": text, "fontSize": size, "alignment": align, "color": color, "raycastTarget": False}
    if bold: f["fontStyle"] = 1
    return {"type": "Engine.UI.Text", "fields": f}

# A text that shows its key's translation and follows a change of language; `text` stays as the
# fallback while no localizer exists.
def ltxt(key, text, size, color="#ffffffff", align=4, bold=False):
    return [txt(text, size, color, align, bold), {"type": "Pemble.Unity.UI.LocalizeTextDecorator", "fields": {"localizationKey": key}}]

def fill(inset=(0, 0)):
    return rect((0, 0), (1, 1), (-inset[0], -inset[1]))

def button(target):
    return {"type": "Engine.UI.Button", "fields": {"targetGraphic": target}}

# Keeps an object clear of the device's cut-out on one screen edge (SAFE_TOP, SAFE_BOTTOM): it
# moves in by that edge's inset, measured by the canvas.
SAFE_TOP = 1; SAFE_BOTTOM = 2
def safe_offset(edge):
    return {"type": "Hexling.Unity.UI.VuSafeAreaOffset", "fields": {"edge": edge}}

# Writes a template as UI/<area>/<its name>.prefab.json; `writer(area)` is that for one area.
def write_to(area, root):
    os.makedirs(R + 'UI/' + area, exist_ok=True)
    json.dump(root, open(R + 'UI/' + area + '/' + root["name"] + '.prefab.json', 'w'), indent=1)

def writer(area):
    return lambda root: write_to(area, root)

# A written template read back (path from data/Resources/, without ".prefab.json").
def load(path):
    return json.load(open(R + path + '.prefab.json'))

# A template taken whole into another under a new name: its references (paths from its own
# root) become paths from the outer template's root.
def nest(template, name, r, active=True):
    names = {c["name"] for c in template.get("children", [])}
    def walk(node):
        for comp in node.get("components", []):
            for key, value in comp.get("fields", {}).items():
                if isinstance(value, str) and value.split("/")[0] in names:
                    comp["fields"][key] = name + "/" + value
        for child in node.get("children", []):
            walk(child)
    walk(template)
    template["name"] = name
    template["rectTransform"] = r
    if not active:
        template["active"] = False
    return template
