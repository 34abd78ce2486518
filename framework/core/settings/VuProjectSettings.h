#pragma once
// VuProjectSettings: the one authored settings asset of the SDK, read from the
// resources folder at "Hexling SDK/ProjectSettings" on first use and kept for
// the run. Missing settings are not an error: Current() is none and start-up
// skips what needs them. The cipher's key material is data of this asset (its
// keychain entries "Key" and "IV"), never a constant of the code.

#include "core/json/JsonRecord.h"
#include "core/settings/HexlingLoaderSettings.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Hexling::Core {

// Display data of one currency; all fields empty means "no data".
struct VuCurrencyMetaData {
    std::string currency;
    std::string singleIconSprite;
    std::string multipleIconSprite;
    std::string nameLocalizationKey;
    std::string amountLocalizationKey;
    bool empty() const {
        return currency.empty() && singleIconSprite.empty() && multipleIconSprite.empty() &&
               nameLocalizationKey.empty() && amountLocalizationKey.empty();
    }
};
ZEPH_JSON_RECORD(VuCurrencyMetaData, currency, singleIconSprite, multipleIconSprite, nameLocalizationKey,
                 amountLocalizationKey)

class VuProjectSettings {
public:
    static constexpr const char* RESOURCE_PATH = "Hexling SDK/ProjectSettings";
    static constexpr const char* DEFAULT_PARAM_KEY_GAMEID = "gameID";
    static constexpr const char* DEFAULT_PARAM_KEY_APPVERSION = "game_version";
    static constexpr const char* DEFAULT_PARAM_KEY_PLAYFABID = "playfab_id";
    static constexpr const char* DEFAULT_PARAM_KEY_SESSIONID = "sessionID";
    static constexpr float DEFAULT_PARAM_NEW_SESSION_TIME_MINUTES = 5.0f;

    std::string lastEngineVersion;
    std::vector<HexlingLoaderSettings::ModuleInfo> modules;   // authoring tools only
    bool isProductionBuild = false;
    std::optional<std::string> applicationCodeName;
    bool automaticallySaveOnDestroy = false;
    bool automaticallySaveOnFocusLost = false;
    bool shouldSendPreviousAnalyticsRequestsOnRegister = false;
    unsigned analyticDebugFlags = 0;
    std::string playFabAnalyticsParameterID = DEFAULT_PARAM_KEY_PLAYFABID;
    std::string gameVersionAnalyticsParameterID = DEFAULT_PARAM_KEY_APPVERSION;
    std::string hexlingVersionAnalyticsParameterID;
    std::string appCodenameAnalyticsParameterID = DEFAULT_PARAM_KEY_GAMEID;
    std::string sessionAnalyticsParameterID = DEFAULT_PARAM_KEY_SESSIONID;
    bool debugEvents = false;
    std::optional<nlohmann::json> cryptographyKeychain;       // the keychain asset: {"keys":[{"name","value"}]}
    std::vector<VuCurrencyMetaData> currencyMetaData;
    bool shouldManageNewSessionFromFocus = true;
    float newSessionFromFocusMinMinutes = DEFAULT_PARAM_NEW_SESSION_TIME_MINUTES;
    std::optional<std::string> defaultLoaderSettingsPath;     // resources path of the default loader settings

    std::function<VuCurrencyMetaData(const std::string&)> getCurrencyMetaDataIntercept;   // set at run time

    static std::shared_ptr<VuProjectSettings> Current();        // none while the resource does not exist
    static void SetCurrent(std::shared_ptr<VuProjectSettings> settings);   // tests and the soft reset
    static void Forget();                                       // the next Current() reads the resource again

    std::shared_ptr<HexlingLoaderSettings> defaultLoaderSettings() const;  // loaded on first use
    void setDefaultLoaderSettings(std::shared_ptr<HexlingLoaderSettings> settings) { m_defaultLoaderSettings = std::move(settings); }

    VuCurrencyMetaData GetCurrencyMetaData(const std::string& currencyID) const;
    // Installs the process-wide cipher from cryptographyKeychain (the save layer's start-up
    // step does the work; without it nothing happens). Run once at the loader's wake-up.
    void SetupRijndael() const;

    static VuProjectSettings FromJson(const nlohmann::json& json);

private:
    mutable std::shared_ptr<HexlingLoaderSettings> m_defaultLoaderSettings;
};

ZEPH_JSON_RECORD(VuProjectSettings, lastEngineVersion, modules, isProductionBuild, applicationCodeName,
                 automaticallySaveOnDestroy, automaticallySaveOnFocusLost, shouldSendPreviousAnalyticsRequestsOnRegister,
                 analyticDebugFlags, playFabAnalyticsParameterID, gameVersionAnalyticsParameterID,
                 hexlingVersionAnalyticsParameterID, appCodenameAnalyticsParameterID, sessionAnalyticsParameterID,
                 debugEvents, cryptographyKeychain, currencyMetaData, shouldManageNewSessionFromFocus,
                 newSessionFromFocusMinMinutes, defaultLoaderSettingsPath)

// The currency display data answered for the reward manager (the manager itself is not consulted).
VuCurrencyMetaData GetCurrencyMetaDataFromSettings(const std::string& currencyID);

struct VuFileTools {
    // False for an empty path; always true on Android (packaged files cannot be tested);
    // otherwise whether a file exists once every "file://" is removed.
    static bool DoesFileExist(const std::string& path);
};

} // namespace Hexling::Core
