#pragma once
// CharacterManager: the catalogue of the game's static card world: card definitions,
// paragons, skills, combat animation entries, card teams and their team skills, upgrade and
// retire tables, card sets, player avatars and banned words. It reads every static data file
// once while the game starts and answers lookups by identifier for every other subsystem; it
// also carries the card formulas (prices, retire values, deck power, the standard order).
//
// A plain module with one instance for the whole run. Tables are read-only after loading,
// except two on-demand fills: card records are converted from their data-set file the first
// time an id is asked for, and paragon definitions are built the first time a paragon id is.
// A file that is missing or does not parse is logged naming the file and leaves its table
// empty; a malformed or repeated record is logged and skipped, the rest of the file still
// loads. Loading always reports success. Results are shared objects callers must not change.
// Main thread only: the on-demand fills are unsynchronised.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <nlohmann/json.hpp>

#include "cards/CardData.h"
#include "cards/PVPOpponent.h"
#include "cards/CardEnums.h"
#include "cards/CombatAnimInfo.h"
#include "cards/ParagonData.h"
#include "cards/SimplifiedCardInfo.h"
#include "cards/SkillData.h"
#include "cards/TeamSkillData.h"
#include "core/base/HashedString.h"
#include "core/loader/VuNonBehaviourSingletonModule.h"
#include "engine/frame/Routine.h"
#include "engine/platform/Application.h"
#include "engine/render/Sprite.h"

namespace Pemble::Unity {
class VuManagedAssetBundle;
}

namespace Zeph {

class CardInstance;
class ParagonInstance;
class ParagonView;

// An RGBA colour with channels from 0 to 1.
struct CardColor {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    static CardColor white() { return {}; }
    // Parses "#RGB", "#RRGGBB" or "#RRGGBBAA" (the '#' optional); none for anything else.
    static std::optional<CardColor> FromHtml(std::string_view code);
    friend bool operator==(const CardColor&, const CardColor&) = default;
};

// A colour threshold of skill intensities (tuning value "skillColourThresholds").
struct SkillColourThreshold {
    int intensity = 0;
    std::string colorCode;  // HTML colour text, "#RRGGBB" or "#RRGGBBAA"
    CardColor color() const { return CardColor::FromHtml(colorCode).value_or(CardColor::white()); }  // white when unreadable
};

class CharacterManager : public Hexling::Core::VuNonBehaviourSingletonModule<CharacterManager> {
public:
    // Module description.
    static constexpr const char* MODULE_NAME = "Character Manager";
    static constexpr const char* MODULE_GUID = "72cbaa9a-904b-4892-ba54-c3d380d52255";
    static constexpr const char* MODULE_DESCRIPTION = "Keeps data associated to cards and paragons";

    static constexpr const char* CARD_CATALOGUE_ASSET_PATH = "StaticData/CardDataCatalogue";
    static constexpr const char* PARAGON_ASSET_PATH = "StaticData/ParagonData";
    static constexpr const char* CAMPAIGN_PARAGON_ASSET_PATH = "StaticData/CampaignParagonData";
    static constexpr const char* AVATAR_ASSET_PATH = "StaticData/PlayerAvatars";
    static constexpr const char* SKILL_ASSET_PATH = "StaticData/SkillData";
    static constexpr const char* COMBAT_ANIM_IDS_ASSET_PATH = "StaticData/CombatAnimIDs";
    static constexpr const char* TEAM_ASSET_PATH = "StaticData/TeamData";
    static constexpr const char* UPGRADE_ASSET_PATH = "StaticData/UpgradeData";
    static constexpr const char* TEAM_SKILL_ASSET_PATH = "StaticData/TeamSkillData";
    static constexpr const char* CARD_SETS_ASSET_PATH = "StaticData/CardSets";
    static constexpr const char* RETIREMENT_ASSET_PATH = "StaticData/RetirementData";
    static constexpr const char* BANNED_WORDS_ASSET_PATH = "StaticData/BannedWords";
    static constexpr const char* TUTORIAL_CONTENT_HQ_KEY = "HQCardsDialogue";
    static const Hexling::Core::HashedString TUTORIAL_CONTENT_HQ;

    // Reads one static data file by path (no extension) as an order-keeping JSON document;
    // none when it is missing or does not parse (the source logs why, naming the file).
    using JsonSource = std::function<std::optional<nlohmann::ordered_json>(const std::string& path)>;
    // A source over a resources folder: "<folder>/<path>.json", at most 16 MiB per file.
    static JsonSource FolderSource(std::string resourcesFolder);

    // The source the module loads from: the asset loader's JSON front door.
    static JsonSource AssetLoaderSource();

    CharacterManager();
    ~CharacterManager() override;

    // Module: loads every table through the asset loader in its first step; always succeeds.
    Engine::Routine LoadModule(Hexling::Core::LoadModuleContext& context) override;
    // Loads every table in order through the source, replacing what was loaded before.
    void LoadAll(const JsonSource& source);
    // Changes with every load (and differs between catalogues): what was made from the
    // catalogue's content under one value belongs to that content.
    std::uint64_t contentGeneration() const { return m_contentGeneration; }

    // ---- Cards --------------------------------------------------------------------------
    CardDataPtr GetCardData(const std::string& id);                   // none for an unknown id
    const std::vector<std::string>& cardIDs() const { return m_cardIDs; }  // catalogue order
    std::vector<CardDataPtr> DebugGetAllCardData();                   // empty in production builds
    CardDataPtr GetNextCardData(const CardDataPtr& definition);       // one fusion level up
    CardDataPtr GetPreviousCardData(const CardDataPtr& definition);   // one fusion level down
    static std::string GetCardBaseID(std::string_view id);            // text before the first '-'
    static bool DoCardsHaveSameBaseData(const CardData& a, const CardData& b);
    static bool DoCardsHaveSameBaseData(std::string_view a, std::string_view b);
    bool IsCardUsableInPVP(const SimplifiedCardInfo& reference);      // logs a warning when not
    static Rarity GetHighestRarityFromList(const std::vector<std::shared_ptr<CardInstance>>& cards);
    const CardSetData* GetCardSetData(const std::string& id) const;

    // ---- Paragons -----------------------------------------------------------------------
    ParagonDataPtr GetParagonData(const std::optional<std::string>& id);  // built on first request
    std::vector<ParagonDataPtr> GetAllPlayerParagonData();            // player file order

    // ---- Skills -------------------------------------------------------------------------
    std::shared_ptr<const SkillData> GetSkillData(Skills id) const;   // logs for a skill without definition
    std::vector<std::shared_ptr<const SkillData>> GetSkillDatas() const;
    const std::map<Skills, std::shared_ptr<const SkillData>>& skillDatas() const { return m_skillDatas; }  // by id, no copy
    SkillTarget GetSkillTarget(Skills id) const;
    SkillDuration GetSkillDuration(Skills id) const;
    CombatPhase GetSkillActivation(Skills id) const;
    static Skills GetBaseSkill(Skills id);
    static std::vector<Skills> GetSkillCounterparts(Skills id);
    static bool IsSkillAll(Skills id);
    CardColor GetSkillColor(const SkillData* skillData, int intensity) const;

    // ---- Teams and team skills ----------------------------------------------------------
    const TeamData* GetTeamData(CardTeam team) const;
    const TeamData* GetTeamData(const std::string& name) const;
    bool IsTeamHidden(const std::string& name) const;
    const std::map<std::string, TeamData>& GetAllTeamData() const { return m_teamData; }
    std::vector<TeamSkill> GetTeamSkill(int reputation, CardTeam team) const;
    TeamSkillSet GetTeamSkillSet(int reputation, CardTeam team) const;  // the same skills, no heap list
    std::vector<TeamSkill> GetTeamSkillsAtLevel(int level, CardTeam team) const;
    int AmountOfTeamSkill(CardTeam team) const;
    const TeamSkillData* GetTeamSkillData(CardTeam team) const;

    // ---- Animations, avatars, words -----------------------------------------------------
    const CombatAnimInfo* GetAnimInfo(CombatAnimID id) const;
    const std::map<CombatAnimID, CombatAnimInfo>& combatAnimInfos() const { return m_combatAnimInfos; }  // by id, no copy
    std::vector<const PlayerAvatar*> GetAllPlayerAvatars() const;     // file order
    std::vector<const PlayerAvatar*> GetAllUsableAvatars() const;     // by the profile's level and cards
    bool IsWordBanned(std::string_view word) const;
    bool ContainsBannedWords(std::string_view text) const;

    // ---- Formulas -----------------------------------------------------------------------
    int GetUpgradeValue(Rarity rarity, int upgradeLevel, int fuseLevel) const;
    int GetCostToUpgrade(const CardInstance* cardToUpgrade, int desiredUpgradeLevel, int desiredFusionLevel);
    int GetDisenchantValue(const CardInstance& cardInstance) const;
    int GetDisenchantValue(Rarity rarity, int upgradeLevel, int fuseLevel) const;
    int GetDeckPowerLevel(const ParagonInstance* paragonInstance, const std::vector<std::shared_ptr<CardInstance>>& cards);
    int GetDeckPowerLevel(const ParagonInstance* paragonInstance, const std::vector<SimplifiedCardInfo>& cards);
    int GetDeckPowerLevel(const std::vector<std::shared_ptr<CardInstance>>& cards) const;
    int GetDeckPowerLevel(const std::vector<SimplifiedCardInfo>& cards) const;
    int GetDeckPowerFromParagon(const ParagonInstance* paragonInstance, const std::vector<SimplifiedCardInfo>& cards);
    std::map<CardTeam, int> CountUniqueCardsForEachTeam(const std::vector<SimplifiedCardInfo>& cards);
    int GetDeckPowerFromTeamSkill(CardTeam team, int minimumLevel, int maximumLevel) const;
    // The standard order: team name, rarity, card name, fusion level, upgrade level; stable.
    std::vector<std::shared_ptr<CardInstance>> PerformStandardSortingToCards(
        const std::vector<std::shared_ptr<CardInstance>>& cards) const;
    int PerformStandardSortingToCards(const CardInstance& lhs, const CardInstance& rhs) const;

    // ---- PvP opponents (the backend through CardModelSeams::pvpOpponents) ----------------
    using GetPVPOpponentsCallback = std::function<void(const std::optional<Hexling::Core::Version>& minimumVersion,
                                                       const std::optional<std::vector<Server::PVPOpponent>>& opponents,
                                                       const Hexling::Core::VuReward& shard)>;
    // Asks "GetPVPs050"; the callback gets the checked opponents when the routine ends (at once when offline).
    Engine::Routine GetPVPOpponentsAsync(GetPVPOpponentsCallback callback, bool forceNew, bool requestedChange);
    void FightPVP(const std::optional<std::vector<Server::PVPOpponent>>& opponents);   // the first one; nothing for none

    // ---- Card and paragon art (CharacterManagerArt.cpp) --------------------------------------
    // Pictures come from asset bundles through the bundle manager (the downloaded copy first,
    // else the one built into the game) and are kept in one cache per kind until their bundle
    // is unloaded. A request answers once: at once for a cached picture or an empty id, else in
    // a later frame; two requests for one picture before it arrives share one load; a load
    // that is not answered within `ART_LOAD_TIMEOUT_SECONDS` (real time) answers none. A card
    // picture that no bundle delivers falls back to the built-in portrait sheet.
    static constexpr const char* CARD_ATLAS_ASSET_PATH = "Art/Atlases/Card_Atlas";
    static constexpr const char* PARAGON_PORTRAIT_ATLAS_PATH = "Art/Atlases/Paragon_Portrait_Atlas";
    static constexpr const char* PLAYER_AVATAR_ATLAS_ASSET_PATH = "Art/Atlases/Player_Avatar_Atlas";
    static constexpr const char* PARAGON_SHARD_ASSET_PATH = "paragons/shards";
    static constexpr const char* CARD_PORTRAITS_BUNDLE = "card_portraits";
    static constexpr const char* CARD_PORTRAITS_ATLAS = "CatPortraits";
    static constexpr const char* BUILT_IN_CARD_PORTRAITS = "Art/Portraits/Cards";
    static constexpr const char* FALLBACK_VARIANT = "potatoe";
    static constexpr const char* PLAYERPREFS_CANCELED_DOWNLOAD_KEY = "downloadHQCardsCanceled";
    static constexpr float ART_LOAD_TIMEOUT_SECONDS = 10.0f;

    struct BundledSprite {
        std::shared_ptr<Engine::Sprite> sprite;                        // none once its bundle was unloaded
        std::shared_ptr<Pemble::Unity::VuManagedAssetBundle> bundle;   // where it came from; none for a built-in picture
    };
    using SpriteCache = std::unordered_map<Hexling::Core::HashedString, BundledSprite>;
    using SpriteCallback = std::function<void(std::shared_ptr<Engine::Sprite>)>;
    using IdList = std::vector<Hexling::Core::HashedString>;

    SpriteCache cardImages, cardPreviewImages, paragonImages, paragonIcons, paragonRankImages, paragonSquareImages,
        paragonSliderImages, paragonShardImages, paragonOfferImages, avatarImages;

    void LoadCardImage(const CardData& cardData, SpriteCallback callback);          // full art
    void LoadCardPreviewImage(const CardData& cardData, SpriteCallback callback);   // the built-in (lower) quality first
    void LoadCardPortraitImage(const CardData& cardData, SpriteCallback callback);  // "CatPortraits" of "card_portraits"
    void LoadParagonImage(const ParagonView& view, SpriteCallback callback);
    void LoadParagonIcon(const ParagonView& view, SpriteCallback callback);
    void LoadParagonRank(const ParagonView& view, SpriteCallback callback);
    void LoadParagonSquare(const ParagonView& view, SpriteCallback callback);
    void LoadParagonSliderImage(const ParagonView& view, SpriteCallback callback);
    void LoadParagonShardImage(const ParagonView& view, SpriteCallback callback);
    void LoadParagonOfferImage(const ParagonView& view, SpriteCallback callback);
    std::shared_ptr<Engine::Sprite> LoadCardBorder(Rarity rarity) const;            // none for none and uncommon
    std::shared_ptr<Engine::Sprite> LoadPlayerAvatar(const std::string& id) const;  // empty id: a random usable one
    std::shared_ptr<Engine::Sprite> LoadParagonPortrait(const std::string& id) const;
    void ReleaseCardImages();                                                       // forgets the card pictures
    // Unloads the bundles behind cached pictures of the chosen kinds, except the deck in use's
    // cards, the given cards and paragon views, and every bundle one of those still draws from.
    void UnloadManagedSprites(bool includeCardImages, bool includeParagonImages, bool includeParagonSliders,
                              bool includeParagonShards, bool includeParagonRanks, bool includeParagonSquares,
                              bool includeAvatars, const IdList* cardsToIgnore = nullptr, const IdList* paragonsToIgnore = nullptr);
    void CheckForBundles();                                                         // the high-quality download offer
    Engine::Routine CheckForBundlesRoutine();
    static std::string cardPackVariant();                                           // "hd", "sd" or "potatoe" for this device
    static std::string CardPackVariantFor(Engine::RuntimePlatform platform, bool astc6x6, int memoryMegabytes);
    // The cached picture load behind every picture kind (public for the loading screens' preloads).
    void GetOrLoadManagedSprite(const std::string& bundleID, const std::string& assetID, const std::string& subAssetID,
                                const std::optional<Hexling::Core::HashedString>& lookupID, SpriteCache* cache,
                                SpriteCallback callback, bool skipSideloaderCache);
    // Where the picture loads open bundles: the bundle manager, unless another opener stands in
    // (tests, tools). The routine calls back once with the bundle, or none.
    using BundleOpener = std::function<Engine::Routine(std::string bundleID, bool allowDownloadedCopy,
                                                       std::function<void(std::shared_ptr<Pemble::Unity::VuManagedAssetBundle>)> done)>;
    BundleOpener bundleOpener;
    int artLoadsStarted() const { return m_artLoadsStarted; }                       // bundle loads begun this run
    int artDecodes() const { return m_artDecodes; }                                 // pictures decoded this run

    // ---- Loaded tables, read-only -------------------------------------------------------
    const std::map<Rarity, UpgradeData>& upgradeDatas() const { return m_upgradeDatas; }
    const std::map<Rarity, RetireData>& retirementData() const { return m_retirementData; }
    const std::vector<SkillColourThreshold>& skillColourThresholds() const { return m_skillColourThresholds; }
    const std::map<CardTeam, TeamSkillData>& teamSkillData() const { return m_teamSkillData; }
    const std::vector<std::string>& playerParagonIDs() const { return m_playerParagonOrder; }
    const std::vector<std::string>& campaignParagonIDs() const { return m_campaignParagonOrder; }

private:
    struct CardCatalogue;
    struct PendingArt;

    Engine::Routine LoadManagedSprite(std::string bundleID, std::string assetID, std::string subAssetID,
                                      std::optional<Hexling::Core::HashedString> lookupID, SpriteCache* cache,
                                      bool skipSideloaderCache, std::shared_ptr<PendingArt> pending);
    std::shared_ptr<Engine::Sprite> DecodeSprite(Pemble::Unity::VuManagedAssetBundle& bundle, const std::string& assetID,
                                                 const std::string& subAssetID);
    void FinishArt(const std::shared_ptr<PendingArt>& pending, const std::shared_ptr<Engine::Sprite>& sprite);

    void LoadCardCatalogue(const JsonSource& source);
    void LoadSkills(const JsonSource& source);
    void LoadCombatAnims(const JsonSource& source);
    void LoadUpgrades(const JsonSource& source);
    void LoadParagons(const JsonSource& source, const char* path,
                      std::unordered_map<Hexling::Core::HashedString, ParagonOverrideData>& into,
                      std::vector<std::string>& order);
    void LoadTeams(const JsonSource& source);
    void LoadTeamSkills(const JsonSource& source);
    void LoadAvatars(const JsonSource& source);
    void LoadCardSets(const JsonSource& source);
    void LoadSkillColours();
    void LoadRetirement(const JsonSource& source);
    void LoadBannedWords(const JsonSource& source);

    std::unique_ptr<CardCatalogue> m_cards;
    std::uint64_t m_contentGeneration = 0;
    std::vector<std::string> m_cardIDs;
    std::map<Skills, std::shared_ptr<const SkillData>> m_skillDatas;
    std::map<CombatAnimID, CombatAnimInfo> m_combatAnimInfos;
    std::map<Rarity, UpgradeData> m_upgradeDatas;
    std::unordered_map<Hexling::Core::HashedString, ParagonOverrideData> m_playerParagonOverrides;
    std::unordered_map<Hexling::Core::HashedString, ParagonOverrideData> m_campaignParagonOverrides;
    std::vector<std::string> m_playerParagonOrder;
    std::vector<std::string> m_campaignParagonOrder;
    std::unordered_map<Hexling::Core::HashedString, ParagonDataPtr> m_paragonData;
    std::map<std::string, TeamData> m_teamData;
    std::map<CardTeam, TeamSkillData> m_teamSkillData;
    std::vector<PlayerAvatar> m_playerAvatars;  // file order; ids unique
    std::unordered_map<Hexling::Core::HashedString, CardSetData> m_cardSetDatas;
    std::vector<SkillColourThreshold> m_skillColourThresholds;
    std::map<Rarity, RetireData> m_retirementData;
    std::unordered_set<Hexling::Core::HashedString> m_bannedWords;
    std::map<std::pair<const SpriteCache*, std::string>, std::shared_ptr<PendingArt>> m_pendingArt;   // by cache and id
    int m_artLoadsStarted = 0;
    int m_artDecodes = 0;
};

ZEPH_JSON_RECORD(SkillColourThreshold, intensity, colorCode)

}  // namespace Zeph
