#pragma once
// VuLocalizationManager: the plain module that owns the process-wide
// localizer, reads the language catalogue "StaticData/LocalizationCatalogue"
// (language id → data-set file, parsed one file at a time on first need),
// chooses the start language (the last loaded one, else the chosen default,
// else the device language, else "en"), switches languages and announces each
// switch with "LanguageChanged" (the id, then its ISO 639-1 code). A stored
// language that left the catalogue falls back to the default chain; a data-set
// file that cannot be read is logged and the language counts as missing.
// Texts on screen follow a switch only where a component listens to the
// event. Main thread only.
#include <memory>
#include <optional>
#include <string>

#include "core/assets/JDNLargeDataset.h"
#include "core/loader/ILoadableModule.h"
#include "core/loader/VuNonBehaviourSingletonModule.h"
#include "ui/localization/VuLanguageData.h"
#include "ui/localization/VuLocalizer.h"

namespace Pemble::Unity {

class VuLocalizationManager final : public Hexling::Core::VuNonBehaviourSingletonModule<VuLocalizationManager> {
public:
    static constexpr const char* MODULE_NAME = "Localization";
    static constexpr const char* MODULE_DESCRIPTION = "Assists in localization functions such as translation and formatting";
    static constexpr const char* MODULE_GUID = "67cb1455-fb31-4896-9dfb-27ce850c21bd";
    static constexpr int MODULE_PRIORITY = -5;
    static constexpr const char* FALLBACK_LANGUAGE = "en";
    static constexpr const char* SELECTED_LANGUAGE_KEY = "selectedLanguage";
    static constexpr const char* ASSET_PATH = "StaticData/LocalizationCatalogue";
    static constexpr const char* CURRENT_LANGUAGE_SAVE_KEY = "vuLocalizationManagerLanguage";
    static constexpr const char* LANGUAGE_CHANGED = "LanguageChanged";

    static std::shared_ptr<Pemble::Core::Localization::VuLocalizer> localizer();   // none before the module started

    Engine::Routine LoadModule(Hexling::Core::LoadModuleContext& context) override;
    virtual void Initialize();                              // the start language
    bool HasLanguage(const std::string& languageId);        // false when the catalogue cannot be read
    void LoadLanguage(const std::string& languageId);       // switches, remembers and announces
    std::string defaultLanguage();                          // "selectedLanguage", else the device's, else "en"
    void SetDefaultLanguage(const std::string& languageId); // only ids of the catalogue
    std::string GetSystemLanguage();                        // catalogue id of the device language, or "en"
    static std::string MapSystemLanguage(const std::string& deviceLanguage);   // "" when unmapped
    void ResetData() override;

private:
    bool EnsureCatalogue();
    std::shared_ptr<VuLanguageData> GetLanguage(const std::string& languageId);

    static inline std::shared_ptr<Pemble::Core::Localization::VuLocalizer> s_localizer;
    std::optional<Hexling::Core::JDNLargeDataset<VuLanguageData>> m_languagesDataSet;
};

} // namespace Pemble::Unity
