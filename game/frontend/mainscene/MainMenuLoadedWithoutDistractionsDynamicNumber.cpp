#include "frontend/mainscene/MainMenuLoadedWithoutDistractionsDynamicNumber.h"

#include "core/events/VuEvents.h"
#include "core/loader/HexlingLoader.h"
#include "engine/resources/ComponentTypes.h"
#include "frontend/mainscene/MainScene.h"

namespace Zeph {

void MainMenuLoadedWithoutDistractionsDynamicNumber::RegisterNumberType() {
    Pemble::Core::VuDynamicNumber::RegisterNumberType(DYNAMIC_NUMBER_TYPE, "Zeph.MainMenuLoadedWithoutDistractionsDynamicNumber",
                                                      [] { return std::make_unique<MainMenuLoadedWithoutDistractionsDynamicNumber>(); });
}

MainMenuLoadedWithoutDistractionsDynamicNumber::~MainMenuLoadedWithoutDistractionsDynamicNumber() {
    if (m_waiting) Dispose();
}

void MainMenuLoadedWithoutDistractionsDynamicNumber::Initialize(const std::string& target) {
    VuDynamicNumber::Initialize(target);
    SetValueWithoutNotification(0.0);   // the target is a frame count, not a value
    int frames = 0;
    framesToCheck = Engine::FieldValue<int>::Read(nlohmann::json::parse(target, nullptr, false), frames) ? frames : 3;
    SetWaiting(MainScene::isMainSceneOpenWithoutDistractions());
    if (auto* loader = Hexling::Unity::HexlingLoader::Get()) m_task = loader->StartCoroutine(FrameTask(), "MainMenuLoadedWithoutDistractions");
}

Engine::Routine MainMenuLoadedWithoutDistractionsDynamicNumber::FrameTask() {
    int remaining = framesToCheck;
    for (;;) {
        if (!MainScene::isMainSceneOpenWithoutDistractions()) {
            // A distraction is up: the step waits for it, and the player must be able to close it.
            SetValue(0.0);
            SetWaiting(false);
            remaining = framesToCheck;
        } else if (--remaining <= 0) {
            SetValue(1.0);
            SetWaiting(false);
            remaining = framesToCheck;
        } else if (value() < 1.0) {
            SetWaiting(true);   // a quiet menu settles
        }
        auto frame = Engine::WaitForNextFrame{};
        co_yield frame;
    }
}

void MainMenuLoadedWithoutDistractionsDynamicNumber::Dispose() {
    VuDynamicNumber::Dispose();
    if (m_task) {
        if (auto* loader = Hexling::Unity::HexlingLoader::Get()) loader->StopCoroutine(m_task);
        m_task = {};
    }
    SetWaiting(false);
}

void MainMenuLoadedWithoutDistractionsDynamicNumber::SetWaiting(bool waiting) {
    // Touches are shut only while a quiet menu settles: not while a distraction is up (the
    // player closes it by touch), and not once the number holds (the step it guards, a
    // tutorial popup, must be touchable).
    if (waiting == m_waiting || (waiting && isDisposed())) return;
    m_waiting = waiting;
    Hexling::Core::VuEvents::DispatchEvent(waiting ? EVENT_STARTED_WAITING_FOR_NO_DISTRACTIONS : EVENT_FINISHED_WAITING_FOR_NO_DISTRACTIONS);
}

}  // namespace Zeph
