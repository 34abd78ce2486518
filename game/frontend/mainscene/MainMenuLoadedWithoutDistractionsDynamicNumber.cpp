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
    SetWaiting(true);
    if (auto* loader = Hexling::Unity::HexlingLoader::Get()) m_task = loader->StartCoroutine(FrameTask(), "MainMenuLoadedWithoutDistractions");
}

Engine::Routine MainMenuLoadedWithoutDistractionsDynamicNumber::FrameTask() {
    int remaining = framesToCheck;
    for (;;) {
        if (!MainScene::isMainSceneOpenWithoutDistractions()) {
            SetValue(0.0);
            SetWaiting(true);
            remaining = framesToCheck;
        } else if (--remaining <= 0) {
            SetValue(1.0);
            SetWaiting(false);
            remaining = framesToCheck;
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
    // Touches are shut only while the menu is not yet quiet: once the number holds, the step it
    // guards (a tutorial popup) must be touchable.
    if (waiting == m_waiting || (waiting && isDisposed())) return;
    m_waiting = waiting;
    Hexling::Core::VuEvents::DispatchEvent(waiting ? EVENT_STARTED_WAITING_FOR_NO_DISTRACTIONS : EVENT_FINISHED_WAITING_FOR_NO_DISTRACTIONS);
}

}  // namespace Zeph
