#pragma once
// Reads and writes one kind of text component for AnyText. Bridges are found
// through the default importer on behalf of "Hexling.Unity.AnyText".

#include "engine/ui/Graphic.h"

#include <string>

namespace Hexling::Unity {

class IAnyTextBridge {
public:
    virtual ~IAnyTextBridge() = default;
    virtual bool CanBridgeType(const Engine::UI::Graphic& textGraphic) const = 0; // handles this component's kind
    virtual void SetTextValue(Engine::UI::Graphic& textGraphic, const std::string& textValue) = 0;
    virtual void SetFontSize(Engine::UI::Graphic& textGraphic, float fontSize) = 0;
    virtual std::string GetTextValue(const Engine::UI::Graphic& textGraphic) const = 0;
    virtual float GetFontSize(const Engine::UI::Graphic& textGraphic) const = 0;
};

// The bridge for the plain text component (and anything derived from it).
// Its font size is a whole number: written sizes are cut toward zero.
class UnityTextBridge : public IAnyTextBridge {
public:
    bool CanBridgeType(const Engine::UI::Graphic& textGraphic) const override;
    void SetTextValue(Engine::UI::Graphic& textGraphic, const std::string& textValue) override;
    void SetFontSize(Engine::UI::Graphic& textGraphic, float fontSize) override;
    std::string GetTextValue(const Engine::UI::Graphic& textGraphic) const override;
    float GetFontSize(const Engine::UI::Graphic& textGraphic) const override;
};

} // namespace Hexling::Unity
