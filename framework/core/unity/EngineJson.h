#pragma once

// JSON forms of the engine's small value types, as the engine's own
// serializer writes them: {"x":..,"y":..} for vectors, {"r","g","b","a"} for
// colours, {"x","y","width","height"} for rectangles. Include this where a
// record holds one of them.

#include "core/json/JsonRecord.h"
#include "engine/scene/Math.h"

namespace Engine {

ZEPH_JSON_RECORD(Vector2, x, y)
ZEPH_JSON_RECORD(Vector3, x, y, z)
ZEPH_JSON_RECORD(Color, r, g, b, a)
ZEPH_JSON_RECORD(Rect, x, y, width, height)

} // namespace Engine
