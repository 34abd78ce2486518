#pragma once
// Splashscreen: the component on a splash template (downloaded in a splash bundle, or built in).
// The start-up controller reads its four references; it has no behaviour of its own.
#include "core/loader/VuBaseMonoBehaviour.h"
#include "engine/object/Ref.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"

namespace Zeph {

class Splashscreen final : public Hexling::Unity::VuBaseMonoBehaviour {
public:
    Engine::Ref<Engine::UI::Image> splashcreenImage;
    Engine::Ref<Engine::UI::Image> loadingFillImage;
    Engine::Ref<Engine::RectTransform> tooltipContainer;
    Engine::Ref<Engine::RectTransform> logoContainer;
};

}  // namespace Zeph
