/*
 * Runs the life of the localizer, from creating it and picking a start language to switching
 * languages later. Initialize creates the localizer first, then settles on a language id and hands
 * it to LoadLanguage, the one place that installs a string table. Ids are checked against a
 * catalogue that is read on first use and kept in m_languagesDataSet until ResetData. PlayerPrefs
 * holds two separate ids: the language last loaded and the default the user chose.
 */
#include "ui/localization/VuLocalizationManager.h"

#include <map>

#include "core/assets/VuAssetLoader.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "core/reflection/TypeRegistry.h"
#include "core/text/DisplayCulture.h"
#include "engine/platform/PlayerPrefs.h"

ZEPH_REGISTER_TYPE(Pemble::Unity::VuLocalizationManager, "Pemble.Unity.VuLocalizationManager",
                   Hexling::Core::Bases<Hexling::Core::ILoadableModule, Hexling::Core::IDisposable>{});

namespace Pemble::Unity {

using Hexling::Core::HashedString;
using Hexling::Core::VuLogger;
using Pemble::Core::Localization::VuCulture;
using Pemble::Core::Localization::VuDeviceLocale;
using Pemble::Core::Localization::VuLocalizer;

// Returns a shared pointer, so a caller's copy outlives ResetData, but it then differs from the
// localizer that a later Initialize creates.
std::shared_ptr<VuLocalizer> VuLocalizationManager::localizer() { return s_localizer; }

Engine::Routine VuLocalizationManager::LoadModule(Hexling::Core::LoadModuleContext& context) {
    Initialize();
    // A language that cannot be loaded does not fail the module start; LoadLanguage just logs it.
    context.isSuccessful = true;
    co_return;
}

void VuLocalizationManager::Initialize() {
    const std::string stored = Engine::PlayerPrefs::GetString(CURRENT_LANGUAGE_SAVE_KEY);
    // The localizer must exist before the language is chosen: without it GetSystemLanguage answers
    // "en" at once and LoadLanguage installs nothing.
    s_localizer = VuLocalizer::Create();
    // A stored language that left the catalogue (an update removed it) starts the default chain.
    std::string language = stored;
    if (language.empty() || !HasLanguage(language)) language = defaultLanguage();
    LoadLanguage(language);
}

// A failed read is not remembered, so the next call tries the asset again and logs again.
bool VuLocalizationManager::EnsureCatalogue() {
    if (m_languagesDataSet) return true;
    auto catalogue = Hexling::Core::VuAssetLoader::LoadJsonData<Hexling::Core::JDNLargeDataset<VuLanguageData>>(ASSET_PATH);
    if (!catalogue) {
        VuLogger::LogError("UI", "[VuLocalizationManager] LoadLanguages: Could not load language catalogue");
        return false;
    }
    m_languagesDataSet = std::move(*catalogue);
    return true;
}

bool VuLocalizationManager::HasLanguage(const std::string& languageId) {
    if (!EnsureCatalogue()) return false;
    return m_languagesDataSet->ContainsKey(HashedString(languageId));
}

// Call it after HasLanguage has returned true, because it dereferences the catalogue that
// HasLanguage loads.
std::shared_ptr<VuLanguageData> VuLocalizationManager::GetLanguage(const std::string& languageId) {
    try {
        return m_languagesDataSet->GetData(HashedString(languageId));
    } catch (const std::exception& error) {
        // A broken or missing data-set file must not take the caller down with it.
        VuLogger::LogError("UI", std::string("[VuLocalizationManager] ") + error.what());
        return nullptr;
    }
}

// When the record cannot be had, the previous table, the stored id and the listeners are left
// untouched.
void VuLocalizationManager::LoadLanguage(const std::string& languageId) {
    std::shared_ptr<VuLanguageData> record;
    if (HasLanguage(languageId)) record = GetLanguage(languageId);
    if (record && s_localizer) {
        s_localizer->SetCurrentLanguage(languageId);
        // This pointer aims at the lookup map but shares ownership of the whole record, so the map
        // lives as long as the localizer uses it, without a copy.
        s_localizer->SetStringTable(std::shared_ptr<const VuLocalizer::StringTable>(record, &record->lookup));
        // Read after the new table is in place, since the culture may come from a text in that
        // table.
        const VuCulture culture = s_localizer->SystemCultureInfo();
        s_localizer->SetCurrentLanguageISO639_1(culture.TwoLetterISOLanguageName());
        Engine::PlayerPrefs::SetString(CURRENT_LANGUAGE_SAVE_KEY, languageId);
        Engine::PlayerPrefs::Save();
        Hexling::Core::VuEvents::DispatchEvent(LANGUAGE_CHANGED, languageId, s_localizer->currentLanguageISO639_1());
    } else {
        VuLogger::LogError("UI", "[VuLocalizationManager] LoadLanguage: Could not load the language \"" + languageId + "\"");
    }
    if (s_localizer && s_localizer->formatter()) {
        const VuCulture culture = s_localizer->SystemCultureInfo();
        s_localizer->formatter()->SetCulture(&culture.numbers);
        Hexling::Core::SetCurrentDisplayCulture(culture.numbers);
    }
}

std::string VuLocalizationManager::defaultLanguage() {
    VuLogger::Debug("UI", "Checking selected language");
    std::string language = Engine::PlayerPrefs::GetString(SELECTED_LANGUAGE_KEY);
    if (language.empty() || !HasLanguage(language)) {
        VuLogger::Debug("UI", "Inferring language");
        language = GetSystemLanguage();
    }
    // The fallback "en" is returned without a catalogue check, so LoadLanguage can still reject
    // it.
    if (language.empty() || !HasLanguage(language)) {
        VuLogger::Debug("UI", "Using default language");
        return FALLBACK_LANGUAGE;
    }
    return language;
}

// Stores a preference without switching the language. At the next Initialize a last loaded
// language that is still in the catalogue wins over it.
void VuLocalizationManager::SetDefaultLanguage(const std::string& languageId) {
    if (!HasLanguage(languageId)) {
        VuLogger::LogWarning("UI", "Unable to set language \"" + languageId +
                                       "\" as the default language because it is not in the language table");
        return;
    }
    Engine::PlayerPrefs::SetString(SELECTED_LANGUAGE_KEY, languageId);
    Engine::PlayerPrefs::Save();
}

// Names match exactly, case included. The results are catalogue ids rather than ISO codes:
// Japanese gives "jp", where ISO 639-1 has "ja".
std::string VuLocalizationManager::MapSystemLanguage(const std::string& deviceLanguage) {
    static const std::map<std::string, std::string> table = {
        {"Arabic", "ar"}, {"Chinese", "zh-CHS"}, {"English", "en"},   {"Finnish", "fi"}, {"French", "fr"},
        {"German", "de"}, {"Indonesian", "id"},  {"Italian", "it"},   {"Japanese", "jp"}, {"Korean", "kr"},
        {"Polish", "pl"}, {"Portuguese", "pt-BR"}, {"Russian", "ru"}, {"Spanish", "es"},  {"Turkish", "tr"},
    };
    auto it = table.find(deviceLanguage);
    return it == table.end() ? std::string() : it->second;
}

std::string VuLocalizationManager::GetSystemLanguage() {
    if (!s_localizer) return FALLBACK_LANGUAGE;
    const std::string id = MapSystemLanguage(VuDeviceLocale::systemLanguage());
    VuLogger::Log("UI", "Detected System Language: " + id);
    if (!id.empty() && HasLanguage(id)) return id;
    return FALLBACK_LANGUAGE;
}

void VuLocalizationManager::ResetData() {
    m_languagesDataSet.reset();
    s_localizer.reset();
}

} // namespace Pemble::Unity
