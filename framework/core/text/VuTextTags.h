#pragma once
// The formatter's five built-in tags: number, if, random, upper, lower.

#include "core/text/ITextTag.h"

namespace Hexling::Core {

// Shared plumbing of the built-in tags: culture and per-use properties.
template <class Interface>
class VuTextTagBase : public Interface {
public:
    using PropertyMap = ITextTag::PropertyMap;
    void SetCulture(const NumberCulture* culture) override { m_culture = culture; }
    PropertyMap& Properties() override { return m_properties; }

protected:
    const NumberCulture& culture() const { return m_culture ? *m_culture : CurrentDisplayCulture(); }
    // The value of a key that has one; none for a missing key or a bare key.
    const std::string* Property(const std::string& key) const {
        auto it = m_properties.find(key);
        return it != m_properties.end() && it->second ? &*it->second : nullptr;
    }
    bool HasProperty(const std::string& key) const { return m_properties.count(key) != 0; }
    template <class Derived>
    std::unique_ptr<ITextTag> CloneAs(const Derived& self) const {
        auto copy = std::make_unique<Derived>(self);
        copy->m_properties.clear();
        return copy;
    }

    const NumberCulture* m_culture = nullptr;
    PropertyMap m_properties;
};

// <number key=gold prec=2 default=0 noformat format=0.00 scale=.. translate=.. mod=.. abs floor ceil>
// Reads a named number from the table shared with its owner and formats it;
// "?" when neither the table nor "default" give a value.
class VuNumberTextTag : public VuTextTagBase<INumberTextTag> {
public:
    VuNumberTextTag() : m_numbers(std::make_shared<NumberTable>()) {}
    std::string Identifier() const override { return "number"; }
    bool IsSelfEnclosing() const override { return true; }
    std::string Process(const std::string& input) override;
    std::unique_ptr<ITextTag> Clone() const override;
    std::shared_ptr<NumberTable> numbers() const override { return m_numbers; }
    void setNumbers(std::shared_ptr<NumberTable> table) override { m_numbers = std::move(table); }

private:
    std::shared_ptr<NumberTable> m_numbers;
};

// <if a !b op=OR>content</if>: keeps its content when the conditions on the
// active macros hold (AND by default, or OR / XOR), else gives the empty text.
class VuConditionalTextTag : public VuTextTagBase<IMacroTextTag> {
public:
    enum class Operator { AND = 0, OR = 1, XOR = 2 };
    static const std::set<std::string>& reservedMacros(); // {"op"}

    VuConditionalTextTag() : m_macros(std::make_shared<MacroSet>()) {}
    std::string Identifier() const override { return "if"; }
    bool IsSelfEnclosing() const override { return false; }
    std::string Process(const std::string& input) override;
    std::unique_ptr<ITextTag> Clone() const override;
    std::shared_ptr<MacroSet> macros() const override { return m_macros; }
    void setMacros(std::shared_ptr<MacroSet> set) override { m_macros = std::move(set); }

private:
    std::shared_ptr<MacroSet> m_macros;
};

// <random> a draw of the active randomizer as an unsigned 32-bit number;
// <random kind=guid> a new GUID in lower-case hyphenated form.
class VuRandomTag : public VuTextTagBase<ITextTag> {
public:
    enum class Kind { number = 0, guid = 1 };
    static constexpr const char* PROPERTY_KIND = "kind";
    std::string Identifier() const override { return "random"; }
    bool IsSelfEnclosing() const override { return true; }
    std::string Process(const std::string& input) override;
    std::unique_ptr<ITextTag> Clone() const override;
};

// <upper>..</upper> and <lower>..</lower>: case conversion of the processed content.
class VuUppercaseTextTag : public VuTextTagBase<ITextTag> {
public:
    std::string Identifier() const override { return "upper"; }
    bool IsSelfEnclosing() const override { return false; }
    std::string Process(const std::string& input) override;
    std::unique_ptr<ITextTag> Clone() const override;
};

class VuLowercaseTextTag : public VuTextTagBase<ITextTag> {
public:
    std::string Identifier() const override { return "lower"; }
    bool IsSelfEnclosing() const override { return false; }
    std::string Process(const std::string& input) override;
    std::unique_ptr<ITextTag> Clone() const override;
};

// Unicode-aware case conversion of UTF-8 text (shared with other text code).
std::string ToUpperText(const std::string& text);
std::string ToLowerText(const std::string& text);

} // namespace Hexling::Core
