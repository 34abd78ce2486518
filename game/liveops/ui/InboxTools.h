#pragma once
// What the inbox's screens share: the wait popup's id, where the wallet sits for the particles
// that fly to it, whether a screen is registered, pictures from a content bundle or the built-in
// resources, the debug options (development builds only) and the backend session. Main thread.
#include <functional>
#include <memory>
#include <string>

#include "engine/frame/Routine.h"
#include "engine/render/Sprite.h"
#include "rules/gachapon/VuGachaponPool.h"

namespace Zeph::InboxTools {

inline constexpr const char* WAIT_POPUP = "ui_simple_wait_popup";
inline constexpr const char* OKAY_POPUP = "ui_simple_okay_popup";
inline constexpr const char* ENERGY_WALLET_PATH = "UIRoot/Fullscreen/Screens/ui_main_base_screen/TopBar/EnergyWallet";
inline constexpr const char* PVP_ENERGY_WALLET_PATH = "UIRoot/Fullscreen/Screens/ui_main_base_screen/TopBar/PvpEnergyWallet";
// The built-in sheet of the calendars' and the fragments' pictures, for names without a sheet.
inline constexpr const char* BUILT_IN_SHEET = "Art/Inbox/Calendars";
inline constexpr float BUNDLE_TIMEOUT_SECONDS = 10.0f;

bool IsRegistered(const std::string& prototypeID);   // the UI manager knows the screen
bool IsLoggedIn();                                   // a backend client exists and holds a session
// A gachapon pool's shown name: its name key's text, else its label, else its id.
std::string PoolName(const Pemble::Unity::Gachapon::VuGachaponPool& pool);

// The sprite `spriteID` from the bundle's sheet (a picture named as the bundle with its sidecar),
// else from the built-in resources (the name as a path, then in BUILT_IN_SHEET). `deliver` runs
// once, with none when no picture was found (one warning) or the bundle did not come in time.
Engine::Routine LoadSpriteFromBundleOrResources(std::string spriteID, std::string bundleID,
                                                std::function<void(std::shared_ptr<Engine::Sprite>)> deliver);

// A development build's debug option; nothing in production builds or without a debug panel.
void AddDebugButton(const std::string& category, const std::string& label, std::function<void()> action);

}  // namespace Zeph::InboxTools
