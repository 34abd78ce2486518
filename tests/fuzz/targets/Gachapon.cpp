// The gachapon loaders: each input is served as the pool file beside the shipped
// collections, then as the collection file beside the shipped pools, and loaded as the
// game loads them. Loading never throws; every pool the input names is pulled and
// predicted, and every collection it names is read, without throwing.
// seeds: data/Resources/StaticData/GachaponPools.json data/Resources/StaticData/GachaponCollections.json

#include <nlohmann/json.hpp>

#include "core/loader/ILoadableModule.h"
#include "core/math/Randomizers.h"
#include "rules/gachapon/VuGachaponSystem.h"
#include "tests/fuzz/FuzzSupport.h"

using Hexling::Core::HashedString;
using Pemble::Unity::Gachapon::GachaponSystemSettings;
using Pemble::Unity::Gachapon::VuGachaponSystem;

namespace {

// The texts of `member` in the input's list of records.
std::vector<std::string> NamesOf(std::string_view text, const char* member) {
    std::vector<std::string> names;
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_array()) return names;
    for (const auto& entry : json) {
        if (entry.is_object() && entry.contains(member) && entry[member].is_string()) names.push_back(entry[member].get<std::string>());
    }
    return names;
}

std::shared_ptr<VuGachaponSystem> Loaded() {
    auto system = std::make_shared<VuGachaponSystem>();
    system->SetSettings(GachaponSystemSettings{});
    Hexling::Core::LoadModuleContext context;
    Engine::Routine load = system->LoadModule(context);
    while (load.MoveNext()) {
    }
    system->randomizer = std::make_shared<Hexling::Core::Math::VuSystemRandomizer>(7);
    return system;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = Fuzz::AsText(data, size);
    const GachaponSystemSettings paths;

    Fuzz::ServeJson(paths.gachaponPoolsPath, text);
    Fuzz::AlsoServeShipped(paths.gachaponCollectionsPath);
    Fuzz::NeverThrows("loading gachapon pools", [text] {
        const auto system = Loaded();
        for (const auto& id : NamesOf(text, "id")) {
            const auto pool = system->GetGachaponPool(HashedString(id));
            if (!pool) continue;
            (void)system->PredictGachaponOptions(pool, 10.0);
            (void)system->PullGachapon(pool, 10.0);
        }
    });

    Fuzz::ServeJson(paths.gachaponCollectionsPath, text);
    Fuzz::AlsoServeShipped(paths.gachaponPoolsPath);
    Fuzz::NeverThrows("loading gachapon collections", [text] {
        const auto system = Loaded();
        for (const auto& id : NamesOf(text, "collectionID")) (void)system->GetGachaponCollection(HashedString(id));
        // Shipped pools that draw from the collections under test.
        for (const char* id : {"box_basic", "box_premium", "box_quest"}) {
            if (const auto pool = system->GetGachaponPool(HashedString(id))) (void)system->PullGachapon(pool, 10.0);
        }
    });
    return 0;
}
