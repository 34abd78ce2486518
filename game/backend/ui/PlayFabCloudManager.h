#pragma once
// PlayFabCloudManager: the game's login module. It decides how a failed login
// cycle is shown (silent retries, then a yes/no question, then the complex
// popup with a support mail), how a cloud-save conflict is shown, and what
// follows the player's choice (a restart with the cloud save, a restart after an
// unexpected error, a notice when a link is impossible). It keeps the player's
// PlayFab ID available to localized texts as the replacement "playFabID".
//
// Created by type name from the loader settings. Main thread.
//
// Trap: a conflict prompt closed without a choice is shown again; nothing is
// uploaded over the account's cloud save until the player has chosen.
#include <string>

#include "backend/login/VuPlayFabCloudManager.h"

class PlayFabCloudManager : public Hexling::Unity::PlayFab::VuPlayFabCloudManager {
public:
    static constexpr const char* LOGIN_FAILED_COMPLEX_POPUP = "ui_login_failed_complex_popup";
    static constexpr const char* SAVE_CONFLICT_POPUP = "ui_save_conflict_popup";
    static constexpr const char* SIMPLE_YESNO_POPUP = "ui_simple_yesno_popup";
    static constexpr const char* SIGN_IN_QUESTION_LAYER = "ui://Fullscreen/Prompts.layer";   // above the launch's splash
    static constexpr const char* SIMPLE_OKAY_POPUP = "ui_simple_okay_popup";
    static constexpr const char* SIMPLE_PROMPT_POPUP = "ui_simple_prompt_popup";

    PlayFabCloudManager();

    Engine::Routine PromptLoginFailed(LoginFailedResolutionRequest request) override;
    Engine::Routine PromptCloudConflict(bool abortable, OnCloudConflictPromptCallback callback) override;

    // The report of one failed cycle: "{source}: {result} ({playFabID})\n" per attempt.
    static std::string BuildLoginCycleReport(const LoginFailedResolutionRequest& request);

protected:
    void OnPlayFabIDChanged(const std::optional<std::string>& oldPlayFabID, const std::optional<std::string>& newPlayFabID) override;

private:
    void UpdatePlayFabIDReplacement() const;
    void OnReconnectedPlayFabAccount(const Hexling::Core::EventParamsInfo& parameters);
    void OnUnexpectedAuthorizationErrorOccured(const Hexling::Core::EventParamsInfo& parameters);
    void OnPlayFabLinkDisabled();
};
