/*
 * Replaces two parts of the game that tests need to control: the payer of rewards and the source
 * of translated text. RecordingRewardManager keeps each grant for a later check, and
 * FixedLocalizer answers from its table. LocalizerScope puts a localizer into the global slot of
 * VuTextTools and restores the earlier one when it ends.
 */
#pragma once
// Shared pieces of the live-ops tests: a reward manager that records grants, a localizer
// with a fixed table and language; events are recorded with the test support's recorder.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/events/EventParamsInfo.h"
#include "core/events/IEventListener.h"
#include "core/events/VuEvents.h"
#include "core/localization/ILocalizer.h"
#include "core/text/VuTextTools.h"
#include "persistence/economy/VuRewardManager.h"
#include "tests/support/EventRecorder.h"

namespace LiveOpsTesting {

class RecordingRewardManager : public Hexling::Core::VuRewardManager {
public:
    // Grants are kept in the order they arrive and nothing is paid out, so a test can check both
    // their number and their contents.
    void Award(const Hexling::Core::VuReward& reward) override { awarded.push_back(reward); }
    std::vector<Hexling::Core::VuReward> awarded;
};

class FixedLocalizer : public Hexling::Core::Localization::ILocalizer {
public:
    FixedLocalizer(std::string language, std::map<std::string, std::string> table) : m_language(std::move(language)), m_table(std::move(table)) {}
    std::string currentLanguage() const override { return m_language; }
    std::string currentLanguageISO639_1() const override { return m_language; }
    std::string FormatInteger(long long value, std::string_view) const override { return std::to_string(value); }
    // std::to_string writes six decimals, so 1.5 becomes 1.500000 whatever format is asked for.
    std::string FormatFloat(float value, std::string_view) const override { return std::to_string(value); }
    std::string FormatDouble(double value, std::string_view) const override { return std::to_string(value); }
    std::string FormatDecimal(double value, std::string_view) const override { return std::to_string(value); }
    std::string Translate(std::string_view key) const override {
        auto it = m_table.find(std::string(key));
        // A missing key such as shop gives [*shop*], so a test can tell a failed lookup from the
        // bare key.
        return it == m_table.end() ? "[*" + std::string(key) + "*]" : it->second;
    }
    // The overloads drop their replacements, numbers and macros; placeholders in a table text stay
    // as written.
    std::string Translate(std::string_view key, const Replacements&) const override { return Translate(key); }
    std::string Translate(std::string_view key, const Replacements&, const Numbers&) const override { return Translate(key); }
    std::string Translate(std::string_view key, const Replacements&, const Numbers&, const Macros&) const override { return Translate(key); }
    std::string TranslateRaw(std::string_view key) const override { return Translate(key); }
    bool HasKey(std::string_view key) const override { return m_table.count(std::string(key)) != 0; }
    std::vector<std::string> GetAllLocalizationKeys() const override { return {}; }

private:
    std::string m_language;
    std::map<std::string, std::string> m_table;
};

// Installs a localizer for one test and takes it out again.
struct LocalizerScope {
    explicit LocalizerScope(std::shared_ptr<Hexling::Core::Localization::ILocalizer> localizer) {
        // The old localizer must be read before the slot is overwritten. Nested scopes have to end
        // in reverse order, as block scopes do. Null is accepted, for a test that runs without a
        // localizer.
        previous = Hexling::Core::VuTextTools::localizer;
        Hexling::Core::VuTextTools::localizer = std::move(localizer);
    }
    ~LocalizerScope() { Hexling::Core::VuTextTools::localizer = previous; }
    std::shared_ptr<Hexling::Core::Localization::ILocalizer> previous;
};

using TestSupport::EventRecorder;

}  // namespace LiveOpsTesting
