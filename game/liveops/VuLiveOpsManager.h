#pragma once
// VuLiveOpsManager: turns what the backend holds for this player into game state once per
// launch, after login, and again after a reconnect or a switch to another account ("PlayFabIDChanged"): pending compensations (claimed at once or posted as letters), title
// news (posted as letters) and at most one cross-promotion aimed at this game; and after
// every successful save it tells the backend which dashboard commands were acted upon.
//
// A cross-promotion is granted only when the backend confirms the grant
// ("ClaimCrossPromotion"), which it does once per promotion, and with the rewards the
// backend answers, never from the client's own copy of the list. A scene-placed module
// (priority 10) and an event listener; main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/client/VuPlayFabClient.h"
#include "core/base/ListenerList.h"
#include "core/events/IEventListener.h"
#include "core/loader/VuBehaviourSingletonModule.h"
#include "engine/frame/Routine.h"
#include "persistence/liveops/LiveOpsRecords.h"
#include "persistence/liveops/VuCrossPromotion.h"

namespace Hexling::Unity::LiveOps {

class VuLiveOpsManager : public VuBehaviourSingletonModule<VuLiveOpsManager>, public Hexling::Core::IEventListener {
public:
    enum class CompensationHandling : std::int32_t { Nothing = 0, Claim = 1, CreateMail = 2 };
    enum class NewsHandling : std::int32_t { Nothing = 0, CreateMail = 1 };
    using CrossPromotionCallback = std::function<void(const Hexling::Core::LiveOps::VuCrossPromotion&)>;

    static constexpr const char* CONSUMED_COMPENSATION = "consumedCompensation";
    static constexpr const char* CLAIM_CROSS_PROMOTION_FUNCTION = "ClaimCrossPromotion";
    static constexpr const char* LOG_CATEGORY = "LiveOps";

    // Authored ("Compensations", "News", "Cross Promotions", "LiveOps Statement").
    bool downloadCompensations = false;
    CompensationHandling compensationHandling = CompensationHandling::Nothing;
    bool haltLoaderUntilCompensationsHandled = false;
    bool removeMissingCompensationLetters = true;
    bool downloadNews = false;
    NewsHandling newsHandling = NewsHandling::Nothing;
    bool haltLoaderUntilNewsHandled = false;
    bool removeMissingNewsLetters = true;
    bool autoGiveCrossPromotions = false;
    bool acknowledgeLiveOpsOnSave = true;

    int loadPriority() const override { return 10; }
    Engine::Routine LoadModule(Hexling::Core::LoadModuleContext& context) override;   // downloads and hands out

    const std::vector<Hexling::Core::LiveOps::VuCompensation>& compensations() const { return m_compensations; }
    const std::vector<Hexling::Core::LiveOps::VuCompensation>& claimedCompensationsThisRun() const { return m_claimedCompensationsThisRun; }
    const std::vector<VuPlayFabClient::TitleNewsItem>& titleNews() const { return m_playFabNews; }
    bool finishedDownloadingCompensations() const { return m_finishedDownloadingCompensations; }
    bool finishedDownloadingTitleNews() const { return m_finishedDownloadingTitleNews; }

    std::uint64_t AddParticipatedInCrossPromotion(CrossPromotionCallback callback);   // the id removes it
    void RemoveParticipatedInCrossPromotion(std::uint64_t id);

    virtual Engine::Routine GiveCompensations();                   // claims every downloaded compensation in turn
    virtual void HandleCompensations();                            // applies compensationHandling
    virtual void HandleNews();                                     // applies newsHandling
    virtual Engine::Routine HandleCompensationsWhenDone(Engine::RoutineHandle download);
    virtual Engine::Routine HandleNewsWhenDone(Engine::RoutineHandle download);
    virtual Engine::Routine PresentCompensation(Hexling::Core::LiveOps::VuCompensation compensation);   // logs it
    virtual void OnSavedGame();                                    // acknowledges the handled dashboard commands

protected:
    void Awake() override;

private:
    Engine::Routine GiveCrossPromotion(std::shared_ptr<VuPlayFabClient> client, Hexling::Core::LiveOps::VuCrossPromotion promotion);
    Engine::Routine Download(std::shared_ptr<VuPlayFabClient> client);   // downloads, the cross-promotion, the handling
    Engine::Routine DownloadOnceLoggedIn();                              // when the login comes after the load
    void OnReconnected();                                                // fetches again after a reconnect
    void OnAccountChanged();                                             // "PlayFabIDChanged": fetches the new account's
    void FinishDownload();                                               // ends a fetch; runs the one a switch asked for
    bool m_downloadAgain = false;
    static constexpr int LOGIN_WAIT_SECONDS = 120;
    bool m_downloading = false;
    bool m_crossPromotionHandled = false;
    bool HasGameRewardManager() const;

    std::vector<Hexling::Core::LiveOps::VuCompensation> m_compensations;
    std::vector<VuPlayFabClient::TitleNewsItem> m_playFabNews;
    std::vector<Hexling::Core::LiveOps::VuCompensation> m_claimedCompensationsThisRun;
    bool m_finishedDownloadingCompensations = false;
    bool m_finishedDownloadingTitleNews = false;
    bool m_hasDownloadedNews = false;
    bool m_hasDownloadedCompensations = false;
    Hexling::Core::ListenerList<const Hexling::Core::LiveOps::VuCrossPromotion&> m_onParticipatedInCrossPromotion;
};

// The reward with the metadata "reason" set on a copy of its metadata (copies of a reward share the map).
Hexling::Core::VuReward WithReason(const Hexling::Core::VuReward& reward, const std::string& reason);

}  // namespace Hexling::Unity::LiveOps
