#pragma once
// Zeph::FannableCard: one holder of a fanned hand. Holders are siblings under one fan object,
// each carrying one card widget; a holder places itself on the fan's arc by its index among
// its siblings. Zeph::CardUIAnimTools shows, hides and stacks the status icons of a card
// widget. Main thread only.

#include <string>
#include <vector>

#include "cards/ui/StatusIcon.h"
#include "cards/ui/CardUI.h"
#include "core/loader/VuBaseMonoBehaviour.h"
#include "engine/object/Ref.h"

namespace Zeph {

class FannableCard : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    float fanAngle = 130.0f;       // degrees, the fan's whole opening
    bool clockwise = false;
    int itemsInFan = -1;           // below 1: as many places as the fan has holders
    float displacementX = 0.0f;    // radii of the arc the holders sit on
    float displacementY = 0.0f;

    CardUI* cardUI() const { return m_cardUI.Get(); }
    void Initialize(CardUI& card);   // takes the widget as its first child, then places itself
    void RefreshAngle();             // again whenever the number of holders changes
    float angle() const { return m_angle; }

private:
    Engine::Ref<CardUI> m_cardUI;
    float m_angle = 0.0f;
};

class CardUIAnimTools {
public:
    static void ActivateStatusIcon(std::vector<StatusIcon*>& icons, const std::string& name, int amount);
    static void RemoveStatusIcon(std::vector<StatusIcon*>& icons, const std::string& name);
    static void RemoveAllStatusIcons(std::vector<StatusIcon*>& icons, bool immediate);
    static void RepositionStatusIcons(std::vector<StatusIcon*>& icons);
};

}  // namespace Zeph
