// The live-ops manager.
//
//   1. Loading: downloads and the cross-promotion
//   2. Compensations
//   3. News
//   4. Dashboard commands
#include "liveops/VuLiveOpsManager.h"

#include <algorithm>
#include <sstream>
#include <typeinfo>

#include "core/base/VuLogger.h"
#include "core/events/VuEvents.h"
#include "liveops/mail/DerivedMailLetters.h"
#include "liveops/mail/VuMailMan.h"
#include "persistence/economy/VuRewardManager.h"
#include "persistence/liveops/LiveOpsStatement.h"

namespace Hexling::Unity::LiveOps {

using Hexling::Core::VuEvents;
using Hexling::Core::VuLogger;
using Hexling::Core::VuReward;
using Hexling::Core::VuRewardManager;
using Hexling::Core::LiveOps::LiveOpsStatement;
using Hexling::Core::LiveOps::VuCompensation;
using Hexling::Core::LiveOps::VuCrossPromotion;

// Tags a clone, so the reward held in the downloaded list keeps its own metadata.
VuReward WithReason(const VuReward& reward, const std::string& reason) {
    VuReward copy = reward.Clone();
    copy.SetMetaData("reason", reason);
    return copy;
}

void VuLiveOpsManager::Awake() {
    VuBehaviourSingletonModule::Awake();
    // An instance that is not the registered singleton stops here, so one event does not start
    // downloads or acknowledgements from two managers.
    if (GetAsIs() != this) return;
    VuEvents::RegisterEventListener("gameSavedSuccessfully", *this, [this]() { OnSavedGame(); });
    VuEvents::RegisterEventListener("PlayFabReconnectedAccount", *this, [this]() { OnReconnected(); });
    // Another account's letters are that account's: a switch fetches them at once.
    VuEvents::RegisterEventListener("PlayFabIDChanged", *this, [this]() { OnAccountChanged(); });
}

// The returned id is the only handle for taking the callback off again, so the caller has to keep
// it.
std::uint64_t VuLiveOpsManager::AddParticipatedInCrossPromotion(CrossPromotionCallback callback) {
    return m_onParticipatedInCrossPromotion.Add(std::move(callback));
}

void VuLiveOpsManager::RemoveParticipatedInCrossPromotion(std::uint64_t id) { m_onParticipatedInCrossPromotion.Remove(id); }

bool VuLiveOpsManager::HasGameRewardManager() const {
    if (!VuRewardManager::exists()) return false;
    auto manager = VuRewardManager::instance();
    if (!manager) return false;
    const auto& installed = *manager;
    // The reference makes typeid look at the object's runtime type: a plain VuRewardManager gives
    // false, a class derived from it gives true. Download uses this to hold back the
    // cross-promotion until the game has its own manager.
    return typeid(installed) != typeid(VuRewardManager);
}

// ---- 1. Loading -----------------------------------------------------------------

Engine::Routine VuLiveOpsManager::LoadModule(Hexling::Core::LoadModuleContext& context) {
    auto client = VuPlayFabClient::last();
    if (!client || !client->isLoggedIn()) {
        // The login module loads after this one: the letters are fetched once it has logged in.
        context.isSuccessful = true;
        // Runs beside the loader instead of inside it. Waiting here would hold up the very login
        // module that the wait depends on.
        StartCoroutine(DownloadOnceLoggedIn(), "VuLiveOpsManager.DownloadOnceLoggedIn");
        co_return;
    }
    {
        // The loader waits for Download to return, but how much that covers depends on the two
        // halt options: with both off, letters may still be on their way when the module counts as
        // loaded.
        Engine::YieldInstruction download(Download(client));
        co_yield download;
    }
    context.isSuccessful = true;
}

Engine::Routine VuLiveOpsManager::DownloadOnceLoggedIn() {
    // Looks once before the first wait and then once per real second, LOGIN_WAIT_SECONDS times at
    // most. The client is fetched anew each time because it may not exist yet when the wait
    // begins.
    for (int second = 0; second < LOGIN_WAIT_SECONDS; ++second) {
        auto client = VuPlayFabClient::last();
        if (client && client->isLoggedIn()) {
            VuLogger::Log(LOG_CATEGORY, "[VuLiveOpsManager] Logged in after loading: downloading compensations and news");
            Engine::YieldInstruction download(Download(client));
            co_yield download;
            co_return;
        }
        co_yield Engine::WaitForSecondsRealtime(1.0f);
    }
    VuLogger::LogWarning(LOG_CATEGORY, "[VuLiveOpsManager] Not logged in in time: no compensations or news until the next reconnect");
}

void VuLiveOpsManager::OnReconnected() {
    auto client = VuPlayFabClient::last();
    // A reconnect during a running download is dropped, not queued. Only an account change asks
    // for a repeat.
    if (!client || !client->isLoggedIn() || m_downloading) return;
    VuLogger::Log(LOG_CATEGORY, "[VuLiveOpsManager] Reconnected: downloading compensations and news again");
    StartCoroutine(Download(client), "VuLiveOpsManager.Download");
}

void VuLiveOpsManager::OnAccountChanged() {
    auto client = VuPlayFabClient::last();
    if (!client || !client->isLoggedIn()) return;   // the next login's reconnect fetches them
    if (m_downloading) {
        m_downloadAgain = true;   // the running fetch may be the old account's: one more follows it
        return;
    }
    VuLogger::Log(LOG_CATEGORY, "[VuLiveOpsManager] The account changed: downloading its compensations and news");
    StartCoroutine(Download(client), "VuLiveOpsManager.Download");
}

// Download calls this once on each of its ways out. The busy mark is cleared first and the repeat
// request is consumed before the new start, so several account changes during one download lead to
// a single further download.
void VuLiveOpsManager::FinishDownload() {
    m_downloading = false;
    if (!m_downloadAgain) return;
    m_downloadAgain = false;
    auto client = VuPlayFabClient::last();
    if (!client || !client->isLoggedIn()) return;
    VuLogger::Log(LOG_CATEGORY, "[VuLiveOpsManager] The account changed while downloading: downloading its compensations and news");
    StartCoroutine(Download(client), "VuLiveOpsManager.Download");
}

// Starts both fetches side by side, deals with the cross-promotion while they run, then handles
// compensations before news. The client is taken by value, so the routine keeps it alive across
// its waits even if another client becomes the latest one.
Engine::Routine VuLiveOpsManager::Download(std::shared_ptr<VuPlayFabClient> client) {
    m_downloading = true;
    Engine::RoutineHandle compensationsDownload;
    if (downloadCompensations) {
        compensationsDownload = StartCoroutine(client->GetCompensationsAsync([this](const auto& list) {
            // A failed fetch leaves the list and flags of an earlier download untouched.
            if (!list) return;
            m_compensations = *list;
            m_hasDownloadedCompensations = true;
            m_finishedDownloadingCompensations = true;
        }), "VuLiveOpsManager.GetCompensations");
    }
    Engine::RoutineHandle newsDownload;
    if (downloadNews) {
        newsDownload = StartCoroutine(client->DownloadTitleNewsAsync(std::nullopt, [this](const auto& items, const auto&) {
            // On failure the earlier news stays, yet the fetch still counts as finished.
            if (items) {
                m_playFabNews = *items;
                m_hasDownloadedNews = true;
            }
            m_finishedDownloadingTitleNews = true;
        }), "VuLiveOpsManager.DownloadTitleNews");
    }
    // Tried at most once per manager. The mark is set only when a statement is present, so a
    // download that finds none leaves the attempt to a later one.
    if (autoGiveCrossPromotions && !m_crossPromotionHandled && client->liveOpsStatement) {
        m_crossPromotionHandled = true;
        // Works on a copy because the routine suspends inside the loop, and the client's statement
        // may be replaced meanwhile.
        const auto promotions = client->liveOpsStatement->crossPromotions;
        for (const auto& promotion : promotions) {
            // Only the first promotion aimed at this title is given; the break below ends the
            // search even when no game reward manager was found. With targets X, this title, this
            // title, the second entry is handled and the third is not.
            if (promotion.target != client->titleID()) continue;
            if (HasGameRewardManager()) {
                Engine::YieldInstruction give(GiveCrossPromotion(client, promotion));
                co_yield give;
            } else {
                VuLogger::LogError("[VuLiveOpsManager] Unable to award content for CrossPromotion because no VuRewardManager has been setup");
            }
            break;
        }
    }
    if (downloadCompensations) {
        // When halting, Download itself waits for the fetch and handles the result before it goes
        // on to the news. Otherwise a separate routine does the waiting, and Download moves on at
        // once.
        if (haltLoaderUntilCompensationsHandled) {
            auto done = Engine::WaitWhile([compensationsDownload] { return compensationsDownload.isRunning(); });
            co_yield done;
            HandleCompensations();
        } else {
            StartCoroutine(HandleCompensationsWhenDone(compensationsDownload), "VuLiveOpsManager.HandleCompensations");
        }
    }
    if (downloadNews) {
        if (haltLoaderUntilNewsHandled) {
            // The handle is captured by value, so the condition does not depend on a reference
            // into this routine.
            auto done = Engine::WaitWhile([newsDownload] { return newsDownload.isRunning(); });
            co_yield done;
            HandleNews();
            FinishDownload();
            // Leaves here because the call to FinishDownload has already been made; falling
            // through would start a second news handling and finish twice.
            co_return;
        }
        StartCoroutine(HandleNewsWhenDone(newsDownload), "VuLiveOpsManager.HandleNews");
    }
    FinishDownload();
}

// Claims first, acknowledges second and awards last. The promotion is a by-value parameter so that
// it lives in the routine's own frame across the waits.
Engine::Routine VuLiveOpsManager::GiveCrossPromotion(std::shared_ptr<VuPlayFabClient> client, VuCrossPromotion promotion) {
    // The backend grants a promotion once and answers its rewards; only then is anything awarded.
    auto confirmed = std::make_shared<std::optional<std::vector<VuReward>>>();
    // The callback writes into a shared optional that it co-owns. Empty means not confirmed, while
    // a present but empty list means confirmed with no rewards; the check after the two waits
    // relies on that difference.
    Engine::YieldInstruction claim(client->ExecuteCloudScriptAsync(
        CLAIM_CROSS_PROMOTION_FUNCTION, nlohmann::json{{"guid", promotion.guid}}, true,
        [confirmed](const auto& result, const auto& error) {
            // Each condition guards the next access: no transport error, a result, no script
            // error, and an object as the answer, since the lookups by name below need one.
            if (error || !result || result->Error || !result->FunctionResult.is_object()) return;
            const auto& answer = result->FunctionResult;
            if (!answer.value("successful", false) || !answer.contains("rewards")) return;
            try {
                // Parsed into a local first, so an exception halfway through leaves the promotion
                // unconfirmed instead of half filled.
                std::vector<VuReward> rewards;
                Hexling::Core::Json::Read(answer["rewards"], rewards);
                *confirmed = std::move(rewards);
            } catch (const std::exception& e) {
                VuLogger::LogException(e);
            }
        }));
    co_yield claim;
    Engine::YieldInstruction acknowledge(client->AcknowledgeCrossPromotionsForTargetAsync(promotion.target));
    co_yield acknowledge;
    if (!confirmed->has_value()) {
        VuLogger::LogWarningFormat(LOG_CATEGORY, "[VuLiveOpsManager] The backend did not confirm the cross-promotion `{0}`; nothing is awarded", promotion.guid);
        co_return;
    }
    VuCrossPromotion granted = promotion;
    // The rewards come from the backend's answer, not from the statement that announced the
    // promotion; listeners get the same list.
    granted.rewards = **confirmed;
    auto manager = VuRewardManager::instance();
    for (const auto& reward : granted.rewards) {
        if (!manager) break;
        // Caught per reward, so one that throws does not cost the player those after it.
        try {
            manager->Award(WithReason(reward, "CrossPromotion"));
        } catch (const std::exception& e) {
            VuLogger::LogException(e);
        }
    }
    // Sent once for a confirmed promotion, even if an award threw or there was no reward manager.
    // Listeners should read it as participation, not as proof that each reward arrived.
    m_onParticipatedInCrossPromotion.Dispatch(granted);
}

// ---- 2. Compensations -------------------------------------------------------------

Engine::Routine VuLiveOpsManager::HandleCompensationsWhenDone(Engine::RoutineHandle download) {
    auto done = Engine::WaitWhile([download] { return download.isRunning(); });
    co_yield done;
    HandleCompensations();
}

void VuLiveOpsManager::HandleCompensations() {
    // Without a successful download there is nothing to compare with. Going on would treat a
    // failed fetch as an empty list and remove letters that are still valid.
    if (!m_hasDownloadedCompensations) return;
    switch (compensationHandling) {
    case CompensationHandling::Nothing:
        return;
    case CompensationHandling::Claim:
        StartCoroutine(GiveCompensations(), "VuLiveOpsManager.GiveCompensations");
        return;
    case CompensationHandling::CreateMail:
        break;
    }
    // Collects the ids of the current letters, which the removal below uses as the list of what
    // may stay.
    std::set<Hexling::Core::Guid> posted;
    for (const auto& compensation : m_compensations) {
        // With no mailbox the set stays incomplete, but the removal below needs a mailbox as well
        // and is then skipped.
        if (!VuMailMan::Exists()) break;
        auto letter = std::make_shared<VuPlayFabCompensationLetter>(compensation);
        posted.insert(letter->guid());
        VuMailMan::Get()->AddPersistentLetter(letter);
    }
    auto client = VuPlayFabClient::last();
    if (client && client->isLoggedIn() && VuMailMan::Exists() && removeMissingCompensationLetters) {
        auto* mailbox = VuMailMan::Get();
        const Hexling::Core::HashedString source(VuPlayFabCompensationLetter::LETTER_SOURCE);
        // Removes letters that came from this source, cannot be deleted by hand and are no longer
        // in the download. With A and B posted and A, B and C in the mailbox, C goes; after a
        // successful but empty download, all such letters go. Deletable letters and those from
        // other sources stay.
        for (const auto& letter : mailbox->allSortedMail())
            if (letter->letterSource() == source && !letter->isDeletable() && !posted.count(letter->guid())) mailbox->RemoveLetter(letter);
        mailbox->PruneIgnoredLetters(source, posted);
    }
}

// Takes compensations strictly one after another: claim, present, award, record, announce. The
// claim comes first so that nothing is awarded which the backend did not confirm.
Engine::Routine VuLiveOpsManager::GiveCompensations() {
    auto step = Engine::WaitForFixedUpdate();
    co_yield step;
    auto client = VuPlayFabClient::last();
    // A later download can replace the member list while this routine is suspended, so it walks
    // its own copy.
    const auto list = m_compensations;
    for (const auto& compensation : list) {
        if (!client) break;
        // Starts as false and is shared with the callback, so a claim whose callback never reports
        // success counts as failed.
        auto claimed = std::make_shared<bool>(false);
        Engine::YieldInstruction claim(client->ClaimCompensationAsync(std::make_shared<const VuCompensation>(compensation),
                                                                      [claimed](bool ok) { *claimed = ok; }));
        co_yield claim;
        if (!*claimed) {
            VuLogger::LogErrorFormat(LOG_CATEGORY, "[VuLiveOpsManager] Could not consume compensation `{0}`", compensation.guid);
            // One failed claim does not stop the rest; this compensation is neither awarded nor
            // recorded as claimed.
            continue;
        }
        Engine::YieldInstruction present(PresentCompensation(compensation));
        co_yield present;
        auto manager = VuRewardManager::instance();
        for (const auto& reward : compensation.rewards) {
            if (!manager) break;
            try {
                manager->Award(WithReason(reward, "LiveOpsCompensation"));
            } catch (const std::exception& e) {
                VuLogger::LogException(e);
            }
        }
        // Recorded before the event goes out, so a listener that looks at this run's claims
        // already finds the new one.
        m_claimedCompensationsThisRun.push_back(compensation);
        VuEvents::DispatchEvent(CONSUMED_COMPENSATION, compensation);
        auto next = Engine::WaitForFixedUpdate();
        co_yield next;
    }
}

// Only logs, and finishes without waiting. The co_return at its end is what makes it a routine,
// which lets the caller yield on it before awarding.
Engine::Routine VuLiveOpsManager::PresentCompensation(VuCompensation compensation) {
    std::ostringstream text;
    text << "[VuLiveOpsManager] Presenting new compensation\n- GUID: " << compensation.guid << "\n";
    for (const auto& reward : compensation.rewards)
        text << "--- Category: " << reward.Category << "\n--- Item: " << reward.Item << "\n--- Value: " << reward.Value << "\n\n";
    VuLogger::Log(LOG_CATEGORY, text.str());
    co_return;
}

// ---- 3. News ----------------------------------------------------------------------

Engine::Routine VuLiveOpsManager::HandleNewsWhenDone(Engine::RoutineHandle download) {
    auto done = Engine::WaitWhile([download] { return download.isRunning(); });
    co_yield done;
    HandleNews();
}

void VuLiveOpsManager::HandleNews() {
    // News has no claim path: with a setting other than CreateMail the items stay in the member
    // list and no letters are made.
    if (!m_hasDownloadedNews || newsHandling != NewsHandling::CreateMail) return;
    std::set<Hexling::Core::Guid> posted;
    for (const auto& item : m_playFabNews) {
        if (!VuMailMan::Exists()) break;
        auto letter = std::make_shared<VuPlayFabNewsLetter>(item);
        posted.insert(letter->guid());
        VuMailMan::Get()->AddPersistentLetter(letter);
    }
    auto client = VuPlayFabClient::last();
    // The same clean-up as for compensations, with its own source and option, so neither kind can
    // remove the other's letters. A logged-in client is required again because the login may have
    // ended since the fetch began.
    if (client && client->isLoggedIn() && VuMailMan::Exists() && removeMissingNewsLetters) {
        auto* mailbox = VuMailMan::Get();
        const Hexling::Core::HashedString source(VuPlayFabNewsLetter::LETTER_SOURCE);
        for (const auto& letter : mailbox->allSortedMail())
            if (letter->letterSource() == source && !letter->isDeletable() && !posted.count(letter->guid())) mailbox->RemoveLetter(letter);
        mailbox->PruneIgnoredLetters(source, posted);
    }
}

// ---- 4. Dashboard commands --------------------------------------------------------

void VuLiveOpsManager::OnSavedGame() {
    if (!acknowledgeLiveOpsOnSave) return;
    auto statement = LiveOpsStatement::last;
    auto client = VuPlayFabClient::last();
    // Most saves have nothing to acknowledge and stop here without a request.
    if (!statement || statement->commandsToAcknowledge.empty() || !client) return;
    // The request and its callback share this fixed copy. If a and b are sent and c is added
    // before the answer, success removes a and b, and c waits for the next save.
    const auto sent = statement->commandsToAcknowledge;
    // Held weakly, so a pending request does not keep a replaced statement alive; once it is gone
    // there is nothing left to tidy.
    std::weak_ptr<LiveOpsStatement> weak = statement;
    StartCoroutine(client->AcknowledgeLiveOpsCommandsAsync(sent, [weak, sent](bool ok) {
        auto held = weak.lock();
        // After a failed request the commands stay listed, so the next successful save sends them
        // again.
        if (!ok || !held) return;
        for (const auto& command : sent) {
            // Each command is looked up anew because two saves close together can send the same
            // one twice; the later answer then finds it already gone and skips it.
            auto it = std::find(held->commandsToAcknowledge.begin(), held->commandsToAcknowledge.end(), command);
            if (it != held->commandsToAcknowledge.end()) held->commandsToAcknowledge.erase(it);
        }
    }), "VuLiveOpsManager.AcknowledgeCommands");
}

}  // namespace Hexling::Unity::LiveOps
