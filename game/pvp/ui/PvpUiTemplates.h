#pragma once
// What the PvP templates may name ("UI/Versus"): the versus screen, its opponent tile, the
// leaderboard popup with its rows and tier headers, the rank-up popup. Call
// once at start-up, before the UI manager loads (the composition does).
namespace Zeph {

class PvpUiTemplates {
public:
    static void Register();
};

}  // namespace Zeph
