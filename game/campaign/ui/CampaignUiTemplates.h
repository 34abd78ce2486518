#pragma once
// What the campaign and quest templates may name: the screens, popups and rows of
// "UI/Campaign" and "UI/Quests" with their authored fields. Call once at start-up, before the
// UI manager loads (the composition does).
namespace Zeph {

class CampaignUiTemplates {
public:
    static void Register();
};

}  // namespace Zeph
