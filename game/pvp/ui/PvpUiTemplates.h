#pragma once
// What the PvP templates may name ("UI/Versus"): the versus screen and its opponent tile. Call
// once at start-up, before the UI manager loads (the composition does).
namespace Zeph {

class PvpUiTemplates {
public:
    static void Register();
};

}  // namespace Zeph
