#pragma once
// What the reward templates may name: the reveal popup, its boxes, the reward widget, the
// reward card widgets and pools, and the campaign reward panel, with their authored fields.
// Call once at start-up, before the UI manager loads (the composition does).
namespace Zeph {

class RewardUiTemplates {
public:
    static void Register();
};

}  // namespace Zeph
