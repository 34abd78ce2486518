#pragma once
// VuTextFormatter expands markup tags in localized texts.
//
// The localizer owns one formatter, registers the built-in tags on it and sets
// its culture when a language loads. Markup that names no registered tag (the
// display's own rich-text tags such as <b> or <color>) passes through
// unchanged, and so does an enclosing tag that is never closed. Inserted text
// is never scanned again. Main thread only: formatting reuses pooled buffers.

#include "core/text/ITextTag.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Hexling::Core {

class VuTextFormatter {
public:
    static constexpr char tagTerminator = '/';
    static constexpr const char* tagSeperators = " ;";
    static constexpr const char* propertySeperators = ":=";
    static constexpr size_t stringBuilderAllocSize = 512;

    std::string Format(const std::string& input);               // the text with every registered tag expanded

    void RegisterTag(std::shared_ptr<ITextTag> tag);             // stores under its identifier, replacing; none ignored
    void RemoveTag(const std::string& identifier);
    void RemoveTag(const ITextTag& tag);                         // by the tag's identifier
    bool DoesTagExist(const std::string& identifier) const;
    bool DoesTagExist(const ITextTag& tag) const;                // by identity among the stored tags
    std::unique_ptr<ITextTag> GetTag(const std::string& identifier) const; // a fresh clone with the culture, or none
    std::vector<std::shared_ptr<ITextTag>> textTags() const;
    // Each registered tag in identifier order, without copying the list.
    template <class Visit>
    void ForEachTag(Visit&& visit) const {
        for (const auto& [identifier, tag] : m_tags) visit(*tag);
    }

    const NumberCulture* Culture() const { return m_culture ? &*m_culture : nullptr; }
    void SetCulture(const NumberCulture* culture);                   // none = the process's current culture

private:
    struct TagNode;
    std::string ProcessNode(std::string text);
    ITextTag::PropertyMap ParseProperties(std::string_view tagText);
    std::string TakeBuffer();
    void ReturnBuffer(std::string buffer);

    std::map<std::string, std::shared_ptr<ITextTag>> m_tags;
    std::vector<std::string> m_unusedStringBuilders;
    std::string m_inner;                    // kept for reading a tag's properties
    std::vector<std::string> m_parts, m_pieces;
    std::optional<NumberCulture> m_culture;
};

} // namespace Hexling::Core
