#include "core/text/VuTextFormatter.h"

#include "core/text/TextSplit.h"

namespace Hexling::Core {

struct VuTextFormatter::TagNode {
    std::unique_ptr<ITextTag> tag;
    size_t openTagStart = 0; // '<' of the opening tag in the level's text
    size_t openTagEnd = 0;   // '>' of the opening tag
};

namespace {
ITextTag::PropertyMap ParseProperties(const std::vector<std::string>& parts) {
    ITextTag::PropertyMap properties;
    for (size_t i = 1; i < parts.size(); ++i) {
        auto pieces = SplitText(parts[i], VuTextFormatter::propertySeperators);
        if (pieces[0].empty()) continue;
        if (pieces.size() > 1) properties[pieces[0]] = pieces[1];
        else properties[pieces[0]] = std::nullopt;
    }
    return properties;
}
} // namespace

std::string VuTextFormatter::Format(const std::string& input) {
    if (input.empty()) return {};
    std::string buffer = TakeBuffer();
    buffer.assign(input);
    std::string result = ProcessNode(std::move(buffer));
    return result;
}

std::string VuTextFormatter::TakeBuffer() {
    if (m_unusedStringBuilders.empty()) {
        std::string fresh;
        fresh.reserve(stringBuilderAllocSize);
        return fresh;
    }
    std::string buffer = std::move(m_unusedStringBuilders.back());
    m_unusedStringBuilders.pop_back();
    return buffer;
}

void VuTextFormatter::ReturnBuffer(std::string buffer) {
    buffer.clear();
    m_unusedStringBuilders.push_back(std::move(buffer));
}

std::string VuTextFormatter::ProcessNode(std::string text) {
    long tagStart = -1;
    int depth = 0;
    std::optional<TagNode> child;

    // Replaces text[from..to] with `out` and returns the position to continue after.
    auto replace = [&text](size_t from, size_t to, const std::string& out) {
        text.replace(from, to - from + 1, out);
        return from + out.size();
    };

    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '<') { tagStart = static_cast<long>(i); continue; }
        if (c != '>' || tagStart < 0) continue;

        const size_t start = static_cast<size_t>(tagStart);
        std::string inner = text.substr(start + 1, i - start - 1);
        const bool closing = start + 1 < text.size() && text[start + 1] == tagTerminator;
        std::erase(inner, tagTerminator);
        const auto parts = SplitText(inner, tagSeperators);
        const std::string& identifier = parts[0];

        if (child) {
            if (depth == 0 && closing && identifier == child->tag->Identifier()) {
                std::string content = TakeBuffer();
                content.assign(text, child->openTagEnd + 1, start - child->openTagEnd - 1);
                std::string processed = ProcessNode(std::move(content));
                const std::string out = child->tag->Process(processed);
                ReturnBuffer(std::move(processed));
                i = replace(child->openTagStart, i, out) - 1;
                tagStart = -1;
                depth = 0;
                child.reset();
                continue;
            }
            auto tag = GetTag(identifier);
            if (!tag) continue;
            if (!tag->IsSelfEnclosing()) {
                depth += closing ? -1 : 1;
                continue;
            }
            tag->Properties() = ParseProperties(parts);
            i = replace(start, i, tag->Process(std::string())) - 1;
            tagStart = -1;
            continue;
        }

        auto tag = GetTag(identifier);
        if (!tag) { tagStart = -1; continue; }
        tag->Properties() = ParseProperties(parts);
        if (!tag->IsSelfEnclosing()) {
            child = TagNode{std::move(tag), start, i};
            tagStart = -1;
            continue;
        }
        i = replace(start, i, tag->Process(std::string())) - 1;
        tagStart = -1;
    }
    return text;
}

void VuTextFormatter::RegisterTag(std::shared_ptr<ITextTag> tag) {
    if (!tag) return;
    m_tags[tag->Identifier()] = std::move(tag);
}

void VuTextFormatter::RemoveTag(const std::string& identifier) { m_tags.erase(identifier); }
void VuTextFormatter::RemoveTag(const ITextTag& tag) { m_tags.erase(tag.Identifier()); }

bool VuTextFormatter::DoesTagExist(const std::string& identifier) const { return m_tags.count(identifier) != 0; }

bool VuTextFormatter::DoesTagExist(const ITextTag& tag) const {
    for (const auto& [id, stored] : m_tags)
        if (stored.get() == &tag) return true;
    return false;
}

std::unique_ptr<ITextTag> VuTextFormatter::GetTag(const std::string& identifier) const {
    auto it = m_tags.find(identifier);
    if (it == m_tags.end()) return nullptr;
    auto clone = it->second->Clone();
    clone->SetCulture(Culture());
    return clone;
}

std::vector<std::shared_ptr<ITextTag>> VuTextFormatter::textTags() const {
    std::vector<std::shared_ptr<ITextTag>> tags;
    for (const auto& [id, tag] : m_tags) tags.push_back(tag);
    return tags;
}

void VuTextFormatter::SetCulture(const NumberCulture* culture) {
    if (culture) m_culture = *culture;
    else m_culture.reset();
}

} // namespace Hexling::Core
