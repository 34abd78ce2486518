// The game's debug options.
#include "frontend/debug/DebugTools.h"

#include <algorithm>

#include "core/base/VuLogger.h"
#include "frontend/debug/VuDebugger.h"
#include "frontend/mainscene/MainMenuTooltip.h"
#include "frontend/mainscene/MainScene.h"

namespace Zeph {

namespace {

// Built on first use, so presses can be stored before anything else of the debug options is set
// up.
std::vector<std::string>& Requested() {
    static std::vector<std::string> presses;
    return presses;
}

}  // namespace

// Adds an option only if the panel doesn't list its label yet. The panel's list is static and
// outlives a scene, so a second call would otherwise add the same button twice.
void DebugTools::InitializeDebuggerOptions() {
    using Pemble::Unity::VuDebugger;
    if (!VuDebugger::isAvailable()) return;
    const auto labels = VuDebugger::ButtonLabels();
    if (std::find(labels.begin(), labels.end(), "Play PVE") == labels.end())
        VuDebugger::AddGeneralButton("Play PVE", [] { MainScene::GoPVE(false); });
    if (std::find(labels.begin(), labels.end(), "Show Tooltip") == labels.end()) {
        // A tooltip that can't be shown is logged here; Press still reports done, as the action
        // returns nothing.
        VuDebugger::AddGeneralButton("Show Tooltip", [] {
            if (!MainMenuTooltip::ShowOver("MainMenuPlayButton", "ui_main_play_tooltip"))
                Hexling::Core::VuLogger::LogWarning("Debug", "[DebugTools] No play button to point a tooltip at");
        });
    }
}

}  // namespace Zeph

namespace Zeph {

// Replaces the stored list instead of adding to it.
void DebugTools::RequestPresses(std::vector<std::string> presses) { Requested() = std::move(presses); }

void DebugTools::RunRequestedPresses() {
    using Pemble::Unity::VuDebugger;
    // Taken out before the loop, so a press that itself calls RequestPresses fills a list the loop
    // isn't reading, and a second run repeats nothing.
    const auto presses = std::move(Requested());
    Requested().clear();
    for (const auto& press : presses) {
        // The first '=' splits: "Change Language=de" gives the label "Change Language" and the
        // choice "de". "Play PVE" has none, so substr takes the whole text and the choice stays
        // empty.
        const auto equals = press.find('=');
        const std::string label = press.substr(0, equals);
        const std::string choice = equals == std::string::npos ? std::string() : press.substr(equals + 1);
        switch (VuDebugger::Press(label, choice)) {
            case VuDebugger::Pressed::done: break;
            case VuDebugger::Pressed::noSuchButton:
                Hexling::Core::VuLogger::LogWarning("Debug", "[DebugTools] No debug option \"" + label + "\"");
                break;
            case VuDebugger::Pressed::noSuchOption:
                Hexling::Core::VuLogger::LogWarning("Debug", "[DebugTools] The debug option \"" + label + "\" has no choice \"" + choice + "\"");
                break;
            case VuDebugger::Pressed::notInThisBuild:
                Hexling::Core::VuLogger::LogWarning("Debug", "[DebugTools] Production builds have no debug options; \"" + label + "\" ignored");
                break;
        }
    }
}

}  // namespace Zeph
