/*
 * Expands registered tags by scanning the text from left to right and replacing each tag in place.
 * Format hands a pooled buffer to ProcessNode, which calls itself for the content of an enclosing
 * tag and gives the processed content to that tag. Tags are clones from GetTag, filled by
 * ParseProperties before Process runs. Buffers go back to the pool after use.
 */
#include "core/text/VuTextFormatter.h"

#include "core/text/TextSplit.h"

#include <string_view>

namespace Hexling::Core {

struct VuTextFormatter::TagNode {
    std::unique_ptr<ITextTag> tag;
    size_t openTagStart = 0; // '<' of the opening tag in the level's text
    size_t openTagEnd = 0;   // '>' of the opening tag
};

// The properties of a tag's text between "<" and ">" (terminators left out), cut into the
// formatter's kept part lists.
ITextTag::PropertyMap VuTextFormatter::ParseProperties(std::string_view tagText) {
    m_inner.assign(tagText);
    // Removes every terminator, also inside values, so a value cannot contain one.
    std::erase(m_inner, tagTerminator);
    const std::size_t count = SplitTextInto(m_inner, tagSeperators, m_parts);
    ITextTag::PropertyMap properties;
    // Part 0 is the tag's name: "number key=gold" gives "number" and "key=gold", and the latter
    // sets key to gold.
    for (size_t i = 1; i < count; ++i) {
        const std::size_t pieces = SplitTextInto(m_parts[i], propertySeperators, m_pieces);
        // Doubled separators leave empty parts, which end here. Index 0 exists because a split
        // that keeps empty parts yields at least one.
        if (m_pieces[0].empty()) continue;
        // Decided by the returned count, since m_pieces may still hold the value of an earlier
        // property. Pieces after the second are dropped, and a repeated key keeps its last value.
        if (pieces > 1) properties[m_pieces[0]] = m_pieces[1];
        else properties[m_pieces[0]] = std::nullopt;
    }
    return properties;
}

std::string VuTextFormatter::Format(const std::string& input) {
    if (input.empty()) return {};
    // Only "<" opens a tag: a text without one comes back as it is.
    if (input.find('<') == std::string::npos) return input;
    std::string buffer = TakeBuffer();
    buffer.assign(input);
    std::string processed = ProcessNode(std::move(buffer));
    // Copied out so that the pooled buffer itself, with its reserved room, can go back.
    std::string result(processed);
    ReturnBuffer(std::move(processed));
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

// At most one enclosing tag is open per level, held in child. Until it closes, depth counts the
// enclosing tags opened inside it, so that an inner closing tag of the same name does not end it.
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
        // A later "<" replaces an earlier one, so in "1 < 2 <upper>" the tag starts at the second.
        if (c == '<') { tagStart = static_cast<long>(i); continue; }
        if (c != '>' || tagStart < 0) continue;

        const size_t start = static_cast<size_t>(tagStart);
        const bool closing = start + 1 < text.size() && text[start + 1] == tagTerminator;
        // The tag's name: what stands before the first separator, the terminators left out.
        std::string identifier;
        for (size_t at = start + 1; at < i; ++at) {
            const char n = text[at];
            if (n == tagTerminator) continue;
            if (std::string_view(tagSeperators).find(n) != std::string_view::npos) break;
            identifier += n;
        }
        // The properties are read only for a registered tag; others (rich-text tags) pass as they are.
        const auto tagText = [&text, start, i] { return std::string_view(text).substr(start + 1, i - start - 1); };

        if (child) {
            // In "<upper>a<upper>b</upper>c</upper>" the inner pair takes depth to 1 and back to
            // 0, so only the last closing tag matches here.
            if (depth == 0 && closing && identifier == child->tag->Identifier()) {
                std::string content = TakeBuffer();
                // For "<upper>ab</upper>" the opening tag ends at 6 and the closing one starts at
                // 9, giving 9 - 6 - 1 = 2 characters from position 7.
                content.assign(text, child->openTagEnd + 1, start - child->openTagEnd - 1);
                std::string processed = ProcessNode(std::move(content));
                const std::string out = child->tag->Process(processed);
                ReturnBuffer(std::move(processed));
                // One less than the position after the insertion, because the loop adds one. An
                // empty replacement at position 0 wraps around and comes back to 0.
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
            tag->Properties() = ParseProperties(tagText());
            // This edit lies behind the child's opening tag, so the positions saved in child stay
            // valid.
            i = replace(start, i, tag->Process(std::string())) - 1;
            tagStart = -1;
            continue;
        }

        auto tag = GetTag(identifier);
        if (!tag) { tagStart = -1; continue; }
        tag->Properties() = ParseProperties(tagText());
        if (!tag->IsSelfEnclosing()) {
            // Only positions are noted here; the content is processed once the closing tag is
            // found.
            child = TagNode{std::move(tag), start, i};
            tagStart = -1;
            continue;
        }
        i = replace(start, i, tag->Process(std::string())) - 1;
        tagStart = -1;
    }
    // An enclosing tag still open here keeps its markup, though self-enclosing tags after it have
    // already been expanded.
    return text;
}

void VuTextFormatter::RegisterTag(std::shared_ptr<ITextTag> tag) {
    if (!tag) return;
    // std::move is only a cast, so Identifier still reads a live tag before the assignment empties
    // the pointer.
    m_tags[tag->Identifier()] = std::move(tag);
}

void VuTextFormatter::RemoveTag(const std::string& identifier) { m_tags.erase(identifier); }
// Removes whatever is stored under that name, even another object, whereas DoesTagExist for a tag
// compares addresses.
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
    // Passes a pointer to the formatter's own culture, or null when none is set.
    clone->SetCulture(Culture());
    return clone;
}

std::vector<std::shared_ptr<ITextTag>> VuTextFormatter::textTags() const {
    std::vector<std::shared_ptr<ITextTag>> tags;
    for (const auto& [id, tag] : m_tags) tags.push_back(tag);
    return tags;
}

void VuTextFormatter::SetCulture(const NumberCulture* culture) {
    // Copied, so the caller's culture need not outlive the call.
    if (culture) m_culture = *culture;
    else m_culture.reset();
}

} // namespace Hexling::Core
