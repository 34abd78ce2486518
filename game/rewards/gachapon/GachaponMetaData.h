#pragma once
// The game's conventions on gachapon pool data: the metadata keys that switch on box art, finite
// boxes and display options (GachaponMetaDataConstants), their readers (GachaponExtensions, each
// answering none or false when the key is absent or of another kind), and the display flags of
// the odds screen.
#include <cstdint>
#include <optional>
#include <string>

#include "rules/gachapon/VuGachaponEntry.h"
#include "rules/gachapon/VuGachaponPool.h"

namespace Zeph {

struct GachaponMetaDataConstants {
    static constexpr const char* POOL_BUNDLE_ID = "SpineBundleID";
    static constexpr const char* POOL_EFFECT_PREFAB = "EffectsPrefab";
    static constexpr const char* POOL_ANIMATION = "Animation";
    static constexpr const char* POOL_REWARD_SCALE = "RewardScale";
    static constexpr const char* POOL_ODDS_VISIBILITY = "OddsVisibility";
    static constexpr const char* POOL_BOX_SPRITE = "BoxSprite";
    static constexpr const char* POOL_FINITE = "IsFinite";
    static constexpr const char* POOL_FRAGMENT_SPRITE = "FragmentSprite";
    static constexpr const char* POOL_FRAGMENT_CARD_THEME = "FragmentRewardTheme";
    static constexpr const char* POOL_NAME = "Name";
    static constexpr const char* ENTRY_PARAGON_OWNED_ALT_WEIGHT = "ParagonOwnedAltWeight";

    // The two variant prefixes are spelled so in the gachapon data.
    static constexpr const char* CONSEQUETIVE_PULL_PREFIX = "ConsequetivePull_";
    static constexpr const char* NON_CONSEQUETIVE_PULL_PREFIX = "NonConsequetivePull_";
    static constexpr const char* BUDGET_VARIANT_PREFIX = "Budget";
};

enum class GachaponOddsVisibility : std::int32_t { None = 0, CardsByRarity = 1, CardsByID = 2, CardsByTeam = 4 };

struct GachaponExtensions {
    using Pool = Pemble::Unity::Gachapon::VuGachaponPool;
    static std::optional<std::string> GetBundleID(const Pool& pool);
    static std::optional<std::string> GetBoxSprite(const Pool& pool);
    static bool IsFinite(const Pool& pool);
    static std::optional<std::string> GetFragmentSpriteID(const Pool& pool);
    static std::optional<std::string> GetFragmentThemeID(const Pool& pool);
    static std::optional<std::string> GetNameLocalizationKey(const Pool& pool);
    // Any metadata value as text (numbers in invariant form); none when absent or not a scalar.
    static std::optional<std::string> GetText(const nlohmann::json& metadata, const char* key);
    static std::optional<double> GetNumber(const nlohmann::json& metadata, const char* key);
};

}  // namespace Zeph
