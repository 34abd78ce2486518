/*
 * Holds the process-wide project settings and answers from them: default loader settings, cipher
 * set-up and currency display data. The settings and the default loader settings are each loaded
 * on first request and then kept; a load that yields nothing is tried again on the next request.
 */
#include "core/settings/VuProjectSettings.h"

#include "core/base/VuLogger.h"
#include "core/settings/HexlingStartup.h"
#include "engine/platform/Application.h"
#include "engine/resources/Resources.h"

#include <filesystem>

namespace Hexling::Core {

namespace {
// The single slot shared by Current, SetCurrent and Forget.
std::shared_ptr<VuProjectSettings>& CurrentSlot() {
    static std::shared_ptr<VuProjectSettings> current;
    return current;
}
} // namespace

std::shared_ptr<VuProjectSettings> VuProjectSettings::Current() {
    auto& slot = CurrentSlot();
    if (!slot) slot = Engine::Resources::Load<VuProjectSettings>(RESOURCE_PATH);
    return slot;
}

void VuProjectSettings::SetCurrent(std::shared_ptr<VuProjectSettings> settings) { CurrentSlot() = std::move(settings); }
void VuProjectSettings::Forget() { CurrentSlot().reset(); }

std::shared_ptr<HexlingLoaderSettings> VuProjectSettings::defaultLoaderSettings() const {
    // Settings given through setDefaultLoaderSettings win, since the path is read only while the
    // pointer is empty.
    if (!m_defaultLoaderSettings && defaultLoaderSettingsPath && !defaultLoaderSettingsPath->empty())
        m_defaultLoaderSettings = Engine::Resources::Load<HexlingLoaderSettings>(*defaultLoaderSettingsPath);
    return m_defaultLoaderSettings;
}

void VuProjectSettings::SetupRijndael() const {
    const auto& setupCipher = Hexling::Unity::HexlingStartup::persistenceSteps().setupCipher;
    if (setupCipher) setupCipher(*this);
}

VuCurrencyMetaData VuProjectSettings::GetCurrencyMetaData(const std::string& currencyID) const {
    VuCurrencyMetaData result;
    // The intercept is asked first; an empty answer falls through to the authored list, and an
    // unknown currency returns empty data.
    if (getCurrencyMetaDataIntercept) result = getCurrencyMetaDataIntercept(currencyID);
    if (result.empty()) {
        for (const auto& entry : currencyMetaData)
            if (entry.currency == currencyID) return entry;
    }
    return result;
}

VuProjectSettings VuProjectSettings::FromJson(const nlohmann::json& json) {
    VuProjectSettings settings;
    Json::Read(json, settings);
    return settings;
}

VuCurrencyMetaData GetCurrencyMetaDataFromSettings(const std::string& currencyID) {
    auto settings = VuProjectSettings::Current();
    if (!settings || settings->currencyMetaData.empty()) return {};
    return settings->GetCurrencyMetaData(currencyID);
}

bool VuFileTools::DoesFileExist(const std::string& path) {
    if (path.empty()) return false;
    if (Engine::Application::platform() == Engine::RuntimePlatform::Android) return true;
    std::string local = path;
    for (auto pos = local.find("file://"); pos != std::string::npos; pos = local.find("file://"))
        local.erase(pos, 7);
    // The error_code overload reports a failure as false instead of throwing.
    std::error_code error;
    return std::filesystem::is_regular_file(local, error);
}

} // namespace Hexling::Core
