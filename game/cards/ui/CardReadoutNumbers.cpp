// Card readout number animations: the entries (rising, falling), the floating numbers, and
// the four animations (default rising, default falling, grow before minus, dual).

#include "cards/ui/CardReadoutNumbers.h"

#include <any>
#include <cstdlib>

#include "cards/ui/CardKitText.h"
#include "cards/ui/CardUI.h"
#include "core/base/VuLogger.h"
#include "engine/frame/Time.h"
#include "ui/tween/GOTweaker.h"
#include "ui/tween/GOTweakerKinds.h"

namespace Zeph {

namespace {

using MoveStyle = GOTweaker::MoveStyle;
using Tween = GOTweaker::Tween;

// Shows a readout's change as tweens on the text plus a pooled number floating beside it. Both
// public entries go through Entry, which looks up the record stored on the readout: a record from
// the current frame sends the change to the dual animation, otherwise a new record is stored and a
// single animation starts. Each animation writes the old value back and clears a tween group
// before it starts the float and its own tweens. The seconds it returns also decide when the
// record is deleted.
constexpr float kRest = CardUI::TEXT_FIXED_SCALE;

Engine::Vector3 Uniform(float s) { return {s, s, s}; }

Tween Scale(Engine::SceneObject* object, float from, float to, float seconds, MoveStyle style, int group) {
    return std::make_shared<GOTweaker::GOTweakerMoveScale>(object, Uniform(from), Uniform(to), seconds, style, group);
}

Tween Colour(Engine::SceneObject* object, const Engine::Color& from, const Engine::Color& to, int group) {
    return std::make_shared<GOTweaker::GOTweakerLerpColour>(object, 0.4f, from, to, GOTweaker::ColorSetterMode::ColorOnly,
                                                           GOTweaker::SET_COLOR_FLAG_UI_TEXT, group);
}

}  // namespace

void CardReadoutNumbers::SetCurrentNumberInfo(Engine::SceneObject* readout, const NumberAnimInfo& info) {
    if (readout) GOTweaker::SetData(readout, NUMBER_DATA_ID, info);
}

// Returns a copy, so the caller can store a new record while it still uses the old one. The
// pointer form of any_cast gives null instead of throwing when the slot is empty or holds another
// type, and both cases read as no record.
std::optional<CardReadoutNumbers::NumberAnimInfo> CardReadoutNumbers::GetCurrentNumberInfo(Engine::SceneObject* readout) {
    if (!readout) return std::nullopt;
    std::any data;
    GOTweaker::GetData(readout, NUMBER_DATA_ID, data);
    if (const auto* info = std::any_cast<NumberAnimInfo>(&data)) return *info;
    return std::nullopt;
}

void CardReadoutNumbers::Write(Engine::UI::Text* text, int value) {
    if (text) text->setText(CardKitText::N0(value));
}

float CardReadoutNumbers::PerformNumberUpOnText(const Change& change) { return Entry(change, true); }
float CardReadoutNumbers::PerformNumberDownOnText(const Change& change) { return Entry(change, false); }

float CardReadoutNumbers::Entry(const Change& change, bool rising) {
    if (!change.text) return 0.0f;
    auto* readout = change.text->sceneObject();
    // Growing before the minus counts as known for falling values only. An unknown style is
    // logged, and the change still plays the default animation of its direction.
    const bool known = change.style.empty() || change.style == STYLE_DEFAULT || (!rising && change.style == STYLE_GROW_BEFORE_MINUS);
    if (!known) Hexling::Core::VuLogger::LogError("Unknown number anim style " + change.style);
    const int frame = Engine::Time::frameCount();
    float duration = 0.0f;
    // Only changes of the same frame merge. After 10 to 7, a change from 7 to 9 in that frame
    // finds the first record, stops the tweens of its group and plays both as one; a frame later
    // it would play alone.
    if (const auto record = GetCurrentNumberInfo(readout); record && record->frameStarted == frame) {
        GOTweaker::ClearAllTweaksWithID(readout, record->tweakID, true);
        duration = PerformDualNumberOnText(change, *record);
    } else {
        SetCurrentNumberInfo(readout, NumberAnimInfo(change.previous, change.next, frame, rising ? RISING_GROUP : FALLING_GROUP));
        if (rising) duration = PerformNumberUpOnText_Default(change);
        else if (change.style == STYLE_GROW_BEFORE_MINUS) duration = PerformNumberDownOnText_GrowBeforeMinus(change);
        else duration = PerformNumberDownOnText_Default(change);
    }
    GOTweaker::DeleteDataInSeconds(readout, duration, NUMBER_DATA_ID);
    return duration;
}

void CardReadoutNumbers::StartFloat(const Change& change, int slot, int value, NumberUI::Style style, float delay, float duration) {
    // A change of 0 floats nothing, so callers need not check for it.
    if (value == 0 || !change.slots || !change.card) return;
    auto* pool = NumberPool::Get();
    if (!pool) return;
    auto& slots = *change.slots;
    if (slots.size() < 2) slots.resize(2);
    // A number still floating in this slot is handed back before the slot is overwritten;
    // afterwards nothing here would refer to it.
    if (slots[static_cast<std::size_t>(slot)] && change.slotDone) change.slotDone(slot);
    auto* number = pool->Pop();
    if (!number) return;
    slots[static_cast<std::size_t>(slot)] = number;
    auto* from = dynamic_cast<Engine::RectTransform*>(change.text->transform());
    auto* parent = dynamic_cast<Engine::RectTransform*>(change.card->transform());
    // The callback is copied because it runs when the float ends, long after the caller's Change
    // has gone.
    auto done = change.slotDone;
    number->Initialize(value, style, from, parent, delay, duration, [done, slot] {
        if (done) done(slot);
    });
}

// Moving the text to the last sibling draws it above its neighbours while it grows. Only tweens of
// the given group are cleared.
void CardReadoutNumbers::Prepare(const Change& change, int group) {
    auto* readout = change.text->sceneObject();
    Write(change.text, change.previous);
    readout->transform()->SetAsLastSibling();
    GOTweaker::ClearAllTweaksWithID(readout, group, true);
}

void CardReadoutNumbers::PopSequence(const Change& change, float firstGrowSeconds, bool shake) {
    auto* readout = change.text->sceneObject();
    const int group = shake ? FALLING_GROUP : RISING_GROUP;
    // The text is held by Ref and the value by copy, since the write happens in mid-sequence, when
    // the widget may be gone; Write accepts null.
    const Engine::Ref<Engine::UI::Text> text(change.text);
    const int next = change.next;
    std::vector<Tween> together{Scale(readout, 2.0f, 1.6f, 0.4f, MoveStyle::AccAndDec, group),
                                Colour(readout, change.startColour, change.endColour, group)};
    if (shake) {
        const auto rest = readout->transform()->localPosition;
        together.push_back(std::make_shared<GOTweaker::GOTweakerOscillate>(readout, 0.1f, 0.0f, 1.0f, rest, Engine::Vector3{4, 0, 0}, group));
    }
    // The new value appears at the largest scale, between the growing and the tinting. The steps
    // add up to the durations the callers return: 0.5 + 0.4 + 0.4 + 0.2 = 1.5 seconds for a rise,
    // and 1.2 with a first step of 0.2.
    GOTweaker::Sequence(readout, group,
                        {Scale(readout, kRest, 1.6f, firstGrowSeconds, MoveStyle::Deceleration2, group),
                         Scale(readout, 1.6f, 2.0f, 0.4f, MoveStyle::AccAndDec, group),
                         std::make_shared<GOTweaker::GOTweakerPerformActionInSeconds>(readout, 0.0f, group,
                                                                                      [text, next](Engine::SceneObject*) { Write(text.Get(), next); }),
                         std::make_shared<GOTweaker::GOTweakerParallel>(readout, 0, group, std::move(together)),
                         Scale(readout, 2.0f, kRest, 0.2f, MoveStyle::Deceleration2, group)});
}

float CardReadoutNumbers::PerformNumberUpOnText_Default(const Change& change) {
    Prepare(change, RISING_GROUP);
    const int delta = change.next - change.previous;
    // The delta's sign picks the float, because the caller may judge the direction by another
    // value than the one shown. An attack shown as 6 that goes from 3 to 4 arrives here as a rise
    // with a delta of -2.
    if (delta > 0) StartFloat(change, 0, delta, NumberUI::Style::FloatInRight, 0.0f, 0.9f);
    else StartFloat(change, 0, delta, NumberUI::Style::FloatOutLeft, 0.9f, 1.0f);
    PopSequence(change, 0.5f, false);
    change.card->AddOnePushTask(change.text->sceneObject());
    return 1.5f;
}

float CardReadoutNumbers::PerformNumberDownOnText_Default(const Change& change) {
    Prepare(change, FALLING_GROUP);
    const int delta = change.next - change.previous;
    // A fall can carry a positive delta too: health below 1 always takes the falling path, so -2
    // to 0 floats +2.
    if (delta > 0) StartFloat(change, 0, delta, NumberUI::Style::FloatInRight, 0.0f, 0.6f);
    else StartFloat(change, 0, delta, NumberUI::Style::GrowOutLeft, 0.0f, 0.6f);
    // The new value is written at once and only the colour fades; this animation has no pop.
    Write(change.text, change.next);
    GOTweaker::LerpColour(change.text->sceneObject(), 0.4f, change.startColour, change.endColour, GOTweaker::ColorSetterMode::ColorOnly,
                          GOTweaker::SET_COLOR_FLAG_UI_TEXT, FALLING_GROUP);
    change.card->AddOnePushTask(change.text->sceneObject());
    return 1.2f;
}

float CardReadoutNumbers::PerformNumberDownOnText_GrowBeforeMinus(const Change& change) {
    Prepare(change, FALLING_GROUP);
    const int delta = change.next - change.previous;
    if (delta > 0) StartFloat(change, 0, delta, NumberUI::Style::FloatInRight, 0.0f, 0.6f);
    else StartFloat(change, 0, delta, NumberUI::Style::FloatOutLeft, 0.6f, 1.0f);
    PopSequence(change, 0.2f, true);
    change.card->AddOnePushTask(change.text->sceneObject());
    return 1.2f;
}

float CardReadoutNumbers::PerformDualNumberOnText(const Change& change, const NumberAnimInfo& first) {
    auto* readout = change.text->sceneObject();
    Write(change.text, change.previous);
    // The record supplies the first change. For 10 to 7 and then 7 to 9, the second is 2 and the
    // earlier -3, so 2 floats in slot 1 and -3 in slot 0.
    const int second = change.next - first.nextNum;
    const int earlier = first.nextNum - first.prevNum1;
    const int smaller = std::min(second, earlier), larger = std::max(second, earlier);
    // A further change in this frame reads the whole run: the first value before it and the value now.
    SetCurrentNumberInfo(readout, NumberAnimInfo(first.prevNum1, change.previous, change.next, Engine::Time::frameCount(), RISING_GROUP));
    readout->transform()->SetAsLastSibling();
    // Entry has cleared the first animation's group, which may be the falling one; the dual
    // animation runs in the rising group, so that is cleared as well.
    GOTweaker::ClearAllTweaksWithID(readout, RISING_GROUP, true);
    StartFloat(change, 1, larger, NumberUI::Style::FloatInLongRight, 0.0f, 0.9f);
    StartFloat(change, 0, smaller, NumberUI::Style::FloatInRight, 0.0f, 0.9f);
    PopSequence(change, 0.5f, false);
    change.card->AddOnePushTask(readout);
    return 1.5f;
}

}  // namespace Zeph
