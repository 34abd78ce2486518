#pragma once
// BaseSequenceController and SimpleSequenceController: one scripted sequence. The simple
// controller keeps a queue of clips made from its body's clip records; the head is the primary
// clip. When the primary clip becomes Ready the controller asks for the foreground and starts it
// there; when it finishes, the next clip becomes primary; the last one completes the sequence for
// good ("isCompleted"), and a cancelled primary clip expires it ("isExpired"). Clips marked
// "saveSequence" save the progress. Owned by the sequence manager for the whole run.
// Trap: the manager's state handler runs inside every preferred-state assignment and may
// terminate this controller during the call. Main thread only.
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/base/VuLogger.h"
#include "core/json/IJsonSerializer.h"
#include "core/text/VuTextTools.h"
#include "frontend/sequences/SequenceTypes.h"
#include "frontend/sequences/SimpleSequenceClip.h"

namespace Pemble::Unity::Experimental {

class BaseSequenceController : public ISequenceController {
public:
    SequenceState preferredState() const override { return m_preferredState; }
    void SetPreferredState(SequenceState state);          // always raises onStateChanged
    SequenceControllerInit& init() override { return m_init; }
    std::string viewerTitle() const override { return m_init.id; }
    std::string viewerSubtitle() const override { return m_viewerSubtitle; }
    std::string viewerDescription() const override { return m_viewerDescription; }
    bool canRestartSequence() const override { return false; }
    void AddStateChanged(StateHandler handler) override { m_onStateChanged.push_back(std::move(handler)); }
    void ClearStateChanged() override { m_onStateChanged.clear(); }
    void Initialize() override { SetPreferredState(SequenceState::Inactive); }
    void Terminate() override;
    void Update(float) override {}
    void SlowUpdate() override {}
    void OnEnterBackground() override { isInBackground = true; }
    void OnExitBackground() override { isInBackground = false; }
    void OnEnterForeground() override { isInForeground = true; }
    void OnExitForeground() override { isInForeground = false; }
    void Restart() override;                              // throws: not supported

    template <class T>
    std::optional<T> GetInitData() const;

    bool isInBackground = false;
    bool isInForeground = false;

protected:
    SequenceControllerInit m_init;
    SequenceState m_preferredState = SequenceState::Invalid;
    std::string m_viewerSubtitle;
    std::string m_viewerDescription;
    std::vector<StateHandler> m_onStateChanged;
};

class SimpleSequenceController final : public BaseSequenceController {
public:
    static constexpr const char* EVENT_CLIP_COMPLETED = "simpleSequenceClipCompleted";
    static constexpr const char* PARAM_SEQUENCE_ID = "sequenceID";
    static constexpr const char* PARAM_CLIP_ID = "clipID";
    static constexpr const char* PARAM_IS_FIRST_TIME = "isFirstTime";
    static constexpr const char* PERSISTENT_FLAG_IS_COMPLETED = "isCompleted";
    static constexpr const char* PERSISTENT_FLAG_IS_EXPIRED = "isExpired";
    static constexpr const char* LIVE_OPS_COMMAND_CLEAR_SEQUENCES = "Command:ForceCompleteSequences";

    bool isReusingCompleteClips = false;
    std::optional<SimpleSequenceControllerData> initData;

    ~SimpleSequenceController() override;

    void Initialize() override;
    void Terminate() override;
    void OnEnterForeground() override;
    void Restart() override;
    bool canRestartSequence() const override { return m_clips.empty(); }

    SimpleSequenceClip* primaryClip() const { return m_clips.empty() ? nullptr : m_clips.front().get(); }
    const std::deque<std::unique_ptr<SimpleSequenceClip>>& clips() const { return m_clips; }
    void RebuildViewerData();

private:
    void SetupClips();
    bool ShouldSetupSequenceClipInit(const SimpleSequenceClipInit& record) const;
    void DisposeAllClips();
    void Save();
    void OnClipReady(SimpleSequenceClip* clip);
    void OnClipCancelled(SimpleSequenceClip* clip);
    void OnClipFinished(SimpleSequenceClip* clip);
    bool IsEnded() const;

    std::deque<std::unique_ptr<SimpleSequenceClip>> m_clips;
    std::vector<std::unique_ptr<SimpleSequenceClip>> m_retired;   // finished clips, freed once no call is under way
};

template <class T>
std::optional<T> BaseSequenceController::GetInitData() const {
    try {
        auto serializer = Hexling::Core::VuTextTools::jsonSerializer;
        if (!serializer) throw std::runtime_error("no JSON serializer is installed");
        return serializer->Deserialize<T>(m_init.body);
    } catch (const std::exception& error) {
        Hexling::Core::VuLogger::LogException(error);
        return std::nullopt;
    }
}

}  // namespace Pemble::Unity::Experimental
