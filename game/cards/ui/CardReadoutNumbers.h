#pragma once
// CardReadoutNumbers: the number animations of a card widget's health and attack readouts.
// When a value changes, the old value pops, the change floats beside it as a pooled number
// widget, the text switches to the new value and tints from a start to an end colour. Two
// changes of one readout in one frame merge into one "dual" animation that floats both
// changes. These are the number operations of the card animation; they work on any text of
// a card widget. Each returns its duration in seconds. Main thread only.

#include <climits>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/Ref.h"
#include "engine/scene/Math.h"
#include "engine/ui/Text.h"
#include "ui/tween/NumberUI.h"

namespace Zeph {

class CardUI;

class CardReadoutNumbers {
public:
    static constexpr int NUMBER_DATA_ID = 10;       // the readout's number record in its tween data store
    static constexpr int RISING_GROUP = 4;          // tween group of rising values and of the dual animation
    static constexpr int FALLING_GROUP = 5;
    static constexpr const char* STYLE_DEFAULT = "NumberStyleDefault";
    static constexpr const char* STYLE_GROW_BEFORE_MINUS = "NumberStyleGrowBeforeMinus";

    // The animation running on a readout: kept until its duration has passed.
    struct NumberAnimInfo {
        int prevNum1 = 0;           // the value shown before the change
        int prevNum2 = INT_MAX;     // INT_MAX: no second value
        int nextNum = 0;
        int frameStarted = 0;
        int tweakID = 0;
        NumberAnimInfo() = default;
        NumberAnimInfo(int previous, int next, int frame, int group) : prevNum1(previous), nextNum(next), frameStarted(frame), tweakID(group) {}
        NumberAnimInfo(int previous1, int previous2, int next, int frame, int group)
            : prevNum1(previous1), prevNum2(previous2), nextNum(next), frameStarted(frame), tweakID(group) {}
    };

    using Slots = std::vector<Engine::Ref<NumberUI>>;   // slot 0, and slot 1 for the dual animation
    using SlotDone = std::function<void(int slot)>;     // returns that slot's widget to its pool

    struct Change {
        CardUI* card = nullptr;
        Engine::UI::Text* text = nullptr;
        int previous = 0;
        int next = 0;
        Engine::Color startColour, endColour;
        std::string style;
        std::string statName;       // "health" or "attack", for messages only
        Slots* slots = nullptr;
        SlotDone slotDone;
    };

    static float PerformNumberUpOnText(const Change& change);
    static float PerformNumberDownOnText(const Change& change);
    static float PerformNumberUpOnText_Default(const Change& change);
    static float PerformNumberDownOnText_Default(const Change& change);
    static float PerformNumberDownOnText_GrowBeforeMinus(const Change& change);
    static float PerformDualNumberOnText(const Change& change, const NumberAnimInfo& first);

    static void SetCurrentNumberInfo(Engine::SceneObject* readout, const NumberAnimInfo& info);
    static std::optional<NumberAnimInfo> GetCurrentNumberInfo(Engine::SceneObject* readout);

private:
    static float Entry(const Change& change, bool rising);
    static void StartFloat(const Change& change, int slot, int value, NumberUI::Style style, float delay, float duration);
    static void Prepare(const Change& change, int group);
    static void PopSequence(const Change& change, float firstGrowSeconds, bool shake);
    static void Write(Engine::UI::Text* text, int value);
};

}  // namespace Zeph
