#include "profile/ui/ProfileUiTemplates.h"

#include "engine/resources/ComponentTypes.h"
#include "profile/ui/NewPlayerAssistant.h"
#include "profile/ui/TutorialContentLock.h"

namespace Zeph {

void ProfileUiTemplates::Register() {
    using Engine::ComponentTypes;
    using Engine::Member;
    using Engine::Reference;
    ComponentTypes::Register<TutorialContentLock>("Zeph.TutorialContentLock")
        .With(Member("contentLock", &TutorialContentLock::contentLock))
        .With(Reference("grayscaleGraphic", &TutorialContentLock::grayscaleGraphic))
        .With(Reference("selectable", &TutorialContentLock::selectable));
    ComponentTypes::Register<NewPlayerAssistant>("Zeph.NewPlayerAssistant").With(Member("loadPriority", &NewPlayerAssistant::loadPriority));
}

}  // namespace Zeph
