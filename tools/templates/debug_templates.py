# Writes the developer tools' templates (the debug panel, the debug console and their rows)
# under data/Resources/UI/Debug. Development builds only: both overlays destroy themselves in a
# production build. Run from the repository root: python3 tools/templates/debug_templates.py
import json, os
import template_kit as kit
from template_kit import R, rect, obj

D = 'UI/Debug/'
BACK = "#1b1f27f0"
BAR = "#2b3340ff"
ROW = "#3a4556ff"
ACCENT = "#4f7fd1ff"
TEXT = "#f2f4f8ff"
FIELD = "#11141aff"

def img(color, raycast=False):
    return kit.img(color=color, raycast=raycast)

def txt(text, size, align=4, bold=False, color=TEXT):
    t = kit.txt(text, size, color, align, bold)
    t["fields"]["supportRichText"] = True
    return t

# Beside a portrait panel the info column has no width: its text runs off the screen's edge
# instead of wrapping a letter a line.
def overflowing(t):
    t["fields"]["horizontalOverflow"] = 1
    return t

def stretch(pad=0):
    return rect((0, 0), (1, 1), (-2 * pad, -2 * pad))

def fit_v():
    return {"type": "Engine.UI.ContentSizeFitter", "fields": {"verticalFit": 2}}

def vlist(spacing=8, pad=8):
    return {"type": "Engine.UI.VerticalLayoutGroup", "fields": {"spacing": float(spacing), "childAlignment": 1, "padding": [pad, pad, pad, pad],
            "childControlWidth": True, "childControlHeight": True, "childForceExpandWidth": True, "childForceExpandHeight": False}}

def hlist(spacing=8, pad=0):
    return {"type": "Engine.UI.HorizontalLayoutGroup", "fields": {"spacing": float(spacing), "childAlignment": 4, "padding": [pad, pad, pad, pad],
            "childControlWidth": True, "childControlHeight": True, "childForceExpandWidth": True, "childForceExpandHeight": True}}

def height(h, flexible_width=None):
    f = {"preferredHeight": float(h), "minHeight": float(h)}
    if flexible_width is not None: f["flexibleWidth"] = float(flexible_width)
    return {"type": "Engine.UI.LayoutElement", "fields": f}

def button(name, r, text, color=ROW, size=26, extra=None):
    comps = [img(color, True), {"type": "Engine.UI.Button", "fields": {}}]
    if extra: comps += extra
    return obj(name, r, comps, [obj("Label", stretch(6), [txt(text, size, bold=True)])])

def field(name, r, placeholder, size=26, extra=None):
    comps = [img(FIELD, True), {"type": "Engine.UI.InputField", "fields": {"textComponent": "~/Text", "placeholder": "~/Placeholder"}}]
    if extra: comps += extra
    return obj(name, r, comps, [
        obj("Placeholder", stretch(10), [txt(placeholder, size, 3, color="#8a93a3ff")]),
        obj("Text", stretch(10), [txt("", size, 3)]),
    ])

# A vertical scroll list whose content is the object `content` under root path `at`.
def scroll(name, r, at, spacing=8):
    return obj(name, r, [img("#00000000"), {"type": "Engine.UI.ScrollRect", "fields": {
        "content": at + "/Viewport/Content", "viewport": at + "/Viewport", "horizontal": False, "vertical": True, "movementType": 2}}], [
        obj("Viewport", stretch(), [img("#ffffff01", True), {"type": "Engine.UI.RectMask2D", "fields": {}}], [
            obj("Content", rect((0, 1), (1, 1), (0, 0), (0, 0), (0.5, 1)), [vlist(spacing), fit_v()])])])

def binding(control, action, argument=""):
    b = {"control": control, "action": action}
    if argument: b["argument"] = argument
    return b

# References written "~/Child" (or "~") are relative to the object holding them; they become
# paths from the template's root here.
def resolve(node, path):
    for comp in node.get("components", []):
        for key, value in comp.get("fields", {}).items():
            if isinstance(value, str) and (value == "~" or value.startswith("~/")):
                rest = value[2:]
                comp["fields"][key] = "/".join(p for p in (path, rest) if p) or "."
    for child in node.get("children", []):
        resolve(child, (path + "/" if path else "") + child["name"])

def write(name, template):
    resolve(template, "")
    os.makedirs(R + D, exist_ok=True)
    json.dump(template, open(R + D + name + '.prefab.json', 'w'), indent=1)

# ---- the panel's rows ----
write('DebugButton', obj('DebugButton', rect((0, 1), (0, 1), (260, 72)), [
    img(ROW, True), {"type": "Engine.UI.Button", "fields": {}}, height(72),
    {"type": "Pemble.Unity.VuDebugButton", "fields": {"label": "Label", "button": "."}}],
    [obj("Label", stretch(6), [txt("", 22, bold=True)])]))
write('DebugCategoryEntry', obj('DebugCategoryEntry', rect((0, 1), (1, 1), (0, 0), (0, 0), (0.5, 1)), [
    vlist(6, 4), fit_v(), {"type": "Pemble.Unity.VuDebugCategoryEntry", "fields": {"titleLabel": "Title", "container": "Buttons"}}], [
    obj("Title", rect((0, 1), (1, 1), (0, 40)), [txt("", 28, 3, True, "#9fc1ffff"), height(40)]),
    obj("Buttons", rect((0, 1), (1, 1), (0, 0), (0, 0), (0.5, 1)), [
        {"type": "Engine.UI.GridLayoutGroup", "fields": {"cellSize": [258, 72], "spacing": [8, 8], "constraint": 0}}, fit_v()]),
]))
write('DebugInfoLabel', obj('DebugInfoLabel', rect((0, 1), (1, 1), (0, 56)), [
    hlist(6), height(56), {"type": "Pemble.Unity.VuDebugLabel", "fields": {"label": "Title", "inputField": "Value"}}], [
    obj("Title", rect((0, 0), (1, 1)), [txt("", 22, 3, True)]),
    field("Value", rect((0, 0), (1, 1)), "", 22),
]))
write('DebugConsoleEntry', obj('DebugConsoleEntry', rect((0, 1), (1, 1), (0, 120)), [
    img(ROW), height(120), {"type": "Pemble.Unity.VuDebugLabel", "fields": {"label": "Text"}}],
    [obj("Text", stretch(8), [txt("", 18, 0)])]))
write('DebugGridButton', obj('DebugGridButton', rect((0, 1), (0, 1), (130, 72)), [
    img(ROW, True), {"type": "Engine.UI.Button", "fields": {}}, height(72, 1)],
    [obj("Label", stretch(4), [txt("", 20, bold=True)])]))
write('DebugButtonGrid', obj('DebugButtonGrid', rect((0, 1), (1, 1), (0, 72)), [
    hlist(6), height(72), {"type": "Pemble.Unity.VuDebugButtonGrid", "fields": {"buttonPrefab": D + "DebugGridButton"}}]))
write('DebugSlider', obj('DebugSlider', rect((0, 1), (1, 1), (0, 80)), [
    hlist(8), height(80), {"type": "Pemble.Unity.VuDebugSlider", "fields": {"label": "Label", "slider": "Slider", "button": "Give"}}], [
    obj("Label", rect((0, 0), (1, 1)), [txt("", 20, bold=True)]),
    obj("Slider", rect((0, 0), (1, 1)), [img(FIELD, True), {"type": "Engine.UI.Slider", "fields": {
        "fillRect": "~/Fill", "handleRect": "~/Handle", "targetGraphic": "~/Handle"}}], [
        obj("Fill", rect((0, 0), (1, 1)), [img(ACCENT)]),
        obj("Handle", rect((0, 0), (0, 1), (24, 0)), [img(TEXT, True)]),
    ]),
    button("Give", rect((0, 0), (1, 1)), "Give", ACCENT, 22),
]))
write('DebugSnapshotEntry', obj('DebugSnapshotEntry', rect((0, 1), (1, 1), (0, 64)), [
    hlist(6), height(64), {"type": "Pemble.Unity.VuDebugSnapshotEntry", "fields": {"nameInputField": "Name", "saveButton": "Save", "loadButton": "Load"}}], [
    field("Name", rect((0, 0), (1, 1)), "", 22),
    button("Save", rect((0, 0), (1, 1)), "Save", ROW, 22),
    button("Load", rect((0, 0), (1, 1)), "Load", ACCENT, 22),
]))

# ---- the panel ----
PAGES = ["General", "Buttons", "MultiSelectButtons", "Shop", "Console", "Inventory", "SaveSnapshots"]
TABS = [("Buttons", 1), ("Shop", 3), ("Console", 4), ("Saves", 6), ("Info", 0)]
P = "Root/Pages/"
def page(name, children, active=False):
    return obj(name, stretch(), [], children, active=active)
pages = [
    page("General", [obj("Note", stretch(12), [txt("Info labels are listed beside the panel.", 24)])]),
    page("Buttons", [field("Filter", rect((0, 1), (1, 1), (-16, 60), (0, -38)), "Filter buttons", 24),
                     scroll("List", rect((0, 0), (1, 1), (0, -76), (0, -38)), P + "Buttons/List")], active=True),
    page("MultiSelectButtons", [field("Filter", rect((0, 1), (1, 1), (-16, 60), (0, -38)), "Filter options", 24),
                                scroll("List", rect((0, 0), (1, 1), (0, -76), (0, -38)), P + "MultiSelectButtons/List")]),
    page("Shop", [scroll("List", stretch(), P + "Shop/List")]),
    page("Console", [scroll("List", stretch(), P + "Console/List", 4)]),
    page("Inventory", [obj("Note", stretch(12), [txt("", 24)])]),
    page("SaveSnapshots", [
        field("NewName", rect((0, 1), (0.7, 1), (-16, 60), (0, -38)), "Snapshot name", 24),
        button("Create", rect((0.7, 1), (1, 1), (-16, 60), (0, -38)), "Create", ACCENT, 24),
        scroll("List", rect((0, 0), (1, 1), (0, -76), (0, -38)), P + "SaveSnapshots/List")]),
]
tabs = [button(name + "Tab", rect((0, 0), (1, 1)), name, BAR, 22) for name, _ in TABS]
panel_bindings = [binding("Root/Tabs/" + name + "Tab", "Category", str(index)) for name, index in TABS]
panel_bindings += [
    binding("Root/Header/Close", "Close"),
    binding(P + "Buttons/Filter", "FilterButtons"),
    binding(P + "MultiSelectButtons/Filter", "FilterMultiSelectButtons"),
    binding(P + "SaveSnapshots/Create", "CreateNewSnapshot"),
]
panel = obj('DebugPanel', stretch(), [
    {"type": "Engine.Animator", "fields": {}},
    {"type": "Pemble.Unity.VuDebugger", "fields": {
        "rootAnimator": ".", "debuggerRoot": "Root", "widescreenWidth": 600.0, "defaultCategory": 1,
        "currentCategoryLabel": "Root/Header/Title",
        "categoryPanels": [P + name for name in PAGES],
        "infoRoot": "Info", "infoLabel": "Info/Summary",
        "infoLabelPrefab": D + "DebugInfoLabel", "infoLabelContainer": "Info/Labels",
        "buttonCategoryPrefab": D + "DebugCategoryEntry", "buttonCategoryContainer": P + "Buttons/List/Viewport/Content",
        "buttonPrefab": D + "DebugButton",
        "multiSelectButtonPrefab": D + "DebugButton", "multiSelectButtonContainer": P + "MultiSelectButtons/List/Viewport/Content",
        "sliderPrefab": D + "DebugSlider", "sliderContainer": P + "Shop/List/Viewport/Content",
        "shopButtonGridPrefab": D + "DebugButtonGrid", "shopButtonGridContainer": P + "Shop/List/Viewport/Content",
        "consolePrefab": D + "DebugConsoleEntry", "consoleContainer": P + "Console/List/Viewport/Content",
        "snapshotEntryPrefab": D + "DebugSnapshotEntry", "snapshotEntryContainer": P + "SaveSnapshots/List/Viewport/Content",
        "newSnapshotNameInputField": P + "SaveSnapshots/NewName",
        "logInfos": True, "logWarnings": True, "logErrors": True, "logExceptions": True, "logAssertions": True,
        "maximumConsoleEntries": 200,
        "bindings": panel_bindings}}], [
    obj("Root", rect((0, 0), (1, 1)), [img(BACK, True)], [
        obj("Header", rect((0, 1), (1, 1), (0, 80), (0, -40)), [img(BAR)], [
            obj("Title", rect((0, 0), (1, 1), (-200, 0), (-90, 0)), [txt("Buttons", 32, 3, True)]),
            button("Close", rect((1, 0.5), (1, 0.5), (160, 64), (-90, 0)), "Close", ACCENT, 26),
        ]),
        obj("Tabs", rect((0, 1), (1, 1), (-16, 64), (0, -120)), [hlist(6)], tabs),
        obj("Pages", rect((0, 0), (1, 1), (-16, -176), (0, -80)), [], pages),
    ], active=False),
    obj("Info", rect((1, 0), (1, 1), (0, 0), (0, 0), (1, 0.5)), [img("#000000b0")], [
        obj("Summary", rect((0, 0.45), (1, 1), (-24, -24)), [overflowing(txt("", 22, 0))]),
        obj("Labels", rect((0, 0), (1, 0.45), (-24, -24)), [vlist(4, 0)]),
    ], active=False),
])
write('DebugPanel', panel)

# ---- the console's rows and panels ----
def view_toggle(name, at):
    return obj(name, rect((1, 0.5), (1, 0.5), (56, 56), (-36, 0)), [img(BAR, True), {"type": "Engine.UI.Toggle", "fields": {
        "targetGraphic": "~", "graphic": "~/Star"}}],
        [obj("Star", stretch(10), [img("#f2c14eff")])])
write('DebugPanelHeader', obj('DebugPanelHeader', rect((0, 1), (1, 1), (0, 72)), [
    img(ROW, True), {"type": "Engine.UI.Button", "fields": {}}, height(72),
    {"type": "Hexling.Unity.Debugging.VuDebugPanelDropdownItem", "fields": {"label": "Label", "button": ".", "favouriteToggle": "Favourite"}}], [
    obj("Label", rect((0, 0), (1, 1), (-100, 0), (-40, 0)), [txt("", 26, 3, True)]),
    view_toggle("Favourite", ""),
]))
write('DebugCategoryView', obj('DebugCategoryView', rect((0, 1), (1, 1), (0, 0), (0, 0), (0.5, 1)), [
    vlist(6, 4), fit_v(), {"type": "Hexling.Unity.Debugging.DebugCategoryView", "fields": {"titleLabel": "Title", "container": "Rows"}}], [
    obj("Title", rect((0, 1), (1, 1), (0, 40)), [txt("", 28, 3, True, "#9fc1ffff"), height(40)]),
    obj("Rows", rect((0, 1), (1, 1), (0, 0), (0, 0), (0.5, 1)), [vlist(6, 0), fit_v()]),
]))
write('DebugActionView', obj('DebugActionView', rect((0, 1), (1, 1), (0, 68)), [
    img(ROW, True), {"type": "Engine.UI.Button", "fields": {}}, height(68),
    {"type": "Hexling.Unity.Debugging.DebugActionView", "fields": {"titleText": "Label", "button": ".", "isFavouritedToggle": "Favourite"}}], [
    obj("Label", rect((0, 0), (1, 1), (-100, 0), (-40, 0)), [txt("", 24, 3, True)]),
    view_toggle("Favourite", ""),
]))
write('DebugCurrencyView', obj('DebugCurrencyView', rect((0, 1), (1, 1), (0, 68)), [
    img(ROW, True), {"type": "Engine.UI.Button", "fields": {}}, height(68),
    {"type": "Hexling.Unity.Debugging.DebugCurrencyView", "fields": {"titleLabel": "Title", "valueLabel": "Value", "isFavouritedToggle": "Favourite",
        "bindings": [binding(".", "Click")]}}], [
    obj("Title", rect((0, 0), (0.5, 1), (-16, 0), (8, 0)), [txt("", 24, 3, True)]),
    obj("Value", rect((0.5, 0), (1, 1), (-100, 0), (-50, 0)), [txt("", 24, 5)]),
    view_toggle("Favourite", ""),
]))
write('DebugSplashPanel', obj('DebugSplashPanel', stretch(), [
    {"type": "Hexling.Unity.Debugging.VuDebugSplashPanel", "fields": {"bindings": [binding("Continue", "ClickContinue")]}}], [
    obj("Text", rect((0, 0.4), (1, 0.9), (-40, 0)), [txt("Developer console\n\nActions and the wallet are in the list above.", 30)]),
    button("Continue", rect((0.5, 0.3), (0.5, 0.3), (320, 80)), "Continue", ACCENT, 28),
]))
A = ""
write('DebugActionPanel', obj('DebugActionPanel', stretch(), [
    {"type": "Hexling.Unity.Debugging.VuDebugButtonPanel", "fields": {
        "categoryContainer": "List/Viewport/Content", "categoryViewPrefab": D + "DebugCategoryView", "actionViewPrefab": D + "DebugActionView",
        "filterInputField": "Filter", "multiActionPromptCategory": "Prompt/List/Viewport/Content/Options", "multiActionInputField": "Prompt/Filter",
        "animator": "Prompt", "multiActionBackgroundImage": "Prompt", "multiActionLayoutElement": "Prompt/List",
        "multiActionScrollRect": "Prompt/List", "multiActionFilterMinimum": 5,
        "bindings": [binding("Filter", "SortAndFilter"), binding("Prompt/Filter", "FilterPrompt"), binding("Prompt/Close", "ClosePrompt")]}}], [
    field("Filter", rect((0, 1), (1, 1), (-16, 60), (0, -38)), "Filter actions", 24),
    scroll("List", rect((0, 0), (1, 1), (0, -76), (0, -38)), "List"),
    obj("Prompt", stretch(), [img("#0d1016f8", True), {"type": "Engine.Animator", "fields": {}}], [
        field("Filter", rect((0, 1), (1, 1), (-16, 60), (0, -38)), "Filter options", 24),
        obj("List", rect((0, 0), (1, 1), (-16, -180), (0, 10)), [img("#00000000"), {"type": "Engine.UI.ScrollRect", "fields": {
            "content": "Prompt/List/Viewport/Content", "viewport": "Prompt/List/Viewport", "horizontal": False, "vertical": True, "movementType": 2}},
            {"type": "Engine.UI.LayoutElement", "fields": {}}], [
            obj("Viewport", stretch(), [img("#ffffff01", True), {"type": "Engine.UI.RectMask2D", "fields": {}}], [
                obj("Content", rect((0, 1), (1, 1), (0, 0), (0, 0), (0.5, 1)), [vlist(6), fit_v()], [
                    obj("Options", rect((0, 1), (1, 1), (0, 0), (0, 0), (0.5, 1)), [
                        vlist(6, 4), fit_v(), {"type": "Hexling.Unity.Debugging.DebugCategoryView", "fields": {"titleLabel": "Prompt/List/Viewport/Content/Options/Title",
                                                                                                        "container": "Prompt/List/Viewport/Content/Options/Rows"}}], [
                        obj("Title", rect((0, 1), (1, 1), (0, 40)), [txt("", 28, 3, True, "#9fc1ffff"), height(40)]),
                        obj("Rows", rect((0, 1), (1, 1), (0, 0), (0, 0), (0.5, 1)), [vlist(6, 0), fit_v()]),
                    ])])])]),
        button("Close", rect((0.5, 0), (0.5, 0), (300, 72), (0, 50)), "Close", ACCENT, 26),
    ], active=False),
]))
AMOUNTS = [("+100", "AddValue", "100"), ("+1000", "AddValue", "1000"), ("x2", "MultiplyValue", "2"), ("x0", "MultiplyValue", "0")]
details_bindings = [binding("Details/Currency/Quick/" + label.replace("+", "Add").replace("x", "Times"), action, amount) for label, action, amount in AMOUNTS]
details_bindings += [binding("Details/Currency/Custom/Add", "AddCustomValue"), binding("Details/Currency/Custom/Multiply", "MultiplyCustomValue")]
write('DebugWalletPanel', obj('DebugWalletPanel', stretch(), [
    {"type": "Hexling.Unity.Debugging.VuDebugWalletPanel", "fields": {
        "categoryContainer": "List/Viewport/Content", "categoryCurrencyPrefab": D + "DebugCurrencyView", "updateFrequency": 5.0,
        "detailsPanelCurrencyView": "Details/Currency", "animator": "Details", "detailsPanelBackgroundImage": "Details",
        "bindings": [binding("Details/Close", "CloseDetails")]}}], [
    scroll("List", stretch(), "List"),
    obj("Details", stretch(), [img("#0d1016f8", True), {"type": "Engine.Animator", "fields": {}}], [
        obj("Currency", rect((0, 0.35), (1, 1), (-24, -24)), [
            {"type": "Hexling.Unity.Debugging.DebugCurrencyView", "fields": {
                "titleLabel": "Details/Currency/Title", "valueLabel": "Details/Currency/Value", "customValueInput": "Details/Currency/Custom/Value",
                "bindings": details_bindings}}], [
            obj("Title", rect((0, 1), (1, 1), (0, 60), (0, -30)), [txt("", 34, 4, True)]),
            obj("Value", rect((0, 1), (1, 1), (0, 60), (0, -100)), [txt("", 30)]),
            obj("Quick", rect((0, 1), (1, 1), (0, 80), (0, -190)), [hlist(8)],
                [button(label.replace("+", "Add").replace("x", "Times"), rect((0, 0), (1, 1)), label, ROW, 26) for label, _, _ in AMOUNTS]),
            obj("Custom", rect((0, 1), (1, 1), (0, 80), (0, -290)), [hlist(8)], [
                field("Value", rect((0, 0), (1, 1)), "Amount", 24),
                button("Add", rect((0, 0), (1, 1)), "Add", ROW, 24),
                button("Multiply", rect((0, 0), (1, 1)), "Multiply", ROW, 24),
            ]),
        ]),
        button("Close", rect((0.5, 0), (0.5, 0), (300, 72), (0, 60)), "Close", ACCENT, 26),
    ], active=False),
]))

# ---- the console ----
write('DebugConsole', obj('DebugConsole', stretch(), [
    {"type": "Engine.Animator", "fields": {}},
    {"type": "Hexling.Unity.Debugging.DebugPallet", "fields": {}},
    {"type": "Hexling.Unity.Debugging.VuDebugGUI", "fields": {
        "usableDebugTransform": "Usable", "widestAspectRatio": 0.75, "headerDropdownPrefab": D + "DebugPanelHeader",
        "headerDropdownContainer": "Usable/Dropdown", "activePanelLabel": "Usable/Bar/Title", "dropdownAnimator": ".",
        "panelParent": "Usable/Panels", "builtinPanels": [D + "DebugSplashPanel", D + "DebugActionPanel", D + "DebugWalletPanel"],
        "useFourFingerTap": True, "keyboardCode": 9,
        "bindings": [binding("Usable/Bar/Panels", "ToggleDropdownVisibility"), binding("Usable/Bar/Close", "Close")]}}], [
    obj("Usable", rect((0.5, 0), (0.5, 1), (810, 0)), [img(BACK, True)], [
        obj("Bar", rect((0, 1), (1, 1), (0, 80), (0, -40)), [img(BAR)], [
            button("Panels", rect((0, 0.5), (0, 0.5), (160, 64), (90, 0)), "Panels", ROW, 24),
            obj("Title", rect((0, 0), (1, 1), (-360, 0)), [txt("", 30, 4, True)]),
            button("Close", rect((1, 0.5), (1, 0.5), (160, 64), (-90, 0)), "Close", ACCENT, 24),
        ]),
        obj("Panels", rect((0, 0), (1, 1), (-16, -96), (0, -44)), []),
        obj("Dropdown", rect((0, 1), (1, 1), (-16, 0), (0, -84), (0.5, 1)), [img("#0d1016f8", True), vlist(4, 4), fit_v()], active=False),
    ], active=False),
]))

# ---- the upload tool (operator builds) ----
UP = "Pemble.Unity.DataUploader."
write('EndpointRowEntry', obj('EndpointRowEntry', rect((0, 1), (1, 1), (0, 64)), [
    img(ROW, True), {"type": "Engine.UI.Button", "fields": {}}, height(64), hlist(8, 8),
    {"type": UP + "EndpointRowEntry", "fields": {"idLabel": "Id", "lastModifiedLabel": "LastModified", "openButton": ".", "cloneButton": "Clone"}}], [
    obj("Id", rect((0, 0), (1, 1)), [txt("", 24, 3, True)]),
    obj("LastModified", rect((0, 0), (1, 1)), [txt("", 22, 5)]),
    button("Clone", rect((0, 0), (1, 1)), "Clone into new", BAR, 20),
]))
write('EndpointSelectScreen', obj('EndpointSelectScreen', stretch(), [
    img(BACK, True),
    {"type": UP + "EndpointSelectScreen", "fields": {
        "applicationNameLabel": "Header/Name", "applicationVersionLabel": "Header/Version", "hexlingVersionLabel": "Header/Hexling",
        "endpointRowPrefab": D + "EndpointRowEntry", "endpointRowContainer": "Endpoints/Viewport/Content",
        "newEndpointInputField": "Footer/NewEndpointId", "newEndpointButton": "Footer/NewEndpoint",
        "routingButton": "Footer/Routing", "syncRegionsButton": "Footer/SyncRegions"}}], [
    obj("Header", rect((0, 1), (1, 1), (-32, 80), (0, -56)), [img(BAR), hlist(8, 8)], [
        obj("Name", rect((0, 0), (1, 1)), [txt("", 26, 3, True)]),
        obj("Version", rect((0, 0), (1, 1)), [txt("", 24)]),
        obj("Hexling", rect((0, 0), (1, 1)), [txt("", 24, 5)]),
    ]),
    obj("Columns", rect((0, 1), (1, 1), (-32, 44), (0, -122)), [hlist(8, 8)], [
        obj("Endpoint", rect((0, 0), (1, 1)), [txt("Endpoint", 22, 3, True, "#9fc1ffff")]),
        obj("Modified", rect((0, 0), (1, 1)), [txt("Last modified", 22, 5, True, "#9fc1ffff")]),
    ]),
    scroll("Endpoints", rect((0, 0), (1, 1), (-32, -260), (0, -8)), "Endpoints", 6),
    obj("Footer", rect((0, 0), (1, 0), (-32, 80), (0, 56)), [img(BAR), hlist(8, 8)], [
        field("NewEndpointId", rect((0, 0), (1, 1)), "New endpoint id", 24),
        button("NewEndpoint", rect((0, 0), (1, 1)), "Create endpoint", ACCENT, 24),
        button("Routing", rect((0, 0), (1, 1)), "Routing", ROW, 24),
        button("SyncRegions", rect((0, 0), (1, 1)), "Sync regions", ROW, 24),
    ]),
]))
write('FileRowEntry', obj('FileRowEntry', rect((0, 1), (1, 1), (0, 56)), [
    img(ROW, True), {"type": "Engine.UI.Button", "fields": {}}, height(56), hlist(8, 8), {"type": UP + "FileRowEntry", "fields": {}}], [
    obj("Directory", rect((0, 0), (1, 1)), [txt("", 20, 3)]),
    obj("Id", rect((0, 0), (1, 1)), [txt("", 22, 3, True)]),
    obj("Kind", rect((0, 0), (1, 1)), [txt("", 20)]),
    obj("Status", rect((0, 0), (1, 1)), [txt("", 20, 5)]),
]))
write('LocalFileBrowserScreen', obj('LocalFileBrowserScreen', stretch(), [
    img(BACK, True),
    {"type": UP + "LocalFileBrowserScreen", "fields": {
        "fileRowPrefab": D + "FileRowEntry", "fileRowContainer": "Files/Viewport/Content",
        "endpointLabel": "Header/Endpoint", "previousButton": "Footer/Previous", "nextButton": "Footer/Next"}}], [
    obj("Header", rect((0, 1), (1, 1), (-32, 80), (0, -56)), [img(BAR), hlist(8, 8)], [
        obj("Title", rect((0, 0), (1, 1)), [txt("Local files", 26, 3, True)]),
        obj("Endpoint", rect((0, 0), (1, 1)), [txt("", 24, 5)]),
    ]),
    obj("Columns", rect((0, 1), (1, 1), (-32, 44), (0, -122)), [hlist(8, 8)], [
        obj("Directory", rect((0, 0), (1, 1)), [txt("Folder", 20, 3, True, "#9fc1ffff")]),
        obj("Id", rect((0, 0), (1, 1)), [txt("File", 20, 3, True, "#9fc1ffff")]),
        obj("Kind", rect((0, 0), (1, 1)), [txt("Type", 20, 4, True, "#9fc1ffff")]),
        obj("Status", rect((0, 0), (1, 1)), [txt("", 20, 5, True, "#9fc1ffff")]),
    ]),
    scroll("Files", rect((0, 0), (1, 1), (-32, -260), (0, -8)), "Files", 4),
    obj("Footer", rect((0, 0), (1, 0), (-32, 80), (0, 56)), [img(BAR), hlist(8, 8)], [
        button("Previous", rect((0, 0), (1, 1)), "Back", ROW, 24),
        button("Next", rect((0, 0), (1, 1)), "Published files", ACCENT, 24),
    ]),
]))
write('RemoteFileBrowserScreen', obj('RemoteFileBrowserScreen', stretch(), [
    img(BACK, True),
    {"type": UP + "RemoteFileBrowserScreen", "fields": {
        "fileRowPrefab": D + "FileRowEntry", "fileRowContainer": "Files/Viewport/Content", "previousButton": "Footer/Previous",
        "nextButton": "Footer/Next", "dropAllButton": "Footer/DropAll", "statusLabel": "Header/Status"}}], [
    obj("Header", rect((0, 1), (1, 1), (-32, 80), (0, -56)), [img(BAR), hlist(8, 8)], [
        obj("Title", rect((0, 0), (1, 1)), [txt("Published files", 26, 3, True)]),
        obj("Status", rect((0, 0), (1, 1)), [txt("", 22, 5)]),
    ]),
    scroll("Files", rect((0, 0), (1, 1), (-32, -216), (0, -14)), "Files", 4),
    obj("Footer", rect((0, 0), (1, 0), (-32, 80), (0, 56)), [img(BAR), hlist(8, 8)], [
        button("Previous", rect((0, 0), (1, 1)), "Back", ROW, 24),
        button("DropAll", rect((0, 0), (1, 1)), "Drop published list", ROW, 24),
        button("Next", rect((0, 0), (1, 1)), "Review upload", ACCENT, 24),
    ]),
]))

# A filled bar with its label over it.
def progress_bar(name, r, label=""):
    return obj(name, r, [img(FIELD), {"type": UP + "UploadProgressBar", "fields": {"progressFillImage": "~/Fill", "progressLabel": "~/Label"}}], [
        obj("Fill", stretch(), [kit.img(color="#3f9e5aff", typ=3, raycast=False, extra={"fillMethod": 0, "fillAmount": 0.0})]),
        obj("Label", stretch(6), [txt(label, 22, 4, True)]),
    ])

write('UploadFileScreen', obj('UploadFileScreen', stretch(), [
    img(BACK, True),
    {"type": UP + "UploadFileScreen", "fields": {
        "fileRowPrefab": D + "FileRowEntry", "fileRowContainer": "Files/Viewport/Content", "progressBarWidget": "Footer/Progress",
        "endpointLabel": "Header/Endpoint", "previousButton": "Footer/Previous", "uploadButton": "Footer/Upload"}}], [
    obj("Header", rect((0, 1), (1, 1), (-32, 80), (0, -56)), [img(BAR), hlist(8, 8)], [
        obj("Title", rect((0, 0), (1, 1)), [txt("Upload", 26, 3, True)]),
        obj("Endpoint", rect((0, 0), (1, 1)), [txt("", 24, 5)]),
    ]),
    obj("Columns", rect((0, 1), (1, 1), (-32, 44), (0, -122)), [hlist(8, 8)], [
        obj("Directory", rect((0, 0), (1, 1)), [txt("Folder", 20, 3, True, "#9fc1ffff")]),
        obj("Id", rect((0, 0), (1, 1)), [txt("File", 20, 3, True, "#9fc1ffff")]),
        obj("Kind", rect((0, 0), (1, 1)), [txt("Type", 20, 4, True, "#9fc1ffff")]),
        obj("Status", rect((0, 0), (1, 1)), [txt("Status", 20, 5, True, "#9fc1ffff")]),
    ]),
    scroll("Files", rect((0, 0), (1, 1), (-32, -260), (0, -8)), "Files", 4),
    obj("Footer", rect((0, 0), (1, 0), (-32, 80), (0, 56)), [img(BAR), hlist(8, 8)], [
        button("Previous", rect((0, 0), (1, 1)), "Back", ROW, 24),
        progress_bar("Progress", rect((0, 0), (1, 1)), "Uploading: %0"),
        button("Upload", rect((0, 0), (1, 1)), "Upload", ACCENT, 24),
    ]),
]))

# ---- the upload tool's popups: a panel in the middle of the screen ----
def paneled(name, size, type_name, fields, children):
    # The entity sits on the template's root; its references are paths from that root.
    at = {k: ("Panel/" + v if isinstance(v, str) and not v.startswith(D) else v) for k, v in fields.items()}
    return obj(name, stretch(), [img("#00000000"), {"type": UP + type_name, "fields": at}], [
        obj("Panel", rect((0.5, 0.5), (0.5, 0.5), size), [img(BAR, True)], children)])

write('SimpleProgressPopup', paneled('SimpleProgressPopup', (900, 420), "SimpleProgressPopup",
    {"progressFillImage": "Bar/Fill", "closeButton": "Close", "titleText": "Title", "descriptionText": "Description", "progressText": "Progress"}, [
    obj("Title", rect((0, 1), (1, 1), (-40, 60), (0, -50)), [txt("", 30, 4, True)]),
    obj("Description", rect((0, 1), (1, 1), (-40, 50), (0, -120)), [txt("", 24)]),
    obj("Bar", rect((0.5, 1), (0.5, 1), (800, 56), (0, -200)), [img(FIELD)], [
        obj("Fill", stretch(), [kit.img(color="#3f9e5aff", typ=3, raycast=False, extra={"fillMethod": 0, "fillAmount": 0.0})])]),
    obj("Progress", rect((0.5, 1), (0.5, 1), (800, 56), (0, -200)), [txt("00%", 24, 4, True)]),
    button("Close", rect((0.5, 0), (0.5, 0), (260, 72), (0, 60)), "Close", ACCENT, 24),
]))

write('AssetMetaDataListItem', obj('AssetMetaDataListItem', rect((0, 1), (0, 1), (270, 44)), [img(ROW), height(44, 0)],
    [obj("Label", stretch(6), [txt("", 20)])]))
def row_list(spacing=8):
    return {"type": "Engine.UI.HorizontalLayoutGroup", "fields": {"spacing": float(spacing), "childAlignment": 3,
            "childControlWidth": True, "childControlHeight": True, "childForceExpandWidth": False, "childForceExpandHeight": True}}
def title_cell(title, h):
    return obj("Title", rect((0, 0), (1, 1)), [txt(title, 22, 3, True, "#9fc1ffff"),
        {"type": "Engine.UI.LayoutElement", "fields": {"preferredWidth": 180.0, "minWidth": 180.0, "preferredHeight": float(h), "flexibleWidth": 0.0}}])
def field_row(name, title):
    return obj(name + "Row", rect((0, 1), (1, 1), (0, 48)), [row_list(), height(48)], [
        title_cell(title, 48),
        obj(name, rect((0, 0), (1, 1)), [overflowing(txt("", 22, 3)), height(48, 1)]),
    ])
def list_row(name, title):
    return obj(name + "Row", rect((0, 1), (1, 1), (0, 52)), [row_list(), height(52)], [
        title_cell(title, 52),
        obj(name, rect((0, 0), (1, 1)), [
            {"type": "Engine.UI.HorizontalLayoutGroup", "fields": {"spacing": 6.0, "childAlignment": 3, "childControlWidth": False,
             "childControlHeight": True, "childForceExpandWidth": False, "childForceExpandHeight": True}}, height(52, 1)]),
    ])
FIELDS = [("Id", "Id"), ("Type", "Type"), ("Url", "Url"), ("Variation", "Variation"), ("Hash", "Hash"), ("Size", "Size"), ("Format", "Format")]
write('AssetMetaDataInspectorPopup', paneled('AssetMetaDataInspectorPopup', (1300, 820), "AssetMetaDataInspector", {
    "idLabel": "Fields/IdRow/Id", "assetTypeLabel": "Fields/TypeRow/Type", "urlLabel": "Fields/UrlRow/Url",
    "variationLabel": "Fields/VariationRow/Variation", "hashLabel": "Fields/HashRow/Hash", "fileSizeLabel": "Fields/SizeRow/Size",
    "formatLabel": "Fields/FormatRow/Format",
    "flagsPrefab": D + "AssetMetaDataListItem", "flagsContainer": "Fields/FlagsRow/Flags",
    "dependanciesPrefab": D + "AssetMetaDataListItem", "dependanciesContainer": "Fields/DependenciesRow/Dependencies",
    "platformsPrefab": D + "AssetMetaDataListItem", "platformsContainer": "Fields/PlatformsRow/Platforms",
    "closeButton": "Close"}, [
    obj("Title", rect((0, 1), (1, 1), (-40, 60), (0, -44)), [txt("Catalogue entry", 30, 4, True)]),
    obj("Fields", rect((0, 0), (1, 1), (-40, -200), (0, 10)), [vlist(6, 0)],
        [field_row(n, t) for n, t in FIELDS] + [list_row("Flags", "Flags"), list_row("Dependencies", "Depends on"), list_row("Platforms", "Platforms")]),
    button("Close", rect((0.5, 0), (0.5, 0), (260, 72), (0, 56)), "Close", ACCENT, 24),
]))

def toggle(name, r, label):
    return obj(name, r, [img(FIELD, True), {"type": "Engine.UI.Toggle", "fields": {"isOn": False, "graphic": "~/Check"}}], [
        obj("Check", rect((0, 0.5), (0, 0.5), (28, 28), (24, 0)), [img("#6fd08cff")]),
        obj("Label", rect((0, 0), (1, 1), (-52, 0), (22, 0)), [txt(label, 20, 3)]),
    ])
write('EndpointRoutingEntry', obj('EndpointRoutingEntry', rect((0, 1), (1, 1), (0, 72)), [
    img(ROW), height(72), hlist(6, 6),
    {"type": UP + "EndpointRoutingEntry", "fields": {
        "activeToggle": "Active", "activeCanvasGroup": "Restrictions", "endpointIDLabel": "Restrictions/Id",
        "developerStatusToggle": "Restrictions/DeveloperOn", "developerStatusDropdown": "Restrictions/Developer",
        "noEarlierThanDateToggle": "Restrictions/FromOn", "noEarlierThanDateInput": "Restrictions/From",
        "noLaterThanDateToggle": "Restrictions/UntilOn", "noLaterThanDateInput": "Restrictions/Until",
        "moveUpButton": "Up", "moveDownButton": "Down"}}], [
    toggle("Active", rect((0, 0), (1, 1)), "Active"),
    obj("Restrictions", rect((0, 0), (1, 1)), [{"type": "Engine.UI.CanvasGroup", "fields": {}}, hlist(6, 0), height(60, 6)], [
        obj("Id", rect((0, 0), (1, 1)), [txt("", 22, 3, True)]),
        toggle("DeveloperOn", rect((0, 0), (1, 1)), "Developer"),
        obj("Developer", rect((0, 0), (1, 1)), [img(FIELD, True),
            {"type": "Engine.UI.Dropdown", "fields": {"targetGraphic": "~", "captionText": "~/Caption", "itemHeight": 56.0, "itemFontSize": 22,
                                                      "options": ["Developers", "Players"]}}], [
            obj("Caption", stretch(10), [txt("", 20, 3)])]),
        toggle("FromOn", rect((0, 0), (1, 1)), "From"),
        field("From", rect((0, 0), (1, 1)), "date", 18),
        toggle("UntilOn", rect((0, 0), (1, 1)), "Until"),
        field("Until", rect((0, 0), (1, 1)), "date", 18),
    ]),
    button("Up", rect((0, 0), (1, 1)), "Up", BAR, 20),
    button("Down", rect((0, 0), (1, 1)), "Down", BAR, 20),
]))
write('EndpointRoutingPopup', paneled('EndpointRoutingPopup', (1800, 900), "EndpointRoutingPopup", {
    "routingPrefab": D + "EndpointRoutingEntry", "routingContainer": "Routes/Viewport/Content",
    "uploadButton": "Footer/Upload", "closeButton": "Footer/Close", "statusLabel": "Status"}, [
    obj("Title", rect((0, 1), (1, 1), (-40, 60), (0, -44)), [txt("Endpoint routing", 30, 3, True)]),
    obj("Status", rect((0, 1), (1, 1), (-40, 40), (0, -96)), [txt("", 22, 3)]),
    scroll("Routes", rect((0, 0), (1, 1), (-40, -260), (0, -6)), "Panel/Routes", 6),
    obj("Footer", rect((0, 0), (1, 0), (-40, 80), (0, 60)), [img(BAR), hlist(8, 8)], [
        button("Close", rect((0, 0), (1, 1)), "Close", ROW, 24),
        button("Upload", rect((0, 0), (1, 1)), "Upload routing file", ACCENT, 24),
    ]),
]))
write('SyncRegionsPopup', paneled('SyncRegionsPopup', (1000, 480), "SyncRegionsPopup", {
    "uploadProgressBar": "Bar", "syncButton": "Buttons/Sync", "wrongButton": "Buttons/Wrong", "closeButton": "Buttons/Close"}, [
    obj("Title", rect((0, 1), (1, 1), (-40, 60), (0, -50)), [txt("Sync regions", 30, 4, True)]),
    obj("Description", rect((0, 1), (1, 1), (-40, 80), (0, -130)), [txt("Copies this version's routing file and endpoints to every region's bucket.", 22)]),
    progress_bar("Bar", rect((0.5, 1), (0.5, 1), (900, 60), (0, -230))),
    obj("Buttons", rect((0, 0), (1, 0), (-40, 80), (0, 70)), [hlist(8, 8)], [
        button("Close", rect((0, 0), (1, 1)), "Close", ROW, 24),
        button("Wrong", rect((0, 0), (1, 1)), "Do not press", ROW, 24),
        button("Sync", rect((0, 0), (1, 1)), "Sync regions", ACCENT, 24),
    ]),
]))
