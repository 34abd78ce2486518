/*
 * Carries one question from the launch to its answer as a chain of stages. LoadModule decides
 * whether to ask and starts listening, the launch event starts the Ask coroutine, and Ask waits,
 * shows the popups and ends in Done. SetStage keeps a count shared by all assistants in step with
 * those stages, and isQuestionPending reads that count. A stage change must therefore go through
 * SetStage.
 */
#include "profile/ui/NewPlayerAssistant.h"

#include <memory>
#include <optional>

#include "backend/client/VuPlayFabClient.h"
#include "core/base/VuLogger.h"
#include "core/events/EventParamsInfo.h"
#include "core/events/VuEvents.h"
#include "core/loader/HexlingLoader.h"
#include "core/localization/ILocalizer.h"
#include "core/text/VuTextTools.h"
#include "engine/frame/Time.h"
#include "engine/platform/PlayerPrefs.h"
#include "profile/PlayerInfo.h"
#include "ui/manager/VuUIManager.h"
#include "ui/manager/VuUISimpleDialogs.h"

namespace Zeph {

namespace {

using Pemble::Unity::UI::VuUIManager;

std::string Localize(const char* key) {
    const auto& localizer = Hexling::Core::VuTextTools::localizer;
    // Without a localizer the key itself is shown, so the popup still has some text.
    return localizer ? localizer->Translate(key) : std::string(key);
}

// Hands back a copy, so a caller may alter the entry without touching the manager's registration.
std::optional<Pemble::Unity::UI::VuUIEntityData> Registered(const VuUIManager& manager, const std::string& id) {
    for (const auto& entity : manager.registeredEntities())
        if (entity.id == id) return entity;
    return std::nullopt;
}

bool IsRegistered(const VuUIManager& manager, const std::string& id) { return Registered(manager, id).has_value(); }

// Assistants between the decision to ask and the answer (one in a game; a count, so a restart's
// new assistant and the old one's destruction cannot clear each other).
int pendingQuestions = 0;

bool IsPending(NewPlayerAssistant::Stage stage) {
    return stage == NewPlayerAssistant::Stage::WaitingForLaunch || stage == NewPlayerAssistant::Stage::Asking;
}

}  // namespace

bool NewPlayerAssistant::isNewSave() { return Engine::PlayerPrefs::GetString(PlayerInfo::LOCAL_SETTINGS_KEY).empty(); }

bool NewPlayerAssistant::isQuestionPending() { return pendingQuestions > 0; }

void NewPlayerAssistant::Start() {
    if (auto* loader = Hexling::Unity::HexlingLoader::Get()) loader->Register(*this, loadPriority);
}

void NewPlayerAssistant::OnDestroy() {
    // An assistant destroyed while waiting or asking gives its share of the count back here;
    // otherwise the question would count as pending for good.
    SetStage(Stage::Done);
    VuBaseMonoBehaviour::OnDestroy();
}

void NewPlayerAssistant::SetStage(Stage stage) {
    // Adds the difference between the new and the old stage, so it must run before m_stage is
    // overwritten. Idle to WaitingForLaunch adds 1, on to Asking adds 0, and Done takes 1 away.
    // Setting Done twice changes nothing, which lets OnDestroy follow a finished question.
    pendingQuestions += (IsPending(stage) ? 1 : 0) - (IsPending(m_stage) ? 1 : 0);
    m_stage = stage;
}

Engine::Routine NewPlayerAssistant::LoadModule(Hexling::Core::LoadModuleContext& context) {
    // Decided now: the profile, loading after this module, writes the local settings.
    if (m_stage == Stage::Idle && isNewSave()) {
        SetStage(Stage::WaitingForLaunch);
        Hexling::Core::VuEvents::RegisterEventListener(EVENT_LAUNCH_COMPLETED, *this, [this] { OnLaunchCompleted(); });
    }
    context.isSuccessful = true;
    co_return;
}

void NewPlayerAssistant::OnLaunchCompleted() {
    // A repeated launch event finds a later stage and cannot start a second question.
    if (m_stage != Stage::WaitingForLaunch) return;
    SetStage(Stage::Asking);
    StartCoroutine(Ask(), "NewPlayerAssistant.Ask");
}

Engine::Routine NewPlayerAssistant::Ask() {
    auto delay = Engine::WaitForSeconds(QUESTION_DELAY_SECONDS);
    co_yield delay;
    // The question sits above the popups: a reward reveal that is up by now is seen first, and
    // the question follows once it closes (or after REVEAL_WAIT_SECONDS at the latest).
    if (auto ui = VuUIManager::Get(); ui && ui->IsIDSpawned(REWARD_REVEAL_POPUP)) {
        const float until = Engine::Time::unscaledTime() + REVEAL_WAIT_SECONDS;
        // A weak pointer keeps this wait from holding the manager alive; if the manager goes away,
        // the wait ends as well.
        const std::weak_ptr<VuUIManager> watched = ui;
        auto revealGone = Engine::WaitUntil([watched, until] {
            const auto now = watched.lock();
            return !now || !now->IsIDSpawned(REWARD_REVEAL_POPUP) || Engine::Time::unscaledTime() >= until;
        });
        co_yield revealGone;
    }
    bool restore = false;
    // Fetched afresh after the waits, because the manager seen before them may no longer exist.
    auto manager = VuUIManager::Get();
    if (!manager) Hexling::Core::VuLogger::LogWarning("UI", "[NewPlayerAssistant] No UI manager can ask to restore progress");
    if (manager) {
        Hexling::Core::EventParamsInfo arguments;
        arguments.Set("title", Localize("new_player_assistant_title"));
        arguments.Set("description", Localize("new_player_assistant_desc"));
        auto entity = Registered(*manager, QUESTION_POPUP);
        // This changes the copy, so just this one showing moves to the other layer. If the layer
        // cannot be found, the popup keeps its registered one.
        if (entity && manager->GetResource(QUESTION_LAYER)) entity->layerURI = QUESTION_LAYER;
        auto question = entity ? manager->Spawn(*entity, arguments) : manager->Spawn(QUESTION_POPUP, arguments);
        if (question) {
            // The answer is shared with the despawn callback, so it remains valid for the callback
            // even if this routine has already been destroyed. It starts as no, and a popup that
            // is not a yes/no dialog leaves it at no.
            auto answered = std::make_shared<bool>(false);
            question->AddOnDespawned([answered](Pemble::Unity::UI::VuUIHandleBase& dead) {
                const auto* dialog = dynamic_cast<const Pemble::Unity::UI::VuUISimpleYesNo*>(dead.entity());
                *answered = dialog && dialog->result;
            });
            auto gone = question->yieldUntilDead();
            // The routine rests here until the popup is gone, with the stage still at Asking, so
            // the question stays pending however long the player takes.
            co_yield gone;
            restore = *answered;
        }
    }
    if (restore) {
        // The new client is kept in m_client, so it outlives this routine; an existing one is left
        // alone.
        if (!Hexling::Unity::VuPlayFabClient::last()) m_client = Hexling::Unity::VuPlayFabClient::Create(std::string());
        // The question may have been open for a long time, so the manager is looked up once more.
        manager = VuUIManager::Get();
        if (manager && IsRegistered(*manager, CLOUD_SETTINGS_POPUP)) {
            if (auto settings = manager->Spawn(CLOUD_SETTINGS_POPUP)) {
                auto gone = settings->yieldUntilDead();
                co_yield gone;
            }
        } else {
            Hexling::Core::VuLogger::LogWarningFormat("UI", "[NewPlayerAssistant] The cloud-account popup \"{0}\" is not available", CLOUD_SETTINGS_POPUP);
        }
    }
    // Every path through the routine comes down to this line, including a missing manager or
    // popup. An early exit added above would have to release the pending count too.
    SetStage(Stage::Done);
}

}  // namespace Zeph
