/*
 * Registers the bot popup with the engine and the UI manager, fills its ranking field and starts a
 * creation. Register has to run before the popup can be opened by its ID. BeginInitialize then
 * binds the buttons, puts 0 in the ranking field and replaces it once the account's statistics
 * arrive. The create button reads both fields at the moment of the press and passes them on with
 * the shared static settings.
 */
#include "pvp/tools/BotBuilderPopup.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "backend/client/VuPlayFabClient.h"
#include "core/base/VuLogger.h"
#include "engine/resources/ComponentTypes.h"
#include "services/backend/PlayFabClientAPI.h"
#include "ui/manager/VuUIManager.h"

namespace Zeph {

using Pemble::Unity::UI::VuUIEntityData;
using Pemble::Unity::UI::VuUIEntityInstance;

// The component type is registered once per process, but the definition is offered to the manager
// on each call. A call made while no manager exists therefore registers only the type, and a later
// call can add the definition.
void BotBuilderPopup::Register() {
    static bool typeRegistered = false;
    if (!typeRegistered) {
        using Engine::Member;
        using Engine::Reference;
        Engine::ComponentTypes::Register<BotBuilderPopup>("Zeph.BotBuilderPopup")
            .With(Member("registerBackAction", &VuUIEntityInstance::registerBackAction))
            .With(Member("backAction", &VuUIEntityInstance::backAction))
            .With(Reference("displayNameInputField", &BotBuilderPopup::displayNameInputField))
            .With(Reference("rankingInputField", &BotBuilderPopup::rankingInputField))
            .With(Reference("serverAPIsNotEnabledRoot", &BotBuilderPopup::serverAPIsNotEnabledRoot))
            .With(Reference("createButton", &BotBuilderPopup::createButton))
            .With(Reference("closeButton", &BotBuilderPopup::closeButton));
        typeRegistered = true;
    }
    auto manager = Pemble::Unity::UI::VuUIManager::Get();
    if (!manager) return;
    try {
        manager->RegisterEntityData(EntityData());
    } catch (const std::invalid_argument&) {
        // Registered by an earlier call with this manager.
    }
}

VuUIEntityData BotBuilderPopup::EntityData() {
    VuUIEntityData data;
    data.id = PROTOTYPE_ID;
    data.category = "DismissablePopup";
    data.visibility = VuUIEntityData::Visibility::FrontOfLayer;
    data.prefabPath = "UI/Dialogs/ui_bot_creator_popup";
    data.layerURI = "ui://Fullscreen/Popups.layer";
    data.contentBlockerURI = "ui://Fullscreen/Popups/Shade.blocker";
    return data;
}

// The text must be a whole number from end to end: "1200" gives 1200 and "-5" gives -5, while
// "12a", " 12", "+5", an empty text or a number too large for int gives 0.
int BotBuilderPopup::ParseRanking(const std::string& text) {
    int value = 0;
    const auto* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && at == end ? value : 0;
}

void BotBuilderPopup::BeginInitialize() {
    VuUIEntityInstance::BeginInitialize();
    if (auto* notice = serverAPIsNotEnabledRoot.Get()) notice->SetActive(settings.serverSecret.empty());
    // The button and backend callbacks can run after the popup is gone, so they hold this
    // reference and check it instead of using a raw this.
    const Engine::Ref<BotBuilderPopup> self(this);
    if (auto* button = createButton.Get()) {
        // Clearing first keeps one listener per button if the popup is initialized again;
        // otherwise one press would act twice.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([self] {
            if (auto* popup = self.Get()) popup->CreateBot();
        });
    }
    if (auto* button = closeButton.Get()) {
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([self] {
            if (auto* popup = self.Get()) popup->Despawn();
        });
    }
    // The field holds a usable number until the answer arrives, and the answer then overwrites
    // whatever it holds.
    ShowRanking(0);
    // The account the game is signed in as.
    if (const auto client = Hexling::Unity::VuPlayFabClient::last(); client && client->isLoggedIn()) client->ApplyPlayFabCredentials();
    PlayFab::PlayFabClientAPI::Call<nlohmann::json>(
        "GetPlayerStatistics", nlohmann::json{{"StatisticNames", {"Ranking", "Ranking2"}}},
        [self](const nlohmann::json& answer) {
            auto* popup = self.Get();
            if (!popup) return;
            // Starting from 0 means missing, non-integer or negative values never show: 10 and 25
            // give 25, and no statistics at all give 0.
            int best = 0;
            const auto statistics = answer.find("Statistics");
            if (statistics != answer.end() && statistics->is_array())
                for (const auto& statistic : *statistics) {
                    const auto value = statistic.find("Value");
                    if (value != statistic.end() && value->is_number_integer()) best = std::max(best, value->get<int>());
                }
            popup->ShowRanking(best);
        },
        [self](const PlayFab::PlayFabError& error) {
            Hexling::Core::VuLogger::LogWarning("PVP", "[BotBuilderPopup] The account's rankings could not be read: " + error.GenerateErrorReport());
            if (auto* popup = self.Get()) popup->ShowRanking(0);
        });
}

void BotBuilderPopup::ShowRanking(int ranking) {
    // Setting the text without notifying keeps this change from looking like input typed by the
    // user.
    if (auto* field = rankingInputField.Get()) field->SetTextWithoutNotify(std::to_string(ranking));
}

// An unbound field counts as ranking 0 or an empty name. The routine belongs to the popup and gets
// its own copies of the name and settings, so later edits do not reach a creation already under
// way.
void BotBuilderPopup::CreateBot() {
    auto* rankingField = rankingInputField.Get();
    auto* nameField = displayNameInputField.Get();
    const int ranking = rankingField ? ParseRanking(rankingField->text()) : 0;
    const std::string displayName = nameField ? nameField->text() : std::string();
    StartCoroutine(PlayFabBotCreator::CreateBotUser(displayName, ranking, settings), "CreateBotUser");
}

void BotBuilderPopup::LateTerminate() { VuUIEntityInstance::LateTerminate(); }

}  // namespace Zeph
