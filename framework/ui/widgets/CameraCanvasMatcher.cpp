/*
 * Centres an orthographic camera on a canvas and matches its vertical extent, recomputed on each
 * call of Match.
 */
#include "ui/widgets/CameraCanvasMatcher.h"

#include "core/base/VuLogger.h"
#include "engine/scene/RectTransform.h"
#include "ui/widgets/VuRectTransformTools.h"

namespace Zeph {

void CameraCanvasMatcher::Match() {
    auto* canvas = canvasToMatch.Get();
    auto* rect = canvas ? canvas->sceneObject()->GetComponent<Engine::RectTransform>() : nullptr;
    if (!rect || !cameraToMatch) {
        Hexling::Core::VuLogger::LogError(Pemble::Unity::VuObjectTools::FullGOName(transform()) + "'s " +
                                          Pemble::Unity::VuObjectTools::TypeName(typeid(*this)) + " is not set up correctly");
        return;
    }
    // A 1920 by 1080 rect at scale 0.5 gives halves of 480 and 270, so the camera sits at (480,
    // 270) with an orthographic size of 270.
    const float halfWidth = rect->sizeDelta.x * rect->localScale.x * 0.5f;
    const float halfHeight = rect->sizeDelta.y * rect->localScale.y * 0.5f;
    cameraToMatch->position = {halfWidth, halfHeight};   // the world camera has no depth; z = -10 has no meaning here
    cameraToMatch->orthographicSize = halfHeight;
}

} // namespace Zeph
