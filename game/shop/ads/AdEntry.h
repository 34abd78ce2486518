#pragma once
// AdEntry: the advert button of the energy popups. It shows how many adverts remain today,
// plays a rewarded video through the platform's wrapper (the `RewardedVideos` seam), tells
// the backend an advert was used ("UsePVE" / "UsePVP"), waits until the backend's counts
// show it and locks itself when no advert remains, counting down to the next one. The grant
// itself is the advert manager's, on the backend's answer. The wait for the backend's count
// gives up after `maxCountChecks` polls and re-activates the button with the count the
// backend last reported, so a backend that never moves cannot keep it polling. Main thread.
#include <map>
#include <memory>
#include <string>

#include "core/events/EventParamsInfo.h"
#include "core/events/IEventListener.h"
#include "engine/frame/Routine.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"

namespace Engine {
class Material;
}  // namespace Engine

namespace Zeph {

class AdEntry : public Engine::Behaviour, public Hexling::Core::IEventListener {
public:
    static constexpr const char* WAIT_POPUP = "ui_simple_wait_popup";
    static constexpr const char* OKAY_POPUP = "ui_simple_okay_popup";

    Engine::Ref<Engine::UI::Button> adButton;
    std::shared_ptr<Engine::Material> grayscale;
    Engine::Ref<Engine::UI::Text> adsRemaining;
    Engine::Ref<Engine::UI::Text> timeTilRefresh;
    Engine::Ref<Engine::SceneObject> pleaseWaitLabel;
    Engine::Ref<Engine::SceneObject> ReadInText;
    Engine::Ref<Engine::SceneObject> watchObj;
    Engine::Ref<Engine::SceneObject> canWatchRoot;
    Engine::Ref<Engine::SceneObject> cantWatchRoot;
    bool isPvpAdEntry = false;
    int maxCountChecks = 15;   // polls of 2 s before the count check gives up

    void WatchTheAd();
    void WatchThePVPAd();
    void LockAd();
    static bool canWatchAds();
    int totalAdsWatchedRemaining() const;
    static void ShowAdFailurePopup();

    bool isLocked() const { return m_isLocked; }
    bool isStatusRefreshing() const { return m_isStatusRefreshing; }
    int amountOfAdsLeft() const { return m_amountOfAdsLeft; }
    const std::string& remainingText() const { return m_remainingText; }

protected:
    void Start() override;
    void Update() override;

private:
    Engine::Routine WatchAdTask(bool pvp);
    Engine::Routine AdWatchUpdate();
    Engine::Routine CountCheck();
    Engine::Routine DelayedReactivation(int adsLeft);
    Engine::Routine PendingRewardWait();
    void OnStatus(const Hexling::Core::EventParamsInfo& info);
    void OnEntryGrant(bool pvp);
    void OnRewardGiven();
    void SetBusy(bool busy);     // button, grey material, watch object and please-wait label
    void Unlock();
    void Redraw();
    int CachedCount() const;

    std::map<std::string, std::string> m_replacements;
    std::map<std::string, double> m_numbers;
    std::string m_remainingText;
    bool m_isLocked = false;
    bool m_onClick = false;
    bool m_isStatusRefreshing = false;
    int m_amountOfAdsLeft = 0;
    bool m_wasAdSuccessful = false;
    std::shared_ptr<Engine::Material> m_normalMaterial;
};

}  // namespace Zeph
