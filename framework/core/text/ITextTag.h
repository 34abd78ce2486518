#pragma once
// Markup tags that VuTextFormatter replaces inside localized texts.

#include "core/text/DisplayCulture.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace Hexling::Core {

// A tag of the text formatter. A self-enclosing tag stands alone
// ("<number key=gold>"); an enclosing tag wraps content up to its closing tag
// ("<upper>text</upper>"). The formatter hands out clones, so a tag may keep
// per-use properties; shared tables (numbers, macros) are shared between clones.
class ITextTag {
public:
    using PropertyMap = std::map<std::string, std::optional<std::string>>;

    virtual ~ITextTag() = default;
    virtual std::string Identifier() const = 0;                  // name inside the brackets
    virtual void SetCulture(const NumberCulture* culture) = 0;       // number-formatting culture; none = current
    virtual bool IsSelfEnclosing() const = 0;                    // stands alone, no closing tag
    virtual PropertyMap& Properties() = 0;                       // key -> value (a key may have no value)
    virtual std::string Process(const std::string& input) = 0;   // the replacement text
    virtual std::unique_ptr<ITextTag> Clone() const = 0;         // copy with the culture, not the properties
};

class INumberTextTag : public ITextTag {
public:
    using NumberTable = std::map<std::string, double>;
    virtual std::shared_ptr<NumberTable> numbers() const = 0;
    virtual void setNumbers(std::shared_ptr<NumberTable> table) = 0;
};

class IMacroTextTag : public ITextTag {
public:
    using MacroSet = std::set<std::string>;
    virtual std::shared_ptr<MacroSet> macros() const = 0;
    virtual void setMacros(std::shared_ptr<MacroSet> set) = 0;
};

} // namespace Hexling::Core
