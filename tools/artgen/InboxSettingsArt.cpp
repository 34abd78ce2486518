// The inbox's and the settings' art.
//   Inbox/InboxUI         envelope (closed, open), gift, offline
//   Inbox/Calendars       the calendar's panels (sliced), day glow, icon, stamp, cross, advert mark
//   Settings/Flags        one flag per shipped language, plain and chosen
//   Settings/SettingsUI   the switch's back and knob, rating stars, online marks, the choice frame
#include "tools/artgen/InboxSettingsArt.h"

#include "tools/artgen/Painter.h"

namespace ArtGen {

namespace {

// Many shapes below use literal coordinates laid out for a 128 cell, with 64 as its centre. Frame,
// Panel and Flag scale with kCell, but the others would end up off centre if this value alone
// changed.
constexpr int kCell = 128;
// Border handed over with the sliced sprites. Panel's corner radius of 24 and the widest frame
// band of 14 both fit inside 32, so their corners stay out of the stretched middle.
constexpr float kSlice = 32;
const Color kPaper{0.98f, 0.94f, 0.84f, 1};
const Color kInk{0.29f, 0.20f, 0.15f, 1};
const Color kRed{0.91f, 0.26f, 0.24f, 1};
const Color kGold{1.0f, 0.85f, 0.35f, 1};
const Color kGreen{0.30f, 0.78f, 0.42f, 1};
const Color kGrey{0.55f, 0.55f, 0.60f, 1};

// Later shapes cover earlier ones, so the order is the stacking order: body, raised flap and
// letter when open, lower fold, lowered flap when closed, seal. y grows downwards, so the open
// flap's tip at 8 points up.
void Envelope(Painter& p, bool open) {
    p.RoundedRect(14, 34, 100, 68, 8, Shade(kPaper, 0.92f));
    if (open) {
        p.Triangle({14, 40}, {114, 40}, {64, 8}, Shade(kPaper, 0.82f));
        // The letter spans y 22 to 72 and is drawn before the fold, whose tip is at 62, so the
        // fold overlaps its lower edge and it seems to stick out of the envelope.
        p.RoundedRect(26, 22, 76, 50, 4, kPaper);
        p.Line({36, 38}, {92, 38}, 4, Shade(kInk, 1.6f));
        p.Line({36, 50}, {82, 50}, 4, Shade(kInk, 1.6f));
    }
    p.Triangle({14, 100}, {114, 100}, {64, 62}, Shade(kPaper, 0.86f));
    // Comes after the fold: the flap's tip at 76 reaches past the fold's tip at 62 and has to lie
    // on top of it. The seal then sits near that tip, or lower down when open, clear of the
    // letter.
    if (!open) p.Triangle({14, 36}, {114, 36}, {64, 76}, Shade(kPaper, 0.78f));
    p.Circle(64, open ? 84.0f : 70.0f, 10, kRed);
}

void Gift(Painter& p) {
    p.RoundedRect(18, 50, 92, 64, 8, kRed);
    p.RoundedRect(12, 36, 104, 22, 6, Shade(kRed, 1.2f));
    // The ribbon runs from y 36 to 114, over both lid and box, so it has to follow them; the knot
    // comes last to hide where the two bows meet.
    p.Rect(56, 36, 16, 78, kGold);
    p.Ellipse(48, 30, 16, 10, kGold);
    p.Ellipse(80, 30, 16, 10, kGold);
    p.Circle(64, 32, 7, Shade(kGold, 0.8f));
}

void Offline(Painter& p, const Color& c) {
    // The band covers radii 32 to 42. The slash ends about 39.6 from the centre, inside that band,
    // so it joins the ring on both sides.
    p.Ring(64, 64, 42, 10, c);
    p.Line({36, 36}, {92, 92}, 10, c);
}

void Online(Painter& p) {
    p.Circle(64, 64, 46, kGreen);
    // Both strokes share the point (58, 82); the round line ends close the joint without a notch.
    p.Line({42, 66}, {58, 82}, 10, kPaper);
    p.Line({58, 82}, {88, 46}, 10, kPaper);
}

// A hollow frame: four bands along the cell's edges.
void Frame(Painter& p, float width, const Color& c) {
    // The bands overlap in the corners, and a see-through colour is blended twice there: alpha 0.9
    // becomes 0.9 + 0.9 * 0.1 = 0.99. The middle is left untouched.
    p.RoundedRect(0, 0, kCell, width, width / 2, c);
    p.RoundedRect(0, kCell - width, kCell, width, width / 2, c);
    p.RoundedRect(0, 0, width, kCell, width / 2, c);
    p.RoundedRect(kCell - width, 0, width, kCell, width / 2, c);
}

void Panel(Painter& p, const Color& top, const Color& bottom, const Color& rim) {
    p.RoundedRect(0, 0, kCell, kCell, 24, rim);
    // Inset by 6 so that the rim colour stays visible around it. The quarter-opaque white gloss
    // has to come after the gradient, as it lightens what is already there.
    p.VerticalGradient(6, 6, kCell - 12, kCell - 12, top, bottom);
    p.RoundedRect(6, 6, kCell - 12, 18, 9, Color{1, 1, 1, 0.25f});
}

// The flag keeps the same place in both variants, so swapping the sprites doesn't move it; the
// gold shows 12 wide at the sides and 24 above and below. Any language other than "de" takes the
// else branch, so a new one needs its own branch here as well as an entry in the list that draws
// the flags.
void Flag(Painter& p, const std::string& language, bool chosen) {
    if (chosen) p.RoundedRect(0, 0, kCell, kCell, 18, kGold);
    const float x = 12, y = 24, w = kCell - 24, h = kCell - 48;
    if (language == "de") {
        p.Rect(x, y, w, h / 3, Color{0.08f, 0.08f, 0.08f, 1});
        p.Rect(x, y + h / 3, w, h / 3, Color{0.86f, 0.0f, 0.0f, 1});
        p.Rect(x, y + 2 * h / 3, w, h / 3, Color{1.0f, 0.81f, 0.0f, 1});
    } else {   // en: a cross on blue, drawn plainly
        const Color blue{0.0f, 0.14f, 0.49f, 1}, white{1, 1, 1, 1}, red{0.78f, 0.06f, 0.18f, 1};
        p.Rect(x, y, w, h, blue);
        // White goes under the narrower red each time, leaving 4.5 of white beside the diagonals
        // and 5 beside the upright cross. The upright cross is drawn after both diagonals so that
        // it covers their crossing.
        p.Line({x, y}, {x + w, y + h}, 14, white);
        p.Line({x + w, y}, {x, y + h}, 14, white);
        p.Line({x, y}, {x + w, y + h}, 5, red);
        p.Line({x + w, y}, {x, y + h}, 5, red);
        p.Rect(x + w / 2 - 11, y, 22, h, white);
        p.Rect(x, y + h / 2 - 11, w, 22, white);
        p.Rect(x + w / 2 - 6, y, 12, h, red);
        p.Rect(x, y + h / 2 - 6, w, 12, red);
    }
}

}  // namespace

bool DrawInboxAndSettingsArt(Output& out) {
    bool ok = true;

    Sheet inbox(kCell, kCell, 4, 4);
    for (const char* name : {"envelope", "envelope_open", "gift", "offline"}) {
        // The painter writes straight into this cell, so all drawing is finished before Add
        // receives it.
        auto cell = inbox.Cell();
        Painter p(cell);
        const std::string n = name;
        if (n == "gift") Gift(p);
        else if (n == "offline") Offline(p, kGrey);
        else Envelope(p, n == "envelope_open");
        inbox.Add(n, cell);
    }
    // Save stands before && so that it runs even when an earlier sheet failed; the other way
    // round, one failure would skip the remaining sheets.
    ok = inbox.Save(out, "Art/Inbox/InboxUI") && ok;

    // The 8 matches the eight cells added below: three panels, glow, icon, stamp, cross and tv.
    // Keep the two in step when adding one.
    Sheet calendars(kCell, kCell, 8, 4);
    const Engine::SpriteBorder sliced{kSlice, kSlice, kSlice, kSlice};
    auto panel = [&](const char* name, const Color& top, const Color& bottom, const Color& rim) {
        auto cell = calendars.Cell();
        Painter p(cell);
        Panel(p, top, bottom, rim);
        calendars.Add(name, cell, sliced);
    };
    panel("calendar_bg", Color{0.99f, 0.93f, 0.78f, 1}, Color{0.93f, 0.82f, 0.62f, 1}, Color{0.55f, 0.36f, 0.22f, 1});
    panel("calendar_weekly", Color{0.78f, 0.88f, 0.99f, 1}, Color{0.58f, 0.70f, 0.92f, 1}, Color{0.22f, 0.30f, 0.55f, 1});
    panel("calendar_day", Color{1, 1, 1, 1}, Color{0.93f, 0.90f, 0.84f, 1}, Color{0.70f, 0.58f, 0.44f, 1});
    {
        auto cell = calendars.Cell();
        Painter p(cell);
        // The softer gold is 14 wide and the bright band covers its outer 6, which leaves 8 of
        // glow on the inner side.
        Frame(p, 14, Color{1.0f, 0.85f, 0.35f, 0.9f});
        Frame(p, 6, Color{1.0f, 0.97f, 0.75f, 1});
        calendars.Add("day_glow", cell, sliced);
    }
    {
        auto cell = calendars.Cell();
        Painter p(cell);
        p.RoundedRect(16, 24, 96, 88, 10, kPaper);
        p.RoundedRect(16, 24, 96, 26, 10, kRed);
        p.Rect(36, 14, 10, 22, kInk);
        p.Rect(82, 14, 10, 22, kInk);
        // Columns start at 26, 47, 68 and 89, rows at 60, 76 and 92, so the last square ends at
        // (103, 102), inside the page that ends at (112, 112).
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 4; ++col) p.Rect(26 + col * 21.0f, 60 + row * 16.0f, 14, 10, Shade(kPaper, 0.7f));
        calendars.Add("calendar_icon", cell);
    }
    {
        auto cell = calendars.Cell();
        Painter p(cell);
        p.Ring(64, 64, 48, 10, Color{0.20f, 0.62f, 0.30f, 0.9f});
        p.Line({40, 66}, {58, 84}, 12, Color{0.20f, 0.62f, 0.30f, 0.9f});
        p.Line({58, 84}, {90, 44}, 12, Color{0.20f, 0.62f, 0.30f, 0.9f});
        calendars.Add("stamp", cell);
    }
    {
        auto cell = calendars.Cell();
        Painter p(cell);
        p.Line({30, 30}, {98, 98}, 16, kRed);
        p.Line({98, 30}, {30, 98}, 16, kRed);
        calendars.Add("cross", cell);
    }
    {
        auto cell = calendars.Cell();
        Painter p(cell);
        p.RoundedRect(14, 30, 100, 72, 12, kInk);
        p.RoundedRect(22, 38, 84, 56, 8, Color{0.45f, 0.70f, 0.95f, 1});
        p.Line({48, 30}, {34, 12}, 5, kInk);
        p.Line({80, 30}, {94, 12}, 5, kInk);
        // The corners' mean is (64, 66), the middle of the screen drawn above.
        p.Triangle({56, 52}, {56, 80}, {80, 66}, kPaper);
        calendars.Add("tv", cell);
    }
    ok = calendars.Save(out, "Art/Inbox/Calendars") && ok;

    Sheet flags(kCell, kCell, 4, 4);
    for (const char* language : {"en", "de"}) {
        for (const bool chosen : {false, true}) {
            auto cell = flags.Cell();
            Painter p(cell);
            Flag(p, language, chosen);
            // Gives flag_en, flag_en_active, flag_de and flag_de_active.
            flags.Add(std::string("flag_") + language + (chosen ? "_active" : ""), cell);
        }
    }
    ok = flags.Save(out, "Art/Settings/Flags") && ok;

    Sheet settings(kCell, kCell, 7, 4);
    {
        auto cell = settings.Cell();
        Painter p(cell);
        p.RoundedRect(0, 0, kCell, kCell, 40, Shade(kInk, 1.4f));
        // The radius 34 is the outer 40 less the inset of 6, so both corners share a centre and
        // the rim keeps its width around the bend.
        p.RoundedRect(6, 6, kCell - 12, kCell - 12, 34, Color{0.88f, 0.83f, 0.74f, 1});
        settings.Add("switch_back", cell, sliced);
    }
    {
        auto cell = settings.Cell();
        Painter p(cell);
        // A shadow of the knob's own size, 4 lower; the knob then hides all but a crescent at the
        // bottom.
        p.Circle(64, 66, 44, Color{0, 0, 0, 0.25f});
        p.Circle(64, 62, 44, kPaper);
        p.Circle(64, 62, 30, Color{1, 1, 1, 1});
        settings.Add("switch_knob", cell);
    }
    for (const bool filled : {false, true}) {
        auto cell = settings.Cell();
        Painter p(cell);
        // The larger, darker star goes first and shows as an outline, a little heavier below
        // because its centre is 2 lower. Both states share one geometry, so filling a star changes
        // its colours alone.
        p.Star(64, 66, 58, 26, 5, filled ? Shade(kGold, 0.8f) : Color{0.42f, 0.36f, 0.40f, 1});
        p.Star(64, 64, 50, 22, 5, filled ? kGold : Color{0.70f, 0.66f, 0.68f, 1});
        settings.Add(filled ? "star_filled" : "star_empty", cell);
    }
    {
        auto cell = settings.Cell();
        Painter p(cell);
        Online(p);
        settings.Add("online", cell);
    }
    {
        auto cell = settings.Cell();
        Painter p(cell);
        Offline(p, kRed);
        settings.Add("offline", cell);
    }
    {
        auto cell = settings.Cell();
        Painter p(cell);
        Frame(p, 10, kGold);
        settings.Add("select_frame", cell, sliced);
    }
    ok = settings.Save(out, "Art/Settings/SettingsUI") && ok;
    return ok;
}

}  // namespace ArtGen
