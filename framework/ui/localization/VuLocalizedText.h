#pragma once
// Text components that translate and style themselves:
//   VuExtendedText           a UI text with a case style and a change callback
//   VuLocalizableText        shows the translation of its key and follows "LanguageChanged";
//                            the parameters of its last Refresh(replacements, ...) are kept,
//                            so a language switch shows them again in the new language
//   LocalizeTextDecorator    writes a translation into any text component of its object
//   LocalizeImageDecorator   shows a per-language sprite
// Set up on templates; main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/events/IEventListener.h"
#include "core/localization/ILocalizer.h"
#include "core/loader/VuBaseMonoBehaviour.h"
#include "core/text/AnyText.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Pemble::Unity::UI {

class VuExtendedText : public Engine::UI::Text {
public:
    enum class Style : std::int32_t { Default = 0, Uppercase = 1, Lowercase = 2 };
    Style style = Style::Default;
    std::function<void(const std::string& oldText, const std::string& newText)> onTextChanged;

    void SetText(const std::string& value);                       // styled; raises onTextChanged on a change
    virtual void Refresh() { SetText(text()); }
    virtual std::string PreprocessTextChangeEvent(const std::string& newText) const;
};

class VuLocalizableText : public VuExtendedText, public Hexling::Core::IEventListener {
public:
    using Replacements = Hexling::Core::Localization::ILocalizer::Replacements;
    using Numbers = Hexling::Core::Localization::ILocalizer::Numbers;
    using Macros = Hexling::Core::Localization::ILocalizer::Macros;

    const std::string& LocalizationID() const { return localizationID; }
    void SetLocalizationID(const std::string& key);               // a different key refreshes
    void Refresh() override;                                      // with the parameters last given
    void Refresh(Replacements replacements, Numbers numbers, Macros macros);

    std::string localizationID;

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

private:
    Replacements m_replacements;
    Numbers m_numbers;
    Macros m_macros;
};

class LocalizeTextDecorator : public Hexling::Unity::VuBaseMonoBehaviour, public Hexling::Core::IEventListener {
public:
    std::string localizationKey;
    Hexling::Unity::AnyText& textReference() { return m_textReference; }
    void DecorateText();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Hexling::Unity::AnyText m_textReference;
};

class LocalizeImageDecorator : public Hexling::Unity::VuBaseMonoBehaviour, public Hexling::Core::IEventListener {
public:
    struct LocalizedSprite {
        std::string languageID;                     // two-letter ISO 639-1 code
        std::shared_ptr<Engine::Sprite> sprite;
        std::string spriteAssetID;                  // loaded through the asset loader when no sprite is set
    };
    Engine::Ref<Engine::UI::Image> image;           // the object's own image when empty
    std::vector<LocalizedSprite> localizedSprites;

    std::string currentLanguageID() const;
    void RefreshImage();
    std::shared_ptr<Engine::Sprite> GetSpriteForLanguage(const std::string& languageID) const;

protected:
    void Start() override;
    void OnDestroy() override;
};

} // namespace Pemble::Unity::UI
