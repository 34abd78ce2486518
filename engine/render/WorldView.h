#pragma once
// WorldView: the orthographic camera of world-space drawing. World units map
// to target pixels with the camera's position at the centre of the target and
// orthographicSize world units from the centre to the top edge; world y grows
// upwards, target y downwards.

#include "engine/scene/Math.h"

namespace Engine {

struct WorldView {
    Vector2 position;                   // world point at the centre of the target
    float orthographicSize = 9.6f;      // half the target's height, in world units
    int width = 1080;                   // target pixels
    int height = 1920;

    float pixelsPerUnit() const { return static_cast<float>(height) / (2.0f * orthographicSize); }
    Vector2 ToPixels(Vector3 world) const {
        const float ppu = pixelsPerUnit();
        return {(world.x - position.x) * ppu + static_cast<float>(width) * 0.5f,
                static_cast<float>(height) * 0.5f - (world.y - position.y) * ppu};
    }
};

} // namespace Engine
