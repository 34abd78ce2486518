/*
 * Holds the logic behind two admin tools: one collects player ids to ban, the other lists
 * compensation records read from disk. Pasted text is split into ids, and each id is recorded and
 * given a label. The compensation side runs in two steps from Start: files are parsed into
 * compDatas, then one row is built per record, so loading has to come first.
 */
#include "devtools/operator/ServerAdminScreens.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "core/base/VuLogger.h"
#include "core/json/IJsonSerializer.h"
#include "core/text/VuTextTools.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtil.h"
#include "engine/scene/SceneObject.h"
#include "rewards/ui/UiTools.h"

namespace Zeph::Server {

using Hexling::Core::VuLogger;

// ---- BanUsersScreen ----

std::string BanUsersScreen::banReason() const {
    // A missing input field and an empty one both fall back to the default reason. Text made of
    // spaces counts as a reason.
    const std::string reason = banReasonInput ? banReasonInput->text() : std::string();
    return reason.empty() ? DEFAULT_BAN_REASON : reason;
}

// Tabs, spaces and newlines end an id, and runs of them yield no empty ids. An asterisk is dropped
// without ending the id, so "*A1*B" followed by a tab and "C2" gives "A1B" and "C2".
std::vector<std::string> BanUsersScreen::SplitIntoSeparatePlayFabIDs(const std::string& input) {
    std::vector<std::string> ids;
    std::string current;
    for (const char c : input) {
        if (c == '*') continue;
        if (c == '\t' || c == ' ' || c == '\n') {
            if (!current.empty()) ids.push_back(std::move(current));
            // A moved-from string has an unspecified value, so it is cleared before the next id is
            // gathered.
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) ids.push_back(std::move(current));
    return ids;
}

void BanUsersScreen::AddPlayFabIDs() {
    auto* input = playFabIDsInput.Get();
    if (input == nullptr) return;
    for (const auto& id : SplitIntoSeparatePlayFabIDs(input->text())) AddPlayFabID(id);
    // Empties the field without raising its change event.
    input->SetTextWithoutNotify("");
}

void BanUsersScreen::AddPlayFabID(const std::string& playFabID) {
    if (playFabID.empty()) return;
    auto* object = UiTools::Instantiate(playFabIDLabelPrefab, playFabIDLabelContainer.Get(), "BanUsersScreen");
    auto* label = object ? object->GetComponent<Engine::UI::Text>() : nullptr;
    if (label != nullptr) label->setText(playFabID);
    // The id is recorded even when no label could be made. The label list then gets an empty
    // reference, so both lists grow together. Duplicate ids are kept.
    playFabIDsToBan.push_back(playFabID);
    playFabIDLabels.emplace_back(label);
}

Engine::Routine BanUsersScreen::AsyncSoftBanUsers() { co_return; }

// ---- MassCompEntry ----

void MassCompEntry::Initialize(const MassCompData& massCompData) {
    compData = massCompData;
    titleLabel.setText(compData.title.empty() ? "?" : compData.title);
    affectedCountLabel.setText("Affected Users: " + std::to_string(compData.playFabIDs.size()));
    summaryLabel.setText(compData.summary.empty() ? "?" : compData.summary);
}

void MassCompEntry::StartCompensation() {
    VuLogger::LogWarning("[MassCompEntry] Compensating players is not supported in this build");
}

Engine::Routine MassCompEntry::CompensateUsers() { co_return; }

Engine::Routine MassCompEntry::CompensateUser(const std::string&, const Hexling::Core::LiveOps::VuCompensation&) { co_return; }

// ---- MassCompensator ----

std::filesystem::path MassCompensator::CompensationFolder() { return Engine::Application::dataPath() / ".." / "MassCompensations"; }

void MassCompensator::Start() {
    VuBaseMonoBehaviour::Start();
    LoadCompensationData();
    CreateCompensationEntries();
}

void MassCompensator::LoadCompensationData(const std::filesystem::path& folder) {
    std::error_code error;
    // The error code overload reports a missing folder through the log instead of throwing.
    std::filesystem::directory_iterator it(folder, error);
    if (error) {
        VuLogger::LogError("[MassCompensator] Cannot list the compensation folder " + folder.string() + ": " + error.message());
        return;
    }
    for (; it != std::filesystem::directory_iterator(); it.increment(error)) {
        if (error) break;
        std::string extension = it->path().extension().string();
        // The comparison ignores case, so "gift.MC" is accepted. Taking unsigned char matters
        // because tolower is undefined for negative values.
        std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (extension != ".mc") continue;
        const auto text = Engine::FileUtil::ReadFile(it->path(), kMaximumFileBytes);
        if (!text) {
            VuLogger::LogError("[MassCompensator] Cannot read " + it->path().string());
            // One unreadable or malformed file ends the whole load. Records parsed before it stay
            // in compDatas, and since directory order is unspecified, which ones those are can
            // vary.
            return;
        }
        try {
            compDatas.push_back(Hexling::Core::VuTextTools::jsonSerializer->Deserialize<MassCompData>(*text));
        } catch (const std::exception& e) {
            VuLogger::LogError("[MassCompensator] " + it->path().string() + " is not a compensation record: " + e.what());
            return;
        }
    }
}

void MassCompensator::CreateCompensationEntries() {
    for (const auto& data : compDatas) {
        auto* object = UiTools::Instantiate(massCompPrefab, massCompContainer.Get(), "MassCompensator");
        auto* entry = object ? object->GetComponent<MassCompEntry>() : nullptr;
        // A record whose row could not be made is skipped, so compEntries can be shorter than
        // compDatas and their indexes need not match.
        if (entry == nullptr) continue;
        entry->Initialize(data);
        compEntries.emplace_back(entry);
    }
}

}  // namespace Zeph::Server
