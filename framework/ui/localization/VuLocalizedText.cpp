/*
 * Keeps on-screen texts and images in step with the current language. Each localizing component
 * fills itself once from the shared localizer, registers for the language event, and repeats the
 * same refresh when the event arrives. Without a localizer or a key the components leave their
 * content as it is, apart from the case style. Every registration is undone in OnDestroy.
 */
#include "ui/localization/VuLocalizedText.h"

#include <algorithm>
#include <cctype>

#include "core/assets/VuUnityResourceAssetLoader.h"
#include "core/events/VuEvents.h"
#include "core/text/VuTextTags.h"
#include "core/text/VuTextTools.h"
#include "engine/frame/Time.h"
#include "engine/render/Sprite.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"

namespace Pemble::Unity::UI {

namespace {
// Must equal VuLocalizationManager::LANGUAGE_CHANGED, or the components miss the switch.
constexpr const char* kLanguageChanged = "LanguageChanged";
// Looked up anew on each use because VuLocalizer::Create replaces the pointer; it can be null
// before that.
const std::shared_ptr<Hexling::Core::Localization::ILocalizer>& Localizer() { return Hexling::Core::VuTextTools::localizer; }
} // namespace

// --- extended and localizable text ------------------------------------------------------

std::string VuExtendedText::PreprocessTextChangeEvent(const std::string& newText) const {
    // Whole characters, not bytes: "zurück" becomes "ZURÜCK".
    if (style == Style::Uppercase) return Hexling::Core::ToUpperText(newText);
    if (style == Style::Lowercase) return Hexling::Core::ToLowerText(newText);
    return newText;
}

void VuExtendedText::SetText(const std::string& value) {
    const std::string next = PreprocessTextChangeEvent(value);
    // Compares the styled text: with Uppercase and "OK" showing, setting "ok" changes nothing and
    // raises no callback.
    if (next == text()) return;
    // Copied before setText, so the callback still receives the former text.
    const std::string old = text();
    setText(next);
    if (onTextChanged) onTextChanged(old, next);
}

// Assigning the public localizationID field directly skips this refresh.
void VuLocalizableText::SetLocalizationID(const std::string& key) {
    if (key == localizationID) return;
    localizationID = key;
    Refresh();
}

void VuLocalizableText::Refresh() {
    const auto& localizer = Localizer();
    if (localizer && !localizationID.empty()) {
        SetText(localizer->Translate(localizationID, m_replacements, m_numbers, m_macros));
    } else {
        // Applies the current style to the shown text. Going back to Default does not restore the
        // original case, since the text already holds the converted letters.
        SetText(text());
    }
}

// Replaces all three sets, so an empty argument clears what an earlier call gave.
void VuLocalizableText::Refresh(Replacements replacements, Numbers numbers, Macros macros) {
    m_replacements = std::move(replacements);
    m_numbers = std::move(numbers);
    m_macros = std::move(macros);
    Refresh();
}

void VuLocalizableText::Awake() { Refresh(); }

void VuLocalizableText::OnEnable() {
    VuExtendedText::OnEnable();
    Refresh();
}

void VuLocalizableText::Start() {
    // The callback captures a bare this pointer, which is why OnDestroy has to remove the
    // listener.
    Hexling::Core::VuEvents::RegisterEventListener(kLanguageChanged, *this, [this] { Refresh(); });
}

void VuLocalizableText::OnDestroy() { Hexling::Core::VuEvents::RemoveListener(*this); }

// --- decorators ---------------------------------------------------------------------------------

void LocalizeTextDecorator::Awake() {
    if (!m_textReference.textComponent()) m_textReference.setTextComponent(sceneObject()->GetComponent<Engine::UI::Text>());
    DecorateText();
    Hexling::Core::VuEvents::RegisterEventListener(kLanguageChanged, *this, [this] { DecorateText(); });
}

void LocalizeTextDecorator::OnDestroy() {
    Hexling::Core::VuEvents::RemoveListener(*this);
    VuBaseMonoBehaviour::OnDestroy();
}

void LocalizeTextDecorator::DecorateText() {
    const auto& localizer = Localizer();
    if (!m_textReference || !localizer || localizationKey.empty()) return;
    // No replacements are passed, but the localizer's persistent ones still apply.
    m_textReference.setText(localizer->Translate(localizationKey));
}

std::string LocalizeImageDecorator::currentLanguageID() const {
    const auto& localizer = Localizer();
    return localizer ? localizer->currentLanguageISO639_1() : std::string();
}

// The first entry with a matching code decides, even when it has neither sprite nor asset id;
// later duplicates are not tried. Codes are ISO ones, so a catalogue id such as "jp" would not
// match "ja".
std::shared_ptr<Engine::Sprite> LocalizeImageDecorator::GetSpriteForLanguage(const std::string& languageID) const {
    for (const auto& entry : localizedSprites) {
        if (entry.languageID != languageID) continue;
        if (entry.sprite) return entry.sprite;
        if (entry.spriteAssetID.empty()) return nullptr;
        auto loader = Hexling::Unity::VuUnityResourceAssetLoader::Get();   // the content cache's loader when it is installed
        return loader ? loader->LoadSprite(entry.spriteAssetID) : Engine::Sprite::LoadResource(entry.spriteAssetID);
    }
    return nullptr;
}

void LocalizeImageDecorator::RefreshImage() {
    auto* target = image.Get();
    const auto language = currentLanguageID();
    if (!target || language.empty()) return;
    // With no sprite for the language, the image keeps the one it had.
    if (auto sprite = GetSpriteForLanguage(language)) target->setSprite(std::move(sprite));
}

void LocalizeImageDecorator::Start() {
    if (!image) image = sceneObject()->GetComponent<Engine::UI::Image>();
    RefreshImage();
    Hexling::Core::VuEvents::RegisterEventListener(kLanguageChanged, *this, [this] { RefreshImage(); });
}

void LocalizeImageDecorator::OnDestroy() {
    Hexling::Core::VuEvents::RemoveListener(*this);
    VuBaseMonoBehaviour::OnDestroy();
}

} // namespace Pemble::Unity::UI
