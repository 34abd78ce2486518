#pragma once
// The speech bubble a tooltip template is built from: a box sized to its text by a fitter (up
// to the tooltip's maximum width), a small square pointer whose tip sits at its upper edge's
// middle, and the `VuTooltip` on the root wired to them. The look (box sprite, colours) is
// the caller's; the geometry is the same for every bubble, so what the tooltip places is too.
#include <string>

#include "engine/scene/Math.h"
#include "engine/scene/SceneObject.h"

namespace Pemble::Unity::Tooltip {

struct VuTooltipBubbleStyle {
    std::string boxSprite;                         // a sliced sprite for the box; empty: a plain colour
    Engine::Color boxColour{1, 1, 1, 1};           // the box's tint
    Engine::Color pointerColour{1, 1, 1, 1};
    Engine::Color textColour{0, 0, 0, 1};
};

void BuildTooltipBubble(Engine::SceneObject& root, const VuTooltipBubbleStyle& style);

}  // namespace Pemble::Unity::Tooltip
