// The tuning table's loader ("StaticData/StaticVariables") reading one file per input:
// it never throws out of loading, and typed reads of every loaded key never throw.
// seeds: data/Resources/StaticData/StaticVariables.json

#include <nlohmann/json.hpp>

#include "persistence/economy/VuReward.h"
#include "rules/tuning/VuStaticVariables.h"
#include "rules/tuning/VuStaticVariablesModule.h"
#include "tests/fuzz/FuzzSupport.h"

using Pemble::Core::VuStaticVariables;
using Pemble::Unity::VuStaticVariablesModule;

namespace {

// The keys the input names, as far as it is a JSON list of {"key": ...} records.
std::vector<std::string> KeysOf(std::string_view text) {
    std::vector<std::string> keys;
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_array()) return keys;
    for (const auto& entry : json) {
        if (entry.is_object() && entry.contains("key") && entry["key"].is_string()) keys.push_back(entry["key"].get<std::string>());
    }
    return keys;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = Fuzz::AsText(data, size);
    Fuzz::ServeJson(VuStaticVariablesModule::STATIC_VARIABLES_PATH, text);
    Fuzz::NeverThrows("loading the tuning table", [text] {
        if (!VuStaticVariablesModule::InitializeStaticVariables()) return;
        const auto table = VuStaticVariables::instance();
        Fuzz::Check(table != nullptr, "a loaded tuning table is missing");
        for (const auto& key : KeysOf(text)) {
            (void)table->GetInt(key);
            (void)table->GetFloat(key);
            (void)table->GetDouble(key);
            (void)table->GetBool(key);
            (void)table->GetString(key);
            (void)table->GetStringList(key);
            (void)table->GetList<double>(key);
            (void)table->GetList<Hexling::Core::VuReward>(key);
        }
    });
    VuStaticVariables::Dump();
    return 0;
}
