#pragma once
// VuBackActionListener: turns the device back key into an action on the
// screen or popup on top. Screens push a back action when they open and remove
// it by GUID when they close; a press runs the actions from the top down until
// one consumes it. Presses closer together than minimumTimeBetweenTaps are
// ignored; the interval runs on the engine's monotonic real time, so moving the
// device clock does not block or free presses. The event
// "artificatiallyClickBackAction" presses without the interval check. A scene
// singleton; main thread only.
#include <functional>
#include <vector>

#include "core/base/Guid.h"
#include "core/events/IEventListener.h"
#include "core/loader/VuSingletonBehaviour.h"

namespace Pemble::Unity::UI {

class VuBackActionListener final : public Hexling::Unity::VuSingletonBehaviour<VuBackActionListener>,
                                   public Hexling::Core::IEventListener {
public:
    static constexpr const char* ARTIFICATIALLY_CLICK_BACK_ACTION = "artificatiallyClickBackAction";   // spelled so by the data that fires it
    using BackAction = std::function<bool()>;   // true when it consumed the press
    struct BackEntry {
        BackAction action;
        Hexling::Core::Guid guid;
    };

    float minimumTimeBetweenTaps = 0.2f;        // seconds between two accepted presses

    Hexling::Core::Guid EnqueueAction(BackAction action);   // pushes on top; returns the entry's GUID
    bool Dequeue();                                         // removes the top entry; false when empty
    bool Dequeue(const Hexling::Core::Guid& guid);          // removes the lowest entry with that GUID
    void ForceBackAction();                                 // presses now, ignoring the interval
    void InvokeBackActionIfPossible();                      // presses when the interval allows
    static bool IsBackActionPossible();                     // a listener exists and the interval has passed
    static void ResetBackActionTimer();                     // the next press must wait the interval
    int ActionCount() const { return static_cast<int>(m_stack.size()); }
    BackAction CurrentBackAction() const;                   // the top entry's action, or none

    // A back press from outside the engine's input (a platform bridge); the
    // Escape key of the engine's input is read every frame as well.
    static void NotifyBackKeyDown();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::vector<BackEntry> m_stack;             // bottom first
    double m_lastTimeTapped = -1.0e12;          // real seconds of the last press; far past at first
    static inline bool s_backKeyPending = false;   // a back key went down since the last frame
};

} // namespace Pemble::Unity::UI
