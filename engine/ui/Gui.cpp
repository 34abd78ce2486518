/*
 * Records immediate-mode GUI calls into a command list in the runtime state instead of drawing
 * them. BeginGuiPass empties the list and takes over the clicks queued so far; the element calls
 * then append commands stamped with the current group depth; EndGuiPass closes groups left open
 * and drops clicks that no button took. Outside a pass the element calls record nothing, but the
 * latest commands stay readable.
 */
#include "engine/ui/Gui.h"

#include <algorithm>

#include "engine/platform/Log.h"
#include "engine/internal/RuntimeState.h"

namespace Engine {

GuiStyle GuiStyle::Box() { GuiStyle s; s.name = "box"; return s; }
GuiStyle GuiStyle::Label() { GuiStyle s; s.name = "label"; return s; }
GuiStyle GuiStyle::Button() { GuiStyle s; s.name = "button"; return s; }
GuiStyle GuiStyle::None() { return {}; }

void BeginGuiPass(Runtime::State& s) {
    auto& g = s.gui;
    g.commands.clear();
    // Taking the queue over here means a Click made during this pass waits for the next one,
    // whatever buttons have already been recorded.
    g.activeClicks = std::move(g.pendingClicks);
    // A moved-from vector is left in an unspecified state, so it is emptied explicitly.
    g.pendingClicks.clear();
    g.depth = 0;
    g.inPass = true;
}

void EndGuiPass(Runtime::State& s) {
    auto& g = s.gui;
    if (g.depth != 0) {
        Log::Error("[Gui] " + std::to_string(g.depth) + " group(s) were left open by a GUI pass; closed");
        while (g.depth > 0) {
            --g.depth;
            // The depth drops before the push, so with two groups open the closing commands carry
            // depths 1 and 0, matching their opening commands.
            g.commands.push_back({GuiCommandKind::EndVertical, {}, {}, {}, g.depth});
        }
    }
    g.activeClicks.clear();
    g.inPass = false;
}

namespace {

GuiState* Recorder() {
    auto* s = CurrentStateOrNull();
    if (s == nullptr) return nullptr;
    if (!s->gui.inPass) {
        Log::Warning("[Gui] GUI calls belong in OnGUI; ignored outside the draw stage");
        return nullptr;
    }
    return &s->gui;
}

void Record(GuiCommandKind kind, std::string_view text, const GuiStyle& style, const GuiLayoutOptions& options) {
    if (auto* g = Recorder()) g->commands.push_back({kind, std::string(text), style, options, g->depth});
}

} // namespace

void Gui::Box(std::string_view text, const GuiStyle& style, const GuiLayoutOptions& options) { Record(GuiCommandKind::Box, text, style, options); }
void Gui::Label(std::string_view text, const GuiStyle& style, const GuiLayoutOptions& options) { Record(GuiCommandKind::Label, text, style, options); }

bool Gui::Button(std::string_view text, const GuiStyle& style, const GuiLayoutOptions& options) {
    auto* g = Recorder();
    if (g == nullptr) return false;
    g->commands.push_back({GuiCommandKind::Button, std::string(text), style, options, g->depth});
    // Clicks match by text and are used up one at a time: of two buttons with the same text, the
    // first recorded takes a single click, and the second reports one only if two were queued.
    auto it = std::find(g->activeClicks.begin(), g->activeClicks.end(), text);
    if (it == g->activeClicks.end()) return false;
    g->activeClicks.erase(it);
    return true;
}

void Gui::BeginHorizontal(const GuiStyle& style, const GuiLayoutOptions& options) {
    // The post-increment stamps the command with the outer depth: a group opened at depth 0
    // records 0, and what it contains records 1.
    if (auto* g = Recorder()) g->commands.push_back({GuiCommandKind::BeginHorizontal, {}, style, options, g->depth++});
}

void Gui::EndHorizontal() {
    auto* g = Recorder();
    if (g == nullptr) return;
    if (g->depth == 0) {
        Log::Error("[Gui] EndHorizontal without BeginHorizontal");
        return;
    }
    // The pre-decrement gives the end the same depth as its begin.
    g->commands.push_back({GuiCommandKind::EndHorizontal, {}, {}, {}, --g->depth});
}

void Gui::BeginVertical(const GuiStyle& style, const GuiLayoutOptions& options) {
    if (auto* g = Recorder()) g->commands.push_back({GuiCommandKind::BeginVertical, {}, style, options, g->depth++});
}

void Gui::EndVertical() {
    auto* g = Recorder();
    if (g == nullptr) return;
    if (g->depth == 0) {
        Log::Error("[Gui] EndVertical without BeginVertical");
        return;
    }
    g->commands.push_back({GuiCommandKind::EndVertical, {}, {}, {}, --g->depth});
}

const GuiMatrix& Gui::matrix() {
    static const GuiMatrix identity;
    auto* s = CurrentStateOrNull();
    return s ? s->gui.matrix : identity;
}

void Gui::SetMatrix(const GuiMatrix& matrix) {
    auto& s = CurrentState();
    // The matrix is stored even outside a pass, where no command is recorded, and BeginGuiPass
    // leaves it as it is.
    s.gui.matrix = matrix;
    if (s.gui.inPass) s.gui.commands.push_back({GuiCommandKind::Matrix, matrix.isIdentity() ? "identity" : "custom", {}, {}, s.gui.depth});
}

void Gui::ResetMatrix() { SetMatrix(GuiMatrix::identity()); }

const std::vector<GuiCommand>& Gui::commands() {
    static const std::vector<GuiCommand> none;
    auto* s = CurrentStateOrNull();
    return s ? s->gui.commands : none;
}

void Gui::Click(std::string_view text) { CurrentState().gui.pendingClicks.emplace_back(text); }

std::vector<std::string> Gui::Texts(GuiCommandKind kind) {
    std::vector<std::string> out;
    for (const auto& c : commands()) {
        if (c.kind == kind) out.push_back(c.text);
    }
    return out;
}

} // namespace Engine
