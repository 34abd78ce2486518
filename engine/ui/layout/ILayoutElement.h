#pragma once
// What the layout system asks of its participants. A layout element reports
// minimum, preferred and flexible sizes (-1: no opinion) and may compute them
// first in CalculateLayoutInput*; a layout controller sets the sizes and
// positions of its rect transform's children (a group) or of its own rect
// transform (a fitter). Layout runs horizontally for the whole tree first,
// then vertically, so heights may depend on widths (wrapped text).

namespace Engine::UI {

enum class Axis { Horizontal = 0, Vertical = 1 };

class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float minWidth() const = 0;
    virtual float preferredWidth() const = 0;
    virtual float flexibleWidth() const = 0;
    virtual float minHeight() const = 0;
    virtual float preferredHeight() const = 0;
    virtual float flexibleHeight() const = 0;
    virtual int layoutPriority() const = 0;                 // the highest priority's non-negative value wins
};

class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

class ILayoutGroup : public ILayoutController {};             // drives its children
class ILayoutSelfController : public ILayoutController {};    // drives its own rect transform
class ILayoutIgnorer {
public:
    virtual ~ILayoutIgnorer() = default;
    virtual bool ignoreLayout() const = 0;
};

} // namespace Engine::UI
