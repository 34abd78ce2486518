// The quest row.
//   Texts and icon      SetTextsAndIcon
//   Quest rows          InitializeAsQuest, the sub-rows
//   Subquest rows       InitializeAsSubQuest and its small, large and completed forms
//   Reward widgets      CreateRewardWidgets, GetUnclaimedRewards
//   Clicks              ClickQuestEntry (unfold or go to), ClickShowQuestHint, DeselectEntry, the fold
//   Remaining time      Update
//   Animations          AnimateCheck, AnimateRewards
#include "campaign/ui/QuestEntry.h"

#include <algorithm>
#include <cmath>

#include "campaign/quests/QuestData.h"
#include "campaign/quests/QuestInstance.h"
#include "cards/CardData.h"
#include "cards/CharacterManager.h"
#include "cards/ParagonData.h"
#include "core/base/VuLogger.h"
#include "core/events/VuEventGate.h"
#include "core/events/VuEvents.h"
#include "core/json/JsonCodec.h"
#include "core/text/TextSplit.h"
#include "engine/frame/Time.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "engine/ui/layout/LayoutUtility.h"
#include "platform/device/Haptics.h"
#include "rewards/RewardManager.h"
#include "rewards/ui/RewardWidget.h"
#include "rewards/ui/UiTools.h"
#include "rules/conditions/VuStatDynamicNumber.h"
#include "rules/time/VuTimeRestrictionGroup.h"
#include "rules/tuning/VuStaticVariables.h"
#include "ui/manager/VuUIManager.h"
#include "ui/widgets/VuUIExtensions.h"

namespace Zeph {

using Hexling::Core::EventParamsInfo;
using Hexling::Core::VuEvents;
using Hexling::Core::VuLogger;
using Hexling::Core::VuReward;
namespace UT = UiTools;

namespace {

constexpr const char* kLog = "Quests";

// May be null when no tuning is loaded, so callers bring their own fallback.
const Pemble::Core::VuStaticVariables* Tuning() { return Pemble::Core::VuStaticVariables::instance().get(); }

// Length in seconds of the fold and of the scroll after it. Missing tuning, a negative value or a
// non-finite one gives 0.3; an infinite duration would keep the fold loop running forever. Zero is
// allowed and makes the fold jump straight to its end.
float SubEntryAnimationTime() {
    const auto* tuning = Tuning();
    const float seconds = tuning ? tuning->GetFloat("questSubEntryAnimationTime") : 0.3f;
    return std::isfinite(seconds) && seconds >= 0.0f ? seconds : 0.3f;
}

// Reads a goal authored as text. The whole string has to be a finite number: "12" gives 12, while
// "12x", "inf" and an empty string give 0. std::stod throws on text it cannot read or that is out
// of range, and the catch turns that into 0 as well.
double Number(const std::string& text) {
    try {
        std::size_t used = 0;
        const double value = std::stod(text, &used);
        return used == text.size() && std::isfinite(value) ? value : 0.0;
    } catch (const std::exception&) {
        return 0.0;
    }
}

void SetScale(Engine::SceneObject* object, float x, float y) {
    if (object) object->transform()->localScale = Engine::Vector3{x, y, 1.0f};
}

// Adds the canvas group on first use, so reward prefabs need not be authored with one to be faded.
Engine::UI::CanvasGroup* GroupOf(Engine::SceneObject* object) {
    if (object == nullptr) return nullptr;
    if (auto* group = object->GetComponent<Engine::UI::CanvasGroup>()) return group;
    return object->AddComponent<Engine::UI::CanvasGroup>();
}

// The bounds check for subquest access: a missing definition, a negative index or one past the end
// gives null, which callers have to test.
const QuestData::SubQuestData* SubquestOf(const QuestInstance& instance, int index) {
    auto data = instance.data();
    if (!data || index < 0 || index >= static_cast<int>(data->subquests.size())) return nullptr;
    return &data->subquests[static_cast<std::size_t>(index)];
}

}  // namespace

void QuestEntry::Awake() {
    VuBaseMonoBehaviour::Awake();
    // The click handlers capture a reference that yields null once the row is destroyed, and not
    // the row itself. Entry and go button share one handler, so both follow the same rules in
    // ClickQuestEntry.
    const Engine::Ref<QuestEntry> self(this);
    if (auto* button = entryButton.Get()) m_subscriptions.push_back(button->onClick.Connect([self] {
        if (auto* row = self.Get()) row->ClickQuestEntry();
    }));
    if (auto* button = goButton.Get()) m_subscriptions.push_back(button->onClick.Connect([self] {
        if (auto* row = self.Get()) row->ClickQuestEntry();
    }));
    if (auto* button = hintButton.Get()) m_subscriptions.push_back(button->onClick.Connect([self] {
        if (auto* row = self.Get()) row->ClickShowQuestHint();
    }));
}

void QuestEntry::OnDestroy() {
    // Dropping the subscriptions first disconnects the buttons before the quest they act on is
    // released.
    m_subscriptions.clear();
    onClicked.RemoveAll();
    m_questInstance.reset();
    VuBaseMonoBehaviour::OnDestroy();
}

// ---- texts and icon ----

void QuestEntry::SetTextsAndIcon(const IQuestData& record, const Replacements& replacements, const Numbers& numbers) {
    UT::SetText(titleLabel, UT::Translate(record.titleLocalizationKeyOf().value_or(std::string()), replacements, numbers));
    UT::SetText(descriptionLabel, UT::Translate(record.descriptionLocalizationKeyOf(), replacements, numbers));
    if (questImage.Get()) {
        // The sprite may arrive after the row is gone, so the callback captures just the image
        // reference and touches nothing else of the row.
        const Engine::Ref<Engine::UI::Image> image = questImage;
        UT::LoadSpriteAsync(record.iconOf().value_or(std::string()), [image](std::shared_ptr<Engine::Sprite> sprite) { UT::SetSprite(image, sprite); });
    }
    // Height zero is the folded state, so a freshly filled row starts closed.
    if (auto* layout = subquestLayoutElement.Get()) layout->SetPreferredHeight(0.0f);
}

void QuestEntry::TintIcon(const Engine::Color& color) {
    if (auto* image = questImage.Get()) image->setColor(color);
}

// ---- quest rows ----

void QuestEntry::InitializeAsQuest(std::shared_ptr<QuestInstance> instance, bool createSubQuests, bool interactable, Popup popup) {
    // Sets up a row for the whole quest. The popup reference doubles as a mode switch: with one
    // the row belongs to a quest screen and keeps its rewards, without one it is a standalone row
    // and loses its reward container. Sub-rows are built only on request, and pass the same popup
    // on.
    m_popup = popup;
    m_isSubQuestEntry = false;
    m_subquestIndex = 0;
    m_questInstance = std::move(instance);
    auto data = m_questInstance ? m_questInstance->data() : nullptr;
    if (!data) {
        VuLogger::LogWarning(kLog, "[QuestEntry] A quest row was given no quest with a definition; it stays as authored");
        return;
    }
    SetTextsAndIcon(*data, {}, {});
    UT::SetActive(completedRoot, false);
    TintIcon(unlockedColor);
    if (allowImageRepivoting) {
        if (auto* rect = questImage.Get() ? dynamic_cast<Engine::RectTransform*>(questImage.Get()->transform()) : nullptr)
            rect->pivot = Engine::Vector2{data->iconPivot.x, data->iconPivot.y};
    }
    UT::SetActive(lockObject, false);
    CreateRewardWidgets(data->rewards);
    // Without a popup the container itself is removed, so it takes no room in the row's layout.
    // The reference and the widget list are cleared with it, which makes later calls to
    // CreateRewardWidgets do nothing.
    if (!m_popup.Get()) {
        if (auto* container = rewardContainer.Get()) Engine::Object::Destroy(container->sceneObject());
        rewardContainer = {};
        m_rewardObjects.clear();
    }
    // A row can be initialised more than once. The flag keeps it to one listener, since a second
    // would handle the same selection twice.
    if (!m_listening) {
        VuEvents::RegisterEventListener(EVENT_ENTRY_SELECTED, *this, [this](const EventParamsInfo& p) { OnEntrySelected(p); });
        m_listening = true;
    }
    UT::SetActive(lockObject, !m_questInstance->isAvailable());
    const int subquests = static_cast<int>(data->subquests.size());
    m_numbers = {{"subQuestsCompleted", m_questInstance->totalSubquestsCompleted()}, {"totalSubQuests", subquests}};
    // Progress over steps means something only with at least two of them. A quest with a single
    // step hides the label and shows its progress in the sub-row.
    if (subquests > 1) {
        UT::SetText(progressLabel, UT::Translate("quests_progress", {}, m_numbers));
        UT::SetActive(progressLabel, true);
    } else {
        UT::SetText(progressLabel, "");
        UT::SetActive(progressLabel, false);
    }
    if (subquests > 1 && interactable) UT::SetText(descriptionLabel, UT::Translate("quests_entry_expand_description", {}, m_numbers));
    UT::SetActive(notificationIcon, m_questInstance->HasNewSubQuestsAvailable() && m_questInstance->isAvailable());

    if (createSubQuests) {
        auto* container = subquestContainer.Get();
        if (subquests > 1 && container && !subEntryPrefab.empty()) {
            for (int i = 0; i < subquests; ++i) {
                auto* object = UT::Instantiate(subEntryPrefab, container->sceneObject(), "QuestEntry");
                auto* row = object ? object->GetComponent<QuestEntry>() : nullptr;
                if (row == nullptr) continue;
                // This has to be set before the row is initialised, because the initialiser reads
                // it to decide whether the go button shows and the row takes presses.
                row->allowGoToEvents = interactable;
                row->InitializeAsSmallSubQuest(m_questInstance, i, m_popup);
                row->showSubquestJoiner(true);
                m_subEntries.emplace_back(row);
            }
        } else if (subquests == 1) {
            // A quest with one step does not unfold, so a click on the main row goes straight to
            // that step's destination and needs the permission too. The step itself is shown in
            // the large form.
            allowGoToEvents = interactable;
            if (container && !subEntryPrefab.empty()) {
                auto* object = UT::Instantiate(subEntryPrefab, container->sceneObject(), "QuestEntry");
                if (auto* row = object ? object->GetComponent<QuestEntry>() : nullptr) {
                    row->allowGoToEvents = interactable;
                    row->InitializeAsLargeSubQuest(m_questInstance, 0, m_popup);
                    row->showSubquestJoiner(true);
                    m_subEntries.emplace_back(row);
                }
            }
        }
    }
    if (auto* layout = subquestLayoutElement.Get()) layout->SetPreferredHeight(0.0f);
}

// ---- subquest rows ----

void QuestEntry::InitializeAsSubQuest(std::shared_ptr<QuestInstance> instance, int index, Popup popup) {
    // Shared base of the small, large and completed forms, which call it first and then adjust the
    // result. It collects the numbers and names for the texts, then sets the lock, the
    // notification, the rewards and finally what can be clicked. The fields are stored before the
    // checks, so a row left as authored still knows its quest and index.
    m_isSubQuestEntry = true;
    m_subquestIndex = index;
    m_questInstance = std::move(instance);
    m_popup = popup;
    const QuestData::SubQuestData* subquest = m_questInstance ? SubquestOf(*m_questInstance, index) : nullptr;
    auto data = m_questInstance ? m_questInstance->data() : nullptr;
    if (subquest == nullptr || !data) {
        VuLogger::LogWarning(kLog, "[QuestEntry] A subquest row was given no subquest " + std::to_string(index) + "; it stays as authored");
        return;
    }
    const int subquests = static_cast<int>(data->subquests.size());
    m_numbers = {{"subQuestsCompleted", m_questInstance->totalSubquestsCompleted()}, {"totalSubQuests", subquests}, {"subQuestIndex", index}};
    Replacements replacements;
    const bool complete = m_questInstance->IsSubquestCompleted(index);
    double totalProgress = 0, totalGoal = 0;
    auto catalogue = CharacterManager::Get();
    // An instance that is not initialised is not asked for its listeners; it takes the branch
    // below, which works from the authored goal alone.
    if (const auto* listeners = m_questInstance->isInitialized() ? m_questInstance->GetActionListenersForSubquest(index) : nullptr) {
        for (std::size_t k = 0; k < subquest->actionListenerInits.size(); ++k) {
            const auto& init = subquest->actionListenerInits[k];
            // There may be fewer listeners than authored conditions. A condition without one shows
            // its authored goal and zero progress.
            const auto* listener = k < listeners->size() ? (*listeners)[k].get() : nullptr;
            double goal = listener ? listener->goalValue() : Number(init.goalTarget);
            double progress = listener ? listener->progressedValue() : 0.0;
            if (init.actionType == 1) {
                std::string stat, session;
                Pemble::Core::VuStatDynamicNumber::Parse(init.actionTarget, stat, session);
                // The stat can be a comma-separated list. Each piece is checked for a team or
                // paragon whose translated name the texts may then use. When several pieces name a
                // team, the last one found wins.
                for (const std::string& piece : Hexling::Core::SplitText(stat, ",")) {
                    const std::size_t underscore = piece.find('_');
                    // The name is everything after the first underscore: "WinsWithTeam_Strays"
                    // gives "Strays". A piece with an earlier underscore yields a longer string,
                    // which then has to match as a whole.
                    const std::string after = underscore == std::string::npos ? std::string() : piece.substr(underscore + 1);
                    if (piece.find("WithTeam_") != std::string::npos && catalogue) {
                        if (const auto team = Hexling::Core::Json::EnumFromName<CardTeam>(after)) {
                            if (const TeamData* record = catalogue->GetTeamData(*team)) replacements["team"] = UT::Translate(record->team_loc);
                        }
                    }
                    if (piece.find("WithParagon_") != std::string::npos && catalogue) {
                        if (auto paragon = catalogue->GetParagonData(after)) replacements["paragon"] = UT::Translate(paragon->nameLocalizationKey);
                    }
                }
            }
            // A completed step reads as full whatever its listener reports: with a goal of 10 and
            // a progress of 3 it shows 10 of 10.
            if (complete) progress = goal;
            // The unnumbered pair is overwritten on each pass and ends up with the last condition;
            // the numbered pairs keep them apart. Two conditions at 4 of 10 and 2 of 5 give
            // progress0 = 4, goal0 = 10, progress1 = 2 and goal1 = 5, then progress = 2 and goal =
            // 5, with totals of 6 and 15.
            m_numbers["progress"] = progress;
            m_numbers["goal"] = goal;
            m_numbers["progress" + std::to_string(k)] = progress;
            m_numbers["goal" + std::to_string(k)] = goal;
            totalProgress += progress;
            totalGoal += goal;
        }
    } else {
        // With no listeners to ask, the first authored goal serves as both goal and progress: a
        // target of "5" shows 5 of 5. Without conditions both are 0.
        const double goal = subquest->actionListenerInits.empty() ? 0.0 : Number(subquest->actionListenerInits.front().goalTarget);
        m_numbers["goal"] = goal;
        m_numbers["progress"] = goal;
        totalGoal = goal;
        totalProgress = goal;
    }
    m_numbers["totalProgress"] = totalProgress;
    m_numbers["totalGoal"] = totalGoal;
    // The texts come after the loop because they may use any of the numbers and names gathered
    // there, including the totals.
    SetTextsAndIcon(*subquest, replacements, m_numbers);
    UT::SetActive(progressLabel, false);
    UT::SetActive(completedRoot, complete);
    const bool requirementsMet = m_questInstance->AreSubquestRequirementsMet(index);
    UT::SetText(subquestNumberLabel, complete || requirementsMet ? UT::Translate("subquest_entry_number", {}, m_numbers) : std::string());
    TintIcon(requirementsMet ? unlockedColor : lockedColor);
    UT::SetActive(lockObject, !requirementsMet);
    if (requirementsMet) {
        UT::SetActive(lightBG, index % 2 == 0);
        UT::SetActive(darkBG, index % 2 != 0);
    }
    if (!complete && requirementsMet) {
        const auto& seen = m_questInstance->seenSubquests;
        // The seen list can be shorter than the list of subquests. An index past its end counts as
        // not seen, so with two entries the step at index 3 is still new.
        const bool wasSeen = index < static_cast<int>(seen.size()) && seen[static_cast<std::size_t>(index)];
        UT::SetActive(notificationIcon, !wasSeen && m_questInstance->isAvailable());
    }
    // On a quest screen a completed step shows no rewards. Without a popup they are created even
    // then, because CheckAnimation reveals them.
    if (!complete || !m_popup.Get()) {
        std::vector<VuReward> rewards = subquest->rewards;
        // With a single step, finishing it also finishes the quest, so the quest's own rewards
        // join the step's: two for the step and one for the quest make a list of three.
        if (subquests == 1) rewards.insert(rewards.end(), data->rewards.begin(), data->rewards.end());
        CreateRewardWidgets(rewards);
        if (!m_popup.Get()) {
            for (const auto& reward : m_rewardObjects) {
                auto* object = reward.Get();
                // The rewards start invisible and half as large again, which is the state
                // CheckAnimation picks up from. Without that animation they stay invisible.
                if (auto* group = GroupOf(object)) group->alpha = 0.0f;
                SetScale(object, 1.5f, 1.5f);
            }
        }
    }
    // The row and its go button take presses only where they lead somewhere: a step not open yet
    // shows its hint, an open one with a go-to event sends the player there; a done step, or one
    // without a destination, takes none.
    const bool goes = allowGoToEvents && requirementsMet && !complete && subquest->goToEvent.rfind(NAVIGATION_PREFIX, 0) == 0;
    UT::SetActive(goButton, goes);
    if (auto* row = entryButton.Get()) row->SetInteractable(goes || (allowGoToEvents && !requirementsMet));
}

void QuestEntry::InitializeAsSmallSubQuest(std::shared_ptr<QuestInstance> instance, int index, Popup popup) {
    InitializeAsSubQuest(std::move(instance), index, popup);
    // The argument has been moved into the member by now, so the checks from here on use the
    // member.
    if (!m_questInstance) return;
    const bool complete = m_questInstance->IsSubquestCompleted(index);
    const auto& seen = m_questInstance->seenSubquests;
    const bool wasSeen = index < static_cast<int>(seen.size()) && seen[static_cast<std::size_t>(index)];
    // A step that is neither completed nor seen hides its number label, overriding the text set by
    // the shared initialiser.
    if (!complete && !wasSeen) UT::SetActive(subquestNumberLabel, false);
    const QuestData::SubQuestData* subquest = SubquestOf(*m_questInstance, index);
    UT::SetActive(goButton, allowGoToEvents && !complete && m_questInstance->AreSubquestRequirementsMet(index) && subquest &&
                                subquest->goToEvent.rfind(NAVIGATION_PREFIX, 0) == 0);
}

void QuestEntry::InitializeAsLargeSubQuest(std::shared_ptr<QuestInstance> instance, int index, Popup popup) {
    InitializeAsSubQuest(std::move(instance), index, popup);
    auto data = m_questInstance ? m_questInstance->data() : nullptr;
    if (!data || index < 0 || index >= static_cast<int>(data->subquests.size())) return;
    if (data->subquests.size() > 1) {
        // The description is read back from the label, where the shared initialiser has just put
        // it with its numbers and names filled in, and is then wrapped in a second text. The
        // shared call therefore has to come first. A quest with one step keeps the plain
        // description.
        const std::string shown = descriptionLabel.Get() ? descriptionLabel.Get()->text() : std::string();
        UT::SetText(descriptionLabel, UT::Translate("active_subquest_description", {{"subQuestDescription", shown}}, {{"subQuestIndex", index}}));
    }
    UT::SetActive(goButton, !m_questInstance->IsSubquestCompleted(index));
}

void QuestEntry::InitializeAsCompletedSubQuest(std::shared_ptr<QuestInstance> instance, int index, const std::string& titleLocalizationOverride) {
    // Passing no popup makes the shared initialiser create the rewards of a completed step and
    // hide them until CheckAnimation runs.
    InitializeAsLargeSubQuest(std::move(instance), index, {});
    UT::SetActive(goButton, false);
    // The override is displayed as it is passed in, without going through Translate, so it has to
    // be finished text.
    if (!titleLocalizationOverride.empty()) UT::SetText(titleLabel, titleLocalizationOverride);
}

void QuestEntry::showSubquestJoiner(bool shown) { UT::SetActive(subquestJoiner, shown); }

// ---- reward widgets ----

void QuestEntry::ClearRewardWidgets() {
    for (const auto& reward : m_rewardObjects)
        if (auto* object = reward.Get()) Engine::Object::Destroy(object);
    m_rewardObjects.clear();
}

void QuestEntry::CreateRewardWidgets(const std::vector<VuReward>& rewards) {
    // Old widgets go before anything else is decided, so a row without a container or prefab ends
    // up with none and a repeated call does not pile them up.
    ClearRewardWidgets();
    auto* container = rewardContainer.Get();
    if (container == nullptr || rewardPrefab.empty()) return;
    const auto* tuning = Tuning();
    const bool aggregate = tuning && tuning->GetBool("aggregateNonCurrencyQuestRewards");
    int aggregated = 0;
    // Adds one widget and remembers it for the animations. An object without a RewardWidget is not
    // recorded, so the animations skip it.
    auto place = [&](const VuReward& reward, bool first) {
        auto* object = UT::Instantiate(rewardPrefab, container->sceneObject(), "QuestEntry");
        auto* widget = object ? object->GetComponent<RewardWidget>() : nullptr;
        if (widget == nullptr) return;
        // Each new widget goes in front of the earlier ones, so the rewards stand in the reverse
        // of the sorted order, with the highest priority last. Sorted A, B, C ends up as C, B, A.
        if (first) object->SetSiblingIndex(0);
        widget->Initialize(reward);
        m_rewardObjects.emplace_back(object);
    };
    for (const VuReward& reward : RewardManager::SortRewardsByHighestPriority(rewards)) {
        if (!RewardWidget::CanDisplayReward(reward)) continue;
        if (aggregate && reward.Category != "Currency") {
            const double quantity = reward.Quantity();
            // Fractions are cut off for each reward before adding, so 1.5 and 1.5 count as 2. A
            // non-finite quantity adds nothing, because converting it to int would be undefined.
            aggregated += std::isfinite(quantity) ? static_cast<int>(quantity) : 0;
            continue;
        }
        place(reward, true);
    }
    // The combined rewards become one box carrying their total: 100 of a currency with items of 2
    // and 3 gives a currency widget and a box of 5. The box keeps its place at the end, and a
    // total below 1 makes none.
    if (aggregated >= 1) {
        VuReward box;
        box.Category = "GachaponPull";
        box.Item = tuning ? tuning->GetString("aggregatedQuestRewardGachaponBox").value_or(std::string()) : std::string();
        box.Value = std::to_string(aggregated);
        place(box, false);
    }
}

std::vector<VuReward> QuestEntry::GetUnclaimedRewards(const QuestInstance& instance) {
    std::vector<VuReward> rewards;
    auto data = instance.data();
    if (!data) return rewards;
    // The quest's own rewards are always included, with no check of whether the quest is finished.
    // With one quest reward and three steps of two each, the first one completed, the result holds
    // 1 + 4 = 5 rewards. Duplicates are kept as separate entries.
    rewards = data->rewards;
    for (std::size_t i = 0; i < data->subquests.size(); ++i) {
        if (instance.IsSubquestCompleted(static_cast<int>(i))) continue;
        const auto& more = data->subquests[i].rewards;
        rewards.insert(rewards.end(), more.begin(), more.end());
    }
    return rewards;
}

// ---- clicks ----

void QuestEntry::ClickQuestEntry() {
    auto data = m_questInstance ? m_questInstance->data() : nullptr;
    if (!data) return;
    // A quest row with several steps unfolds or folds. Subquest rows and quests with a single step
    // fall through to the go-to part below.
    if (!m_isSubQuestEntry && data->subquests.size() > 1) {
        // The other rows hear this and fold themselves, so opening one closes the one open before.
        // This row receives it too but ignores it, since it is named as the sender, and handles
        // its own toggle below.
        VuEvents::DispatchEventWithNamedParameters(EVENT_ENTRY_SELECTED, std::string(PARAM_ENTRY), Engine::Ref<QuestEntry>(this));
        auto* container = subquestContainer.Get();
        auto* layout = subquestLayoutElement.Get();
        if (container == nullptr || layout == nullptr) return;
        if (m_isSelected) {
            DeselectEntry();
            return;
        }
        auto* rect = dynamic_cast<Engine::RectTransform*>(container);
        // The rebuild brings the sub-rows' layout up to date before it is measured; otherwise the
        // target height could come from an older layout.
        if (rect) Engine::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
        const float target = rect ? Engine::UI::LayoutUtility::GetPreferredHeight(*rect) : 0.0f;
        // The fold starts at the current height and not at zero, so reopening a row that is still
        // closing continues from where it is.
        StartFold(layout->preferredHeight(), target, true);
        m_isSelected = true;
        UT::SetActive(selectedImage, true);
        Haptics::SelectionChanged();
        onClicked.Dispatch();
        UT::SetActive(selectedHeader, true);
        UT::SetActive(unselectedHeader, false);
        UT::SetText(descriptionLabel, UT::Translate("quests_entry_description_collapse"));
        return;
    }
    if (!allowGoToEvents) return;
    const int index = m_isSubQuestEntry ? m_subquestIndex : 0;
    const QuestData::SubQuestData* subquest = SubquestOf(*m_questInstance, index);
    if (subquest == nullptr) return;
    // A locked step explains itself with its hint instead of going anywhere.
    if (!m_questInstance->AreSubquestRequirementsMet(index)) {
        ClickShowQuestHint();
        return;
    }
    if (m_questInstance->IsSubquestCompleted(index) || subquest->goToEvent.empty()) return;
    // The name is the part before the question mark, or the whole text if there is none. The
    // prefix check is made on that part, while the full text with its parameters is what gets
    // dispatched.
    const std::string name = subquest->goToEvent.substr(0, subquest->goToEvent.find('?'));
    if (name.rfind(NAVIGATION_PREFIX, 0) != 0) {
        VuLogger::LogWarning(kLog, "[QuestEntry] The go-to event \"" + name + "\" of \"" + data->id + "\" is no navigation request; it is dropped");
        return;
    }
    // Listeners learn which quest and step is being followed before the navigation itself is
    // dispatched.
    VuEvents::DispatchEventWithNamedParameters(EVENT_GO_TO_INVOKED, std::string(PARAM_QUEST_INSTANCE), m_questInstance, std::string(PARAM_SUB_QUEST_INDEX),
                                               index);
    Hexling::Core::VuEventGate::DispatchFromData(subquest->goToEvent, "QuestEntry");
}

void QuestEntry::ClickShowQuestHint() {
    if (!m_questInstance) return;
    const QuestData::SubQuestData* subquest = SubquestOf(*m_questInstance, m_isSubQuestEntry ? m_subquestIndex : 0);
    // A step without a hint key opens no popup, so a click on it has no visible effect.
    if (subquest == nullptr || subquest->hintLocalizationKey.empty()) return;
    auto ui = Pemble::Unity::UI::VuUIManager::Get();
    if (!ui) return;
    EventParamsInfo arguments;
    arguments.Set("descriptionLocalizationKey", subquest->hintLocalizationKey);
    ui->Spawn(HINT_POPUP, arguments);
}

void QuestEntry::OnEntrySelected(const EventParamsInfo& parameters) {
    // Only an open row has anything to do here. An event without a sender gives an empty
    // reference, which differs from this row and therefore folds it.
    if (!m_isSelected) return;
    const auto other = parameters.GetParameter<Engine::Ref<QuestEntry>>(PARAM_ENTRY, Engine::Ref<QuestEntry>());
    if (other.Get() != this) DeselectEntry();
}

void QuestEntry::DeselectEntry() {
    // Folds from the current height down to zero without scrolling. The selected state changes at
    // once and does not wait for the animation, so a click during the fold opens the row again.
    if (auto* layout = subquestLayoutElement.Get()) StartFold(layout->preferredHeight(), 0.0f, false);
    m_isSelected = false;
    UT::SetActive(selectedImage, false);
    UT::SetText(descriptionLabel, UT::Translate("quests_entry_expand_description"));
    UT::SetActive(selectedHeader, false);
    UT::SetActive(unselectedHeader, true);
}

void QuestEntry::StartFold(float from, float to, bool scrollToTop) {
    // Two folds at once would both write the height each frame, so the running one is stopped
    // first.
    if (m_fold.isRunning()) StopCoroutine(m_fold);
    m_fold = StartCoroutine(Fold(from, to, SubEntryAnimationTime(), scrollToTop), "QuestEntry.Fold");
}

Engine::Routine QuestEntry::Fold(float from, float to, float duration, bool scrollToTop) {
    auto* layout = subquestLayoutElement.Get();
    if (layout == nullptr) co_return;
    float elapsed = 0.0f;
    // Moves the height in a straight line over the duration: from 0 to 400 in 0.3 seconds it
    // stands at 200 after 0.15. The clamp keeps a long last frame from overshooting.
    while (elapsed < duration) {
        elapsed += Engine::Time::deltaTime();
        const float t = duration > 0.0f ? std::clamp(elapsed / duration, 0.0f, 1.0f) : 1.0f;
        // The element is looked up again on each pass because it can be destroyed while the
        // routine waits for the next frame.
        if (auto* element = subquestLayoutElement.Get()) element->SetPreferredHeight(from + (to - from) * t);
        auto frame = Engine::WaitForNextFrame{};
        co_yield frame;
    }
    // Sets the exact end height, also when the duration is zero and the loop did not run.
    if (auto* element = subquestLayoutElement.Get()) element->SetPreferredHeight(to);
    if (!scrollToTop) co_return;
    auto* scroll = GetComponentInParent<Engine::UI::ScrollRect>();
    auto* content = scroll ? scroll->content.Get() : nullptr;
    // A scroll rect without a viewport of its own uses its own rectangle as the visible area.
    auto* view = scroll ? (scroll->viewport.Get() ? scroll->viewport.Get() : dynamic_cast<Engine::RectTransform*>(scroll->transform())) : nullptr;
    if (content == nullptr || view == nullptr) co_return;
    // Unfolding has changed the height of the content, so the layout is rebuilt before the
    // distance to this row is measured.
    Engine::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(*content);
    const float target = Pemble::Unity::UI::VuUIExtensions::GetContentVerticalDisplacement(view, content, 0.0f, 0.0f, sceneObject()->GetSiblingIndex());
    // The scroll starts after the fold is complete and takes the same duration again. Only y
    // moves; x keeps its starting value.
    const Engine::Vector2 start = content->anchoredPosition;
    const bool upward = target < start.y;
    float moved = 0.0f;
    while (moved < duration) {
        moved += Engine::Time::deltaTime();
        const float t = duration > 0.0f ? std::clamp(moved / duration, 0.0f, 1.0f) : 1.0f;
        if (upward && scroll->verticalNormalizedPosition() < -0.05f) co_return;
        content->anchoredPosition = Engine::Vector2{start.x, start.y + (target - start.y) * t};
        auto frame = Engine::WaitForNextFrame{};
        co_yield frame;
    }
}

// ---- remaining time ----

void QuestEntry::Update() { UpdateRemainingTime(); }

void QuestEntry::UpdateRemainingTime() {
    // Runs every frame through Update, so rows with no time to show leave first. Subquest rows
    // show none of their own.
    if (m_isSubQuestEntry || !m_questInstance || !timeRemainingLabel.Get()) return;
    Hexling::Core::TimeSpan remaining;
    // A time restriction group brings its own clock, and the expiration is compared with that.
    // Otherwise a set expirationTime is compared with DateTime::Now; a default value means the
    // quest has no end, and the label is left alone.
    if (auto* group = m_questInstance->timeRestrictionGroup()) {
        remaining = m_questInstance->lastKnownExpiration - group->currentTime();
    } else if (!(expirationTime == Hexling::Core::DateTime())) {
        remaining = expirationTime - Hexling::Core::DateTime::Now();
    } else {
        return;
    }
    // Past the end the label stays at zero instead of counting into negative time.
    if (remaining.TotalSeconds() < 0) remaining = Hexling::Core::TimeSpan();
    updateNumbers = {{"totalDays", remaining.TotalDays()}, {"totalHours", remaining.TotalHours()},   {"totalMinutes", remaining.TotalMinutes()},
                     {"totalSeconds", remaining.TotalSeconds()}, {"days", remaining.Days()},     {"hours", remaining.Hours()},
                     {"minutes", remaining.Minutes()},        {"seconds", remaining.Seconds()}};
    // One full day is enough for the days text: 1 day and 2 hours uses it, 23 hours uses the hours
    // text. Both get the same set of numbers, with totals alongside the single parts.
    UT::SetText(timeRemainingLabel, UT::Translate(remaining.Days() > 0 ? "expiration_label_days" : "expiration_label_hours", {}, updateNumbers));
}

// ---- animations ----

void QuestEntry::AnimateCheck() { StartCoroutine(CheckAnimation(), "QuestEntry.CheckAnimation"); }

Engine::Routine QuestEntry::CheckAnimation() {
    // Shrinks an object to normal size within about 0.1 seconds. The scale drops by 0.1 per frame
    // and not per second, so where it gets to depends on the frame rate: with frames of 40 ms
    // three steps lead from 1.5 to 1.2. The closing line then sets exactly 1.
    auto shrink = [](Engine::SceneObject* object) -> Engine::Routine {
        float elapsed = 0.0f;
        float scale = 1.5f;
        while (elapsed < 0.1f) {
            scale -= 0.1f;
            SetScale(object, scale, scale);
            elapsed += Engine::Time::deltaTime();
            auto end = Engine::WaitForEndOfFrame{};
            co_yield end;
        }
        SetScale(object, 1.0f, 1.0f);
    };
    const bool hadRewards = !m_rewardObjects.empty();
    if (hadRewards) {
        auto first = Engine::WaitForSeconds(0.1f);
        co_yield first;
        // Goes through the list backwards. As the widgets were inserted at the front, this follows
        // their order in the row from first to last, except that a combined box, added last, is
        // revealed first.
        for (auto it = m_rewardObjects.rbegin(); it != m_rewardObjects.rend(); ++it) {
            auto* object = it->Get();
            if (object == nullptr) continue;
            SetScale(object, 1.5f, 1.5f);
            if (auto* group = GroupOf(object)) group->alpha = 1.0f;
            // Yielding the inner routine waits for it to end, so the rewards appear one after
            // another.
            Engine::YieldInstruction step(shrink(object));
            co_yield step;
        }
    }
    auto* check = checkMark.Get();
    if (check == nullptr) co_return;
    // The mark follows the last reward after 0.4 seconds, or comes after 0.5 when there are no
    // rewards to wait for.
    auto pause = Engine::WaitForSeconds(hadRewards ? 0.4f : 0.5f);
    co_yield pause;
    // The mark may have been destroyed during the pause, so it is resolved again before use.
    if ((check = checkMark.Get()) == nullptr) co_return;
    check->SetActive(true);
    SetScale(check, 1.5f, 1.5f);
    Engine::YieldInstruction step(shrink(check));
    co_yield step;
}

void QuestEntry::AnimateRewards(std::vector<Engine::Ref<Engine::SceneObject>> objects) {
    // The list is moved into the routine, which keeps its own copy of the references while it runs
    // over many frames.
    StartCoroutine(RewardsAnimation(std::move(objects)), "QuestEntry.AnimateRewards");
}

Engine::Routine QuestEntry::RewardsAnimation(std::vector<Engine::Ref<Engine::SceneObject>> objects) {
    if (objects.empty()) co_return;
    // The counterpart of the shrink in CheckAnimation: the scale rises from 0 by 0.1 per frame for
    // about 0.1 seconds and is then set to 1. With frames of 40 ms it reaches 0.3 before that last
    // jump.
    auto grow = [](Engine::SceneObject* object) -> Engine::Routine {
        float elapsed = 0.0f;
        float scale = 0.0f;
        while (elapsed < 0.1f) {
            scale += 0.1f;
            SetScale(object, scale, scale);
            elapsed += Engine::Time::deltaTime();
            auto frame = Engine::WaitForNextFrame{};
            co_yield frame;
        }
        SetScale(object, 1.0f, 1.0f);
    };
    // The whole sequence begins after two seconds; each object then has a further 0.1 seconds of
    // pause before it grows.
    auto wait = Engine::WaitForSeconds(2.0f);
    co_yield wait;
    for (const auto& ref : objects) {
        auto pause = Engine::WaitForSeconds(0.1f);
        co_yield pause;
        auto* object = ref.Get();
        // An object destroyed while waiting is skipped, and the rest still appear.
        if (object == nullptr) continue;
        object->SetActive(true);
        Engine::YieldInstruction step(grow(object));
        co_yield step;
    }
    // The check mark grows in after the last object. A row without one ends here.
    auto* check = checkMark.Get();
    if (check == nullptr) co_return;
    auto end = Engine::WaitForEndOfFrame{};
    co_yield end;
    if ((check = checkMark.Get()) == nullptr) co_return;
    check->SetActive(true);
    Engine::YieldInstruction step(grow(check));
    co_yield step;
}

}  // namespace Zeph
