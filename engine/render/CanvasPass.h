#pragma once
// CanvasPass: the UI toolkit's canvases as draw commands. The toolkit gives
// every visible graphic back to front (canvases by sorting order, then the
// tree), with the canvas-group alpha and the clip rectangle its masks leave;
// this turns images (simple, sliced, tiled, filled), raw images and texts
// (the toolkit's glyph runs) into commands in target pixels (y down, while
// the toolkit's screen pixels grow upwards). Graphics' materials are passed
// on; a graphic's colour, its control tint and the group alpha multiply.

#include "engine/render/DrawList.h"

namespace Engine {

void AppendCanvases(DrawList& list, int width, int height);

} // namespace Engine
