// The card catalogue's loaders: each input is served as each static data file in turn,
// alone (the other files missing), and loaded as the game loads it. Loading never throws,
// and what was loaded answers its lookups without throwing.
// seeds: data/Resources/StaticData/*.json data/Resources/StaticData/Cards/*.json

#include "cards/CharacterManager.h"
#include "tests/fuzz/FuzzSupport.h"

using Zeph::CharacterManager;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const char* const kTables[] = {
        CharacterManager::CARD_CATALOGUE_ASSET_PATH, CharacterManager::PARAGON_ASSET_PATH,
        CharacterManager::CAMPAIGN_PARAGON_ASSET_PATH, CharacterManager::AVATAR_ASSET_PATH,
        CharacterManager::SKILL_ASSET_PATH, CharacterManager::COMBAT_ANIM_IDS_ASSET_PATH,
        CharacterManager::TEAM_ASSET_PATH, CharacterManager::UPGRADE_ASSET_PATH,
        CharacterManager::TEAM_SKILL_ASSET_PATH, CharacterManager::CARD_SETS_ASSET_PATH,
        CharacterManager::RETIREMENT_ASSET_PATH, CharacterManager::BANNED_WORDS_ASSET_PATH,
    };
    const std::string_view text = Fuzz::AsText(data, size);
    for (const char* table : kTables) {
        Fuzz::ServeJson(table, text);
        Fuzz::NeverThrows(table, [] {
            CharacterManager manager;
            manager.LoadAll(CharacterManager::AssetLoaderSource());
            for (const auto& card : manager.DebugGetAllCardData()) {
                (void)manager.GetNextCardData(card);
                (void)manager.GetPreviousCardData(card);
            }
            for (const auto& paragon : manager.GetAllPlayerParagonData()) (void)paragon;
            for (const auto& skill : manager.GetSkillDatas()) (void)skill;
        });
    }
    return 0;
}
