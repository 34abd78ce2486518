// The PvP-facing part of the profile: the public records of the defending and the strongest
// deck, their uploads as public backend user data, and the player's display name.
#include <algorithm>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "backend/client/VuPlayFabClient.h"
#include "cards/CardData.h"
#include "cards/CardInstance.h"
#include "cards/CharacterManager.h"
#include "cards/ParagonData.h"
#include "cards/ParagonInstance.h"
#include "core/base/VuLogger.h"
#include "core/events/EventParamsInfo.h"
#include "core/events/VuEvents.h"
#include "core/json/IJsonSerializer.h"
#include "core/text/VuTextTools.h"
#include "core/loader/HexlingLoader.h"
#include "engine/frame/Runtime.h"
#include "engine/platform/Application.h"
#include "persistence/save/VuSaveSystem.h"
#include "profile/PlayerInfo.h"
#include "profile/ProfileSeams.h"
#include "rules/tuning/VuStaticVariables.h"

namespace Zeph {

using Hexling::Core::VuLogger;
using Hexling::Unity::VuPlayFabClient;

namespace {

constexpr const char* kCategory = "Serialization";

// The ranking read when the game has no PvP area: nothing can reach the ranking service.
class NoPvpRanking : public IProfilePvpRanking {
public:
    void PVPUpdateDeckPower(int powerLevel) override {
        VuLogger::LogWarningFormat(kCategory, "[PlayerInfo] No PvP ranking service takes the deck power {0}", powerLevel);
    }
};

int TuningInt(const char* key) {
    const auto tuning = Pemble::Core::VuStaticVariables::instance();
    std::int32_t value = 0;
    return tuning && tuning->TryGetInt(key, value, 0) ? value : 0;
}

// A deck led by the starting paragon, as every new player's is, can never be fought: refusing
// it is expected and said as information; any other refused deck is a warning.
void ReportRefusedDeck(const Server::PVPOpponent& record) {
    static constexpr const char* kRefused = "[PlayerInfo] Did not upload PVP deck because it was invalid or illegal";
    const auto tuning = Pemble::Core::VuStaticVariables::instance();
    if (tuning && record.paragonID == tuning->GetString("startParagon").value_or("")) VuLogger::Log(kCategory, kRefused);
    else VuLogger::LogWarning(kCategory, kRefused);
}

std::shared_ptr<VuPlayFabClient> LoggedInClient() {
    auto client = VuPlayFabClient::last();
    return client && client->isLoggedIn() ? client : nullptr;
}

// Uploads run only in the game itself, logged in, once the module loader is up.
bool UploadsAllowed() {
    return !Engine::Application::isEditor() && LoggedInClient() && Hexling::Unity::HexlingLoader::Get() != nullptr;
}

}  // namespace

IProfilePvpRanking& PlayerInfo::playerRanking() {
    if (auto* ranking = ProfileSeams::pvpRanking().get()) return *ranking;
    if (auto* source = ProfileSeams::pvpRankingSource().get()) return source->GetOrCreate();
    static NoPvpRanking standIn;
    if (!playerRankingRecord) playerRankingRecord = nlohmann::json::object();
    return standIn;
}

// The backend's name when it has one, else the one saved on this device (a backend that has not
// answered yet, or knows none, never makes the player nameless).
std::string PlayerInfo::playerName() const {
    if (const auto client = LoggedInClient(); client && !client->displayName().empty()) return client->displayName();
    return lastKnownPlayerName.value_or("");
}

int PlayerInfo::GetDeckPowerForCurrentDeck() {
    const auto* deck = GetCurrentDeck();
    return deck ? GetDeckPowerForDeck(*deck) : 0;
}

int PlayerInfo::GetDeckPowerForDeck(const DeckInstance& deck) const {
    const auto catalogue = CharacterManager::Get();
    if (!catalogue) return 0;
    const std::string paragonID = deck.paragonID.empty() ? paragonInUse() : deck.paragonID;
    const auto definition = catalogue->GetParagonData(paragonID);
    if (!definition) return catalogue->GetDeckPowerLevel(deck.cards);
    const ParagonInstance paragon(PlayerTeam::HomeTeam, definition, std::max(1, GetParagonLevel(paragonID)),
                                  GetParagonEquippedSkinID(paragonID));
    return catalogue->GetDeckPowerLevel(&paragon, deck.cards);
}

// Each record is led by the paragon of the deck it carries, so the defending and the
// matchmaking decks each go out with their own paragon, level, skin and power.
Server::PVPOpponent PlayerInfo::CreatePVPProfile(const DeckInstance* deckToUse) {
    const DeckInstance* deck = deckToUse ? deckToUse : GetCurrentDeck();
    Server::PVPOpponent record;
    record.paragonID = deck && !deck->paragonID.empty() ? deck->paragonID : paragonInUse();
    record.avatarID = chosenAvatar.AsString();
    record.paragonLevel = GetParagonLevel(record.paragonID);
    record.paragonSkinID = GetParagonEquippedSkinID(record.paragonID);
    if (deck) {
        record.deck = deck->Serialize();
        record.deck.paragonID = record.paragonID;
        record.powerLevel = GetDeckPowerForDeck(*deck);
    }
    return record;
}

bool PlayerInfo::IsDeckLegalForPvp(const DeckInstance& deck, const Server::PVPOpponent& record) const {
    const int count = static_cast<int>(deck.cards.size());
    const int minimum = TuningInt("minimumCardsInDeck");
    const int maximum = std::min(TuningInt("softMaximumCardsInDeck") + static_cast<int>(WalletAmount(CurrencyType::DeckSizeMaximum)),
                                 TuningInt("hardMaximumCardsInDeck"));
    return count >= minimum && count <= maximum && record.CanVerseOpponent();
}

std::string PlayerInfo::DefaultDisplayName(const std::string& playFabID, int attempt) {
    static constexpr std::size_t kLengths[] = {5, 8, 16};
    const std::size_t length = kLengths[static_cast<std::size_t>(std::clamp(attempt, 0, 2))];
    std::string suffix = playFabID.substr(0, std::min(length, playFabID.size()));
    while (suffix.size() < 3) suffix += '0';   // "Cat" and at least three more: always within 3 to 25 characters
    return "Cat" + suffix;
}

Engine::Routine PlayerInfo::GiveDefaultDisplayName() {
    if (m_givingDefaultName) {   // the other upload asked first: wait for its answer
        auto answered = Engine::WaitWhile([this] { return m_givingDefaultName; });
        co_yield answered;
        co_return;
    }
    const auto client = LoggedInClient();
    // Only a player the backend knows no name for.
    if (!client || !client->displayName().empty() || !client->playFabID()) co_return;
    m_givingDefaultName = true;
    // The name saved on this device goes to the backend first, so the player keeps it; a new
    // player's default is chosen here once, then saved and sent like any name.
    const std::string saved = lastKnownPlayerName.value_or("");
    std::vector<std::string> candidates;
    if (!saved.empty()) candidates.push_back(saved);
    for (int attempt = 0; attempt < 3; ++attempt) candidates.push_back(DefaultDisplayName(*client->playFabID(), attempt));
    for (const auto& name : candidates) {
        auto taken = std::make_shared<bool>(false);
        auto setting = client->SetDisplayNameAsync(name, [taken](const std::optional<std::string>&, const VuPlayFabClient::Error& error) {
            *taken = error && static_cast<int>(error->Error) == 1058;
        });
        co_yield std::move(setting);
        if (!client->displayName().empty()) {
            VuLogger::Log(kCategory, name == saved ? "[PlayerInfo] Gave the backend the saved display name " + client->displayName()
                                                   : "[PlayerInfo] Gave the new player the display name " + client->displayName());
            if (lastKnownPlayerName != client->displayName()) {
                lastKnownPlayerName = client->displayName();
                if (const auto saveSystem = Hexling::Core::Serialization::VuSaveSystem::instance()) saveSystem->Save();
            }
            break;
        }
        if (!*taken) break;   // refused for another reason: the warning below says the upload stopped
    }
    m_givingDefaultName = false;
}

Engine::Routine PlayerInfo::UploadPVPDeck() {
    if (!UploadsAllowed()) co_return;
    {
        auto naming = GiveDefaultDisplayName();   // nothing to do when the backend knows the player's name
        co_yield std::move(naming);
    }
    if (const auto client = LoggedInClient(); !client || client->displayName().empty()) {
        VuLogger::LogWarning(kCategory, "[PlayerInfo] Did not upload PVP deck because they do not have a display name");
        co_return;
    }
    DeckInstance* deck = GetDefendingDeck();
    if (!deck) co_return;
    deck->RebuildDeckFromInventory();
    auto record = CreatePVPProfile(deck);
    if (!IsDeckLegalForPvp(*deck, record)) {
        ReportRefusedDeck(record);
        co_return;
    }
    Engine::Routine upload = UploadDeckRecord(PVP_DECK_KEY, std::move(record));
    co_yield std::move(upload);
}

Engine::Routine PlayerInfo::UploadMatchMakingDeck() {
    DeckInstance* chosen = nullptr;
    int bestPower = 0;
    for (auto& [id, deck] : decks) {
        const int power = GetDeckPowerForDeck(deck);
        if (power > bestPower) {
            bestPower = power;
            chosen = &deck;
        }
    }
    if (!UploadsAllowed()) co_return;
    {
        auto naming = GiveDefaultDisplayName();   // nothing to do when the backend knows the player's name
        co_yield std::move(naming);
    }
    if (const auto client = LoggedInClient(); !client || client->displayName().empty()) {
        VuLogger::LogWarning(kCategory, "[PlayerInfo] Did not upload PVP deck because they do not have a display name");
        co_return;
    }
    if (!chosen) co_return;
    chosen->RebuildDeckFromInventory();
    auto record = CreatePVPProfile(chosen);
    if (!IsDeckLegalForPvp(*chosen, record)) {
        ReportRefusedDeck(record);
        co_return;
    }
    Engine::Routine upload = UploadDeckRecord(MATCHMAKING_DECK_KEY, std::move(record));
    co_yield std::move(upload);
}

// Sends the record under its key. While an upload of the key is in flight the record waits
// (replacing any older waiting one) and the running upload sends it next, so the backend
// ends with the newest record. A record equal to the last one taken is not sent.
Engine::Routine PlayerInfo::UploadDeckRecord(std::string key, Server::PVPOpponent record) {
    auto& slot = m_pvpUploads[key];
    if (slot.inFlight) {
        slot.pending = std::move(record);
        co_return;
    }
    slot.inFlight = true;
    std::optional<Server::PVPOpponent> next = std::move(record);
    while (next) {
        const Server::PVPOpponent sending = std::move(*next);
        next.reset();
        const auto& serializer = Hexling::Core::VuTextTools::jsonSerializer;
        const std::string text = serializer ? serializer->Serialize(sending, true) : std::string();
        const auto client = LoggedInClient();
        if (client && !text.empty() && text != slot.lastUploaded) {
            bool succeeded = false;
            Engine::Routine upload = client->UploadUserDataAsync(
                [&succeeded](const auto& result, const auto& error) { succeeded = result.has_value() && !error.has_value(); },
                VuPlayFabClient::StringTable{{key, text}}, VuPlayFabClient::UserDataPermission::Public);
            co_yield std::move(upload);
            if (!succeeded) {
                VuLogger::LogError(kCategory, "[PlayerInfo] Failed to upload player's PVP deck");
            } else {
                slot.lastUploaded = text;
                if (key == MATCHMAKING_DECK_KEY && sending.powerLevel != lastPowerLevel) {
                    playerRanking().PVPUpdateDeckPower(sending.powerLevel);
                    lastPowerLevel = sending.powerLevel;
                }
                VuLogger::Log(kCategory, "[PlayerInfo] Successfully uploaded player's PVP deck");
            }
        }
        if (slot.pending) {
            next = std::move(slot.pending);
            slot.pending.reset();
        }
    }
    slot.inFlight = false;
}

void PlayerInfo::BeginPvpUploads() {
    auto* runtime = Engine::Runtime::Current();
    if (!runtime) return;
    std::erase_if(m_pvpUploadTasks, [](const Engine::RoutineHandle& task) { return !task.isRunning(); });
    m_pvpUploadTasks.push_back(runtime->StartRoutine(UploadPVPDeck(), "PlayerInfo.UploadPVPDeck"));
    m_pvpUploadTasks.push_back(runtime->StartRoutine(UploadMatchMakingDeck(), "PlayerInfo.UploadMatchMakingDeck"));
}

void PlayerInfo::ChangePlayerName(const std::string& newName, std::function<void(ChangeNameResult)> callback) {
    const auto client = LoggedInClient();
    auto* runtime = Engine::Runtime::Current();
    if (!client || !runtime) {
        if (callback) callback(ChangeNameResult::Unknown);
        return;
    }
    auto answer = [newName, callback](const std::optional<std::string>& displayName, const VuPlayFabClient::Error& error) {
        if (!callback) return;
        if (error) {
            callback(static_cast<int>(error->Error) == 1058 ? ChangeNameResult::AlreadyTaken : ChangeNameResult::Unknown);
        } else {
            callback(displayName == newName ? ChangeNameResult::Successful : ChangeNameResult::Unknown);
        }
    };
    m_pvpUploadTasks.push_back(runtime->StartRoutine(client->SetDisplayNameAsync(newName, std::move(answer)), "PlayerInfo.ChangePlayerName"));
}

// The stored name, not the notification's old one, is announced as the previous name.
void PlayerInfo::OnDisplayNameChanged(const std::string&, const std::string& newDisplayName) {
    // A login whose answer carries no name forgets nothing: the saved name stays the player's.
    if (newDisplayName.empty()) return;
    Hexling::Core::VuEvents::DispatchEventWithNamedParameters(EVENT_NAME_CHANGED, std::string("previousName"), lastKnownPlayerName.value_or(""),
                                                              std::string("newName"), newDisplayName);
    lastKnownPlayerName = newDisplayName;
    if (const auto saveSystem = Hexling::Core::Serialization::VuSaveSystem::instance()) saveSystem->Save();
}

// The season's end is kept as a local time: the time left on the server's clock from now on
// the device's, so a device clock that is off does not move the end.
void PlayerInfo::OnGotSeasonEndTime(const Hexling::Core::EventParamsInfo& parameters) {
    using Hexling::Core::DateTime;
    const auto seasonEnd = parameters.GetParameter<DateTime>(0, DateTime());
    const auto serverNow = parameters.GetParameter<DateTime>(1, DateTime());
    try {
        lastKnownPVPSeasonEndDate = DateTime::Now() + (seasonEnd - serverNow);
    } catch (const std::out_of_range&) {
        VuLogger::LogErrorFormat(kCategory, "[PlayerInfo] Ignored a PvP season end that is out of range: {0}", (seasonEnd - serverNow).Ticks());
    }
}

}  // namespace Zeph
