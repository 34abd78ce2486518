// CharacterManager: the module instance, the loading of every static data file, and the
// lookups. The formulas (prices, retire values, deck power, standard order) are in
// CharacterManagerFormulas.cpp.
//
//   1. Instance and sources
//   2. Loading, one function per file
//   3. Card lookups and the fusion chain
//   4. Paragon, skill, team, animation, avatar and word lookups

#include "cards/CharacterManager.h"

#include "core/reflection/TypeRegistry.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "cards/CardInstance.h"
#include "cards/CardModelSeams.h"
#include "cards/CardTuning.h"
#include "core/base/HexlingConstants.h"
#include "core/assets/VuAssetLoader.h"
#include "core/base/VuLogger.h"

// Turns the game's static JSON files into lookup tables and answers queries by id from them.
// LoadAll pulls each file through a JsonSource, a function from path to document, so the same
// parsing code serves the asset loader and a plain folder. For cards it stores just the id-to-file
// index and a copy of the source; GetCardData later uses both to read and convert records, and
// GetParagonData builds on GetCardData and the two override tables. Lookups that return raw
// pointers point straight into the tables, so a later LoadAll leaves those pointers dangling,
// while shared pointers already handed out stay valid.
ZEPH_REGISTER_TYPE(Zeph::CharacterManager, "Zeph.CharacterManager",
                   Hexling::Core::Bases<Hexling::Core::ILoadableModule, Hexling::Core::IDisposable>{});
namespace Zeph {

using Hexling::Core::HashedString;
using Hexling::Core::VuLogger;
namespace Json = Hexling::Core::Json;

// Built from the constexpr key, so the plain text and its hashed form cannot drift apart.
const HashedString CharacterManager::TUTORIAL_CONTENT_HQ{CharacterManager::TUTORIAL_CONTENT_HQ_KEY};

namespace {

constexpr const char* kCategory = "Character";
// 16 * 1024 * 1024 = 16,777,216 bytes. FolderSource rejects sizes above this, so a file of exactly
// that size still loads.
constexpr std::size_t kMaxFileBytes = 16u * 1024u * 1024u;
// The parse callback in FolderSource enforces this limit, and its exception text spells the number
// out, so change both together.
constexpr std::size_t kMaxDepth = 64;

// Works byte by byte, so letters that take several bytes in UTF-8 are not folded as letters. The
// cast to unsigned char is needed because std::tolower has undefined behaviour for negative values
// other than EOF, which a signed char above 127 would produce.
std::string Lower(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lowered;
}

// Reads a record of type T from a node, reporting a malformed record instead of throwing.
template <class T>
bool ReadRecord(const nlohmann::ordered_json& node, T& out, const std::string& key, const char* path) {
    // On failure the output may be partly filled, so callers must drop it. They pass a freshly
    // constructed record for each entry, which keeps fields of a bad entry from leaking into the
    // next one.
    try {
        Json::Read(node, out);
        return true;
    } catch (const std::exception& failure) {
        VuLogger::LogErrorFormat(kCategory, "[CharacterManager] Skipping the entry \"{0}\" of \"{1}\": {2}", key, path,
                                 std::string(failure.what()));
        return false;
    }
}

// The document of a file when it is a JSON object; logs and gives none otherwise.
std::optional<nlohmann::ordered_json> LoadObject(const CharacterManager::JsonSource& source, const char* path) {
    // An empty std::function counts as a missing file and gives none without a log line; a real
    // source has already logged its own reason, so only the wrong-shape case is logged here.
    auto document = source ? source(path) : std::nullopt;
    if (!document) return std::nullopt;
    if (!document->is_object()) {
        VuLogger::LogErrorFormat(kCategory, "[CharacterManager] The static data file \"{0}\" is not a JSON object", path);
        return std::nullopt;
    }
    return document;
}

// The counterpart of LoadObject for files whose top level is a list, with the same handling of an
// empty source and a missing document.
std::optional<nlohmann::ordered_json> LoadArray(const CharacterManager::JsonSource& source, const char* path) {
    auto document = source ? source(path) : std::nullopt;
    if (!document) return std::nullopt;
    if (!document->is_array()) {
        VuLogger::LogErrorFormat(kCategory, "[CharacterManager] The static data file \"{0}\" is not a JSON list", path);
        return std::nullopt;
    }
    return document;
}

// A map keyed by enumeration member names; entries whose key is no member are skipped.
template <class E, class T, class Store>
void LoadEnumKeyed(const CharacterManager::JsonSource& source, const char* path, Store&& store) {
    // Only adds entries. The calling loader clears its table first, so a file that fails to load
    // leaves that table empty rather than holding the previous load's content.
    auto document = LoadObject(source, path);
    if (!document) return;
    for (auto it = document->begin(); it != document->end(); ++it) {
        auto key = Json::EnumFromName<E>(it.key());
        if (!key) {
            VuLogger::LogErrorFormat(kCategory, "[CharacterManager] Skipping the entry \"{0}\" of \"{1}\": unknown key",
                                     it.key(), path);
            continue;
        }
        // A new record for each entry, moved into the store callback only after it was read
        // completely; a malformed entry therefore never reaches a table.
        T record{};
        if (ReadRecord(it.value(), record, it.key(), path)) store(*key, std::move(record));
    }
}

}  // namespace

// ---- 1. Instance and sources ----------------------------------------------------------------

struct CharacterManager::CardCatalogue {
    // Kept beyond LoadAll because GetCardData opens data-set files on demand. Whatever the
    // function captures has to stay usable for as long as cards may be requested.
    JsonSource source;
    std::unordered_map<std::string, std::string> fileOfCard;   // card id -> data-set file path
    std::unordered_set<std::string> filesRead;                 // data-set files already read (or tried)
    // An id is never in this map and in the converted one at once: GetCardData skips converted ids
    // when filling it and erases the entry on conversion.
    std::unordered_map<std::string, nlohmann::ordered_json> parsed;  // records read, not converted yet
    std::unordered_map<std::string, CardDataPtr> built;        // converted records (none: malformed)
};

namespace {
// One counter for every catalogue, so two catalogues (or two loads) never share a value.
std::uint64_t NextContentGeneration() {
    // Pre-increment makes 1 the first value handed out, so 0, the member's default, never names
    // real content. The atomic keeps values unique even when catalogues are created on different
    // threads.
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}
}  // namespace

// The catalogue object exists from the start, so GetCardData can dereference it before any load
// and simply find no ids.
CharacterManager::CharacterManager()
    : m_cards(std::make_unique<CardCatalogue>()), m_contentGeneration(NextContentGeneration()) {}

// Defined here rather than in the header because the unique_ptr needs the complete CardCatalogue
// type to delete it, and that struct is only defined in this file.
CharacterManager::~CharacterManager() = default;

Engine::Routine CharacterManager::LoadModule(Hexling::Core::LoadModuleContext& context) {
    // Runs the whole load in one go with no suspension point, so no other routine can see
    // half-filled tables. Problems with single files show up in the log and do not change the
    // result reported below.
    LoadAll(AssetLoaderSource());
    context.isSuccessful = true;
    co_return;
}

CharacterManager::JsonSource CharacterManager::AssetLoaderSource() {
    return [](const std::string& path) -> std::optional<nlohmann::ordered_json> {
        std::shared_ptr<nlohmann::ordered_json> document;
        try {
            document = Hexling::Core::VuAssetLoader::LoadJsonData<nlohmann::ordered_json>(path);
        } catch (const std::exception& failure) {
            VuLogger::LogErrorFormat(kCategory, "[CharacterManager] Unable to load the static data file \"{0}\": {1}", path,
                                     std::string(failure.what()));
            return std::nullopt;
        }
        // Covers a loader that returns nothing without throwing as well as a document that holds a
        // bare JSON null; both become "none", like an exception.
        if (!document || document->is_null()) {
            VuLogger::LogErrorFormat(kCategory, "[CharacterManager] Unable to load the static data file \"{0}\"", path);
            return std::nullopt;
        }
        // Returns a copy, not the loader's shared document. GetCardData moves records out of the
        // document it receives, which would otherwise empty the shared one for its other holders.
        return *document;
    };
}

CharacterManager::JsonSource CharacterManager::FolderSource(std::string resourcesFolder) {
    // The folder name is moved into the lambda, so the returned source owns it and can outlive the
    // caller's string.
    return [folder = std::move(resourcesFolder)](const std::string& path) -> std::optional<nlohmann::ordered_json> {
        const std::string file = folder + "/" + path + ".json";
        std::ifstream stream(file, std::ios::binary);
        if (!stream) {
            VuLogger::LogErrorFormat(kCategory, "[CharacterManager] Unable to open the static data file \"{0}\"", path);
            return std::nullopt;
        }
        stream.seekg(0, std::ios::end);
        // tellg gives -1 on failure; clamping to 0 prevents a huge value after the cast to an
        // unsigned size. The text is then empty, parsing throws, and the file is reported as
        // unreadable.
        const auto size = static_cast<std::size_t>(std::max<std::streamoff>(0, stream.tellg()));
        // Tested before the buffer is allocated, so an oversized file costs no memory.
        if (size > kMaxFileBytes) {
            VuLogger::LogErrorFormat(kCategory, "[CharacterManager] The static data file \"{0}\" is too large ({1} bytes)",
                                     path, size);
            return std::nullopt;
        }
        stream.seekg(0, std::ios::beg);
        std::string text(size, '\0');
        stream.read(text.data(), static_cast<std::streamsize>(size));
        // Duplicate keys are reported (the later entry wins); nesting is bounded.
        std::vector<std::unordered_set<std::string>> keys;
        // The parser calls this for each event. The key sets form a stack with one set per open
        // object, so the same key may appear in two different objects, while {"a": 1, "a": 2}
        // triggers the warning at the second "a".
        auto check = [&](int depth, nlohmann::ordered_json::parse_event_t event, nlohmann::ordered_json& parsed) {
            using Event = nlohmann::ordered_json::parse_event_t;
            // Throwing stops the parse at once. The exception passes through the parser to the
            // catch below, so a document nested too deeply ends as "none", like a syntax error.
            if (static_cast<std::size_t>(depth) > kMaxDepth) throw std::length_error("nesting deeper than 64 levels");
            if (event == Event::object_start) keys.emplace_back();
            else if (event == Event::object_end && !keys.empty()) keys.pop_back();
            else if (event == Event::key && !keys.empty()) {
                const auto& key = parsed.get_ref<const std::string&>();
                if (!keys.back().insert(key).second) {
                    VuLogger::LogWarningFormat(kCategory,
                                               "[CharacterManager] Duplicate key \"{0}\" in \"{1}\"; the later entry is used",
                                               key, path);
                }
            }
            // Returning true keeps the parsed element; false would make the parser discard it.
            return true;
        };
        try {
            return nlohmann::ordered_json::parse(text, check);
        } catch (const std::exception& failure) {
            VuLogger::LogErrorFormat(kCategory, "[CharacterManager] Unable to parse the static data file \"{0}\": {1}", path,
                                     std::string(failure.what()));
            return std::nullopt;
        }
    };
}

// ---- 2. Loading -----------------------------------------------------------------------------

void CharacterManager::LoadAll(const JsonSource& source) {
    // Renewed before any table changes, so results cached under the old value no longer match once
    // the content starts to be replaced.
    m_contentGeneration = NextContentGeneration();
    LoadCardCatalogue(source);
    LoadSkills(source);
    LoadCombatAnims(source);
    LoadUpgrades(source);
    // Built paragons combine override records with card data, so they go stale when either is
    // reloaded. They are cleared here and not in LoadParagons because that runs twice, once for
    // each override table.
    m_paragonData.clear();
    LoadParagons(source, PARAGON_ASSET_PATH, m_playerParagonOverrides, m_playerParagonOrder);
    LoadParagons(source, CAMPAIGN_PARAGON_ASSET_PATH, m_campaignParagonOverrides, m_campaignParagonOrder);
    LoadTeams(source);
    LoadTeamSkills(source);
    LoadAvatars(source);
    LoadCardSets(source);
    // Takes no source: the thresholds come from the tuning table, which must already hold its
    // values at this point. Otherwise the list stays empty and GetSkillColor gives white.
    LoadSkillColours();
    LoadRetirement(source);
    LoadBannedWords(source);
}

void CharacterManager::LoadCardCatalogue(const JsonSource& source) {
    // Replacing the whole object drops the index, the list of files read and both record maps
    // together. Keeping any of them would let GetCardData mix old records with the new index.
    m_cards = std::make_unique<CardCatalogue>();
    m_cards->source = source;
    m_cardIDs.clear();
    auto document = LoadObject(source, CARD_CATALOGUE_ASSET_PATH);
    if (!document) return;
    auto catalogue = document->find("catalogue");
    if (catalogue == document->end() || !catalogue->is_object()) {
        VuLogger::LogErrorFormat(kCategory, "[CharacterManager] \"{0}\" has no \"catalogue\" object",
                                 CARD_CATALOGUE_ASSET_PATH);
        return;
    }
    // Only file paths are recorded here; no data-set file is opened until one of its cards is
    // requested. A wrong path is therefore not noticed during loading but at the first GetCardData
    // for such a card.
    for (auto it = catalogue->begin(); it != catalogue->end(); ++it) {
        if (!it.value().is_string()) {
            VuLogger::LogErrorFormat(kCategory, "[CharacterManager] Skipping the entry \"{0}\" of \"{1}\": no file path",
                                     it.key(), CARD_CATALOGUE_ASSET_PATH);
            continue;
        }
        m_cards->fileOfCard[it.key()] = it.value().get<std::string>();
        m_cardIDs.push_back(it.key());
    }
}

void CharacterManager::LoadSkills(const JsonSource& source) {
    m_skillDatas.clear();
    LoadEnumKeyed<Skills, SkillData>(source, SKILL_ASSET_PATH, [this](Skills key, SkillData record) {
        // The id comes from the entry's key, overriding whatever the record itself may say, so a
        // definition always agrees with the key it is stored under.
        record.id = key;
        m_skillDatas[key] = std::make_shared<const SkillData>(std::move(record));
    });
}

void CharacterManager::LoadCombatAnims(const JsonSource& source) {
    m_combatAnimInfos.clear();
    LoadEnumKeyed<CombatAnimID, CombatAnimInfo>(source, COMBAT_ANIM_IDS_ASSET_PATH,
                                                [this](CombatAnimID key, CombatAnimInfo record) {
                                                    record.SetAnimName(record.animName);
                                                    m_combatAnimInfos[key] = std::move(record);
                                                });
}

void CharacterManager::LoadUpgrades(const JsonSource& source) {
    m_upgradeDatas.clear();
    LoadEnumKeyed<Rarity, UpgradeData>(source, UPGRADE_ASSET_PATH,
                                       [this](Rarity key, UpgradeData record) { m_upgradeDatas[key] = std::move(record); });
}

void CharacterManager::LoadRetirement(const JsonSource& source) {
    m_retirementData.clear();
    LoadEnumKeyed<Rarity, RetireData>(source, RETIREMENT_ASSET_PATH,
                                      [this](Rarity key, RetireData record) { m_retirementData[key] = std::move(record); });
}

void CharacterManager::LoadTeamSkills(const JsonSource& source) {
    m_teamSkillData.clear();
    LoadEnumKeyed<CardTeam, TeamSkillData>(source, TEAM_SKILL_ASSET_PATH, [this](CardTeam key, TeamSkillData record) {
        m_teamSkillData[key] = std::move(record);
    });
}

void CharacterManager::LoadParagons(const JsonSource& source, const char* path,
                                    std::unordered_map<HashedString, ParagonOverrideData>& into,
                                    std::vector<std::string>& order) {
    into.clear();
    order.clear();
    auto document = LoadObject(source, path);
    if (!document) return;
    for (auto it = document->begin(); it != document->end(); ++it) {
        ParagonOverrideData record;
        if (!ReadRecord(it.value(), record, it.key(), path)) continue;
        // The id selects the card that GetParagonData builds on, while the lookup key stays the
        // entry's key. A record may therefore name a card different from its own key; without an
        // id the two are the same.
        if (record.id.empty()) record.id = it.key();
        const HashedString key(it.key());
        // Must run before the assignment below, which creates the entry and would make every id
        // look already listed. A repeated key keeps its first position in the order but takes the
        // later record.
        if (!into.contains(key)) order.push_back(it.key());
        into[key] = std::move(record);
    }
}

void CharacterManager::LoadTeams(const JsonSource& source) {
    m_teamData.clear();
    auto document = LoadObject(source, TEAM_ASSET_PATH);
    if (!document) return;
    for (auto it = document->begin(); it != document->end(); ++it) {
        TeamData record;
        // Keyed by the plain name instead of the enumeration, so a team whose name is no CardTeam
        // member still loads and can be found by name.
        if (ReadRecord(it.value(), record, it.key(), TEAM_ASSET_PATH)) m_teamData[it.key()] = std::move(record);
    }
}

void CharacterManager::LoadAvatars(const JsonSource& source) {
    m_playerAvatars.clear();
    auto document = LoadObject(source, AVATAR_ASSET_PATH);
    if (!document) return;
    for (auto it = document->begin(); it != document->end(); ++it) {
        PlayerAvatar record;
        if (!ReadRecord(it.value(), record, it.key(), AVATAR_ASSET_PATH)) continue;
        if (record.id.empty()) record.id = it.key();
        // The vector keeps file order. GetAllPlayerAvatars and GetAllUsableAvatars hand out
        // pointers to its elements, so it must not grow or be refilled while callers hold them.
        m_playerAvatars.push_back(std::move(record));
    }
}

void CharacterManager::LoadCardSets(const JsonSource& source) {
    m_cardSetDatas.clear();
    auto document = LoadArray(source, CARD_SETS_ASSET_PATH);
    if (!document) return;
    std::size_t index = 0;
    for (const auto& entry : *document) {
        CardSetData record;
        // List entries have no key, so log lines name them by position: the third entry appears as
        // "[2]". The index advances before any skip, so it keeps matching the file.
        const std::string position = "[" + std::to_string(index++) + "]";
        if (!ReadRecord(entry, record, position, CARD_SETS_ASSET_PATH)) continue;
        // emplace leaves an existing entry alone, so the first set with an id wins. The record is
        // copied rather than moved because the log line below still needs its id.
        if (!m_cardSetDatas.emplace(HashedString(record.id), record).second) {
            VuLogger::LogErrorFormat(kCategory, "[CharacterManager] The card set \"{0}\" is listed twice in \"{1}\"; the first is kept",
                                     record.id, CARD_SETS_ASSET_PATH);
        }
    }
}

void CharacterManager::LoadSkillColours() {
    m_skillColourThresholds.clear();
    auto list = CardTuning::GetJson("skillColourThresholds");
    if (!list || !list->is_array()) return;
    std::size_t index = 0;
    for (const auto& entry : *list) {
        SkillColourThreshold record;
        try {
            Json::Read(entry, record);
            // Appended in list order, which GetSkillColor depends on. An entry that fails to read
            // throws before this line and is not added.
            m_skillColourThresholds.push_back(std::move(record));
        } catch (const std::exception& failure) {
            VuLogger::LogErrorFormat(kCategory, "[CharacterManager] Skipping skill colour threshold {0}: {1}", index,
                                     std::string(failure.what()));
        }
        ++index;
    }
}

void CharacterManager::LoadBannedWords(const JsonSource& source) {
    m_bannedWords.clear();
    auto document = LoadArray(source, BANNED_WORDS_ASSET_PATH);
    if (!document) return;
    for (const auto& entry : *document) {
        // Entries that are not text are passed over without a log line.
        if (entry.is_string()) m_bannedWords.insert(HashedString(entry.get<std::string>()));
    }
}

// ---- 3. Cards -------------------------------------------------------------------------------

CardDataPtr CharacterManager::GetCardData(const std::string& id) {
    // Three stages, cheapest first: a converted record is returned directly, a record already read
    // is converted, and otherwise the card's file is read first. One request leaves the file's
    // other cards as raw JSON, ready for later requests without another read.
    auto& cards = *m_cards;
    if (auto built = cards.built.find(id); built != cards.built.end()) return built->second;
    auto file = cards.fileOfCard.find(id);
    // An id the catalogue does not list gives null silently, with no file access.
    if (file == cards.fileOfCard.end()) return nullptr;

    auto parsed = cards.parsed.find(id);
    if (parsed == cards.parsed.end() && !cards.filesRead.contains(file->second)) {
        // Marked before the read, so a file that is missing or broken is tried and logged once,
        // not again for each of its cards.
        cards.filesRead.insert(file->second);
        if (auto document = LoadObject(cards.source, file->second.c_str())) {
            for (auto it = document->begin(); it != document->end(); ++it) {
                if (!cards.built.contains(it.key())) cards.parsed[it.key()] = std::move(it.value());
            }
        }
        parsed = cards.parsed.find(id);
    }
    // The catalogue lists the card, but its file could not be read or has no such entry. The file
    // stays marked as read, so asking again does not reopen it.
    if (parsed == cards.parsed.end()) return nullptr;

    auto record = std::make_shared<CardData>();
    CardDataPtr result;
    if (ReadRecord(parsed->second, *record, id, file->second.c_str())) {
        if (record->id.empty()) record->id = id;
        result = record;
    }
    // The raw JSON is no longer needed after conversion. Erasing has to wait until here because
    // ReadRecord reads through this iterator.
    cards.parsed.erase(parsed);
    // A malformed record is stored as null, so it is reported once and later requests get null
    // straight from this map.
    cards.built[id] = result;
    return result;
}

std::vector<CardDataPtr> CharacterManager::DebugGetAllCardData() {
    std::vector<CardDataPtr> all;
    if (Hexling::Core::HexlingConstants::isProductionBuild) return all;
    // Forces every data-set file to be read and every record converted. Positions match cardIDs(),
    // so a card that cannot be delivered leaves a null in the list.
    for (const auto& id : m_cardIDs) all.push_back(GetCardData(id));
    return all;
}

CardDataPtr CharacterManager::GetNextCardData(const CardDataPtr& definition) {
    if (!definition) return nullptr;
    const auto dash = definition->id.find('-');
    // The next level comes from the fusionLevel field, not from the digits in the id. "tabby"
    // becomes "tabby-2", and "tabby-2" with fusion level 2 becomes "tabby-3". At the top of the
    // chain the resulting id is not in the catalogue, so the lookup gives null.
    const std::string next = dash != std::string::npos
                                 ? definition->id.substr(0, dash + 1) + std::to_string(definition->fusionLevel + 1)
                                 : definition->id + "-2";
    return GetCardData(next);
}

CardDataPtr CharacterManager::GetPreviousCardData(const CardDataPtr& definition) {
    if (!definition) return nullptr;
    const auto dash = definition->id.find('-');
    // An id without a dash is the first form of its card, so nothing comes before it.
    if (dash == std::string::npos) return nullptr;
    // The first form carries no suffix, so level 2 needs its own case: "tabby-3" at level 3 leads
    // to "tabby-2", but "tabby-2" at level 2 leads to "tabby" and not to "tabby-1".
    const std::string previous = definition->fusionLevel > 2
                                     ? definition->id.substr(0, dash + 1) + std::to_string(definition->fusionLevel - 1)
                                     : definition->id.substr(0, dash);
    return GetCardData(previous);
}

std::string CharacterManager::GetCardBaseID(std::string_view id) {
    const auto dash = id.find('-');
    return std::string(dash == std::string_view::npos ? id : id.substr(0, dash));
}

bool CharacterManager::DoCardsHaveSameBaseData(const CardData& a, const CardData& b) {
    return DoCardsHaveSameBaseData(a.id, b.id);
}

bool CharacterManager::DoCardsHaveSameBaseData(std::string_view a, std::string_view b) {
    // The base ids (the part of each id before its first "-") compared in place, in one pass.
    const std::size_t shorter = std::min(a.size(), b.size());
    // Stops at the first difference, at a dash or at the end of the shorter id. For "tabby-2" and
    // "tabby-3" it stops at index 5, the dash.
    std::size_t i = 0;
    while (i < shorter && a[i] == b[i] && a[i] != '-') ++i;
    // The bases match only if both end at the stopping point. "tabby-2" and "tabby" stop at 5, one
    // on a dash and one at its end: same base. "tab" and "tabby" stop at 3, where the second still
    // has a letter: different.
    const bool aEnds = i >= a.size() || a[i] == '-';
    const bool bEnds = i >= b.size() || b[i] == '-';
    return aEnds && bEnds;
}

bool CharacterManager::IsCardUsableInPVP(const SimplifiedCardInfo& reference) {
    auto definition = GetCardData(reference.id);
    // All parts must hold: the card exists, players may use it, and the upgrade lies between 0 and
    // the maximum for its definition, both included.
    if (definition && definition->isPlayerUsable && reference.upgrade >= 0 &&
        reference.upgrade <= definition->maxUpgradeLevel()) {
        return true;
    }
    VuLogger::LogWarningFormat(kCategory, "The card '{0}, {1}' is not usable in PVP", reference.id, reference.upgrade);
    return false;
}

Rarity CharacterManager::GetHighestRarityFromList(const std::vector<std::shared_ptr<CardInstance>>& cards) {
    // Stays none for an empty list or one with only null cards or cards without data. The
    // comparison below relies on the declared order of the Rarity values.
    Rarity highest = Rarity::none;
    for (const auto& card : cards) {
        if (card && card->data() && card->data()->rarity > highest) highest = card->data()->rarity;
    }
    return highest;
}

const CardSetData* CharacterManager::GetCardSetData(const std::string& id) const {
    auto it = m_cardSetDatas.find(HashedString(id));
    return it == m_cardSetDatas.end() ? nullptr : &it->second;
}

// ---- 4. Other lookups -----------------------------------------------------------------------

ParagonDataPtr CharacterManager::GetParagonData(const std::optional<std::string>& id) {
    if (!id) return nullptr;
    const HashedString key(*id);
    if (auto it = m_paragonData.find(key); it != m_paragonData.end()) return it->second;
    const ParagonOverrideData* record = nullptr;
    // Player entries take precedence, so a campaign paragon with the same id is not reachable
    // through this method.
    if (auto it = m_playerParagonOverrides.find(key); it != m_playerParagonOverrides.end()) record = &it->second;
    else if (auto it2 = m_campaignParagonOverrides.find(key); it2 != m_campaignParagonOverrides.end()) record = &it2->second;
    if (!record) return nullptr;
    // May be null when the record names no known card; Create is still called, with a null card.
    auto card = GetCardData(record->id);
    ParagonDataPtr definition = ParagonData::Create(card.get(), *record);
    // Cached for later calls, which then return the same object. Unknown ids left the method
    // earlier and are not cached.
    m_paragonData[key] = definition;
    return definition;
}

std::vector<ParagonDataPtr> CharacterManager::GetAllPlayerParagonData() {
    std::vector<ParagonDataPtr> all;
    for (const auto& id : m_playerParagonOrder) {
        // Ids whose definition comes out null are left out, so the result can be shorter than
        // playerParagonIDs().
        if (auto definition = GetParagonData(id)) all.push_back(std::move(definition));
    }
    return all;
}

std::shared_ptr<const SkillData> CharacterManager::GetSkillData(Skills id) const {
    // none is an ordinary "no skill" and gives null quietly; any other id without a definition is
    // logged as an error.
    if (id == Skills::none) return nullptr;
    auto it = m_skillDatas.find(id);
    if (it == m_skillDatas.end()) {
        VuLogger::LogErrorFormat(kCategory, "Skill with id '{0}' not found", EnumName(id));
        return nullptr;
    }
    return it->second;
}

std::vector<std::shared_ptr<const SkillData>> CharacterManager::GetSkillDatas() const {
    std::vector<std::shared_ptr<const SkillData>> all;
    all.reserve(m_skillDatas.size());
    for (const auto& [id, definition] : m_skillDatas) all.push_back(definition);
    return all;
}

SkillTarget CharacterManager::GetSkillTarget(Skills id) const {
    auto it = m_skillDatas.find(id);
    // Unlike GetSkillData, this and the two lookups below answer an unknown id with a neutral
    // value and no log line.
    return it == m_skillDatas.end() ? SkillTarget::None : it->second->target;
}

SkillDuration CharacterManager::GetSkillDuration(Skills id) const {
    auto it = m_skillDatas.find(id);
    return it == m_skillDatas.end() ? SkillDuration::None : it->second->duration;
}

CombatPhase CharacterManager::GetSkillActivation(Skills id) const {
    auto it = m_skillDatas.find(id);
    return it == m_skillDatas.end() ? CombatPhase::Setup : it->second->activationPhase;
}

Skills CharacterManager::GetBaseSkill(Skills id) {
    // Maps group, self and random variants to the plain skill; Forcefield has two variants that
    // share it. Ids without a case, including the base skills, come back unchanged.
    switch (id) {
        case Skills::ScratchAll: return Skills::Scratch;
        case Skills::BoostAll: return Skills::Boost;
        case Skills::WeakenAll: return Skills::Weaken;
        case Skills::HealAll: return Skills::Heal;
        case Skills::ForcefieldSelf:
        case Skills::ForcefieldAll: return Skills::Forcefield;
        case Skills::RandomPoison: return Skills::Poison;
        case Skills::RandomBurn: return Skills::Burn;
        default: return id;
    }
}

std::vector<Skills> CharacterManager::GetSkillCounterparts(Skills id) {
    // Answers for base skills only: asking with a variant such as ScratchAll gives an empty list,
    // so call GetBaseSkill first when the id may be a variant.
    switch (id) {
        case Skills::Forcefield: return {Skills::ForcefieldAll, Skills::ForcefieldSelf};
        case Skills::Scratch: return {Skills::ScratchAll};
        case Skills::Boost: return {Skills::BoostAll};
        case Skills::Heal: return {Skills::HealAll};
        case Skills::Weaken: return {Skills::WeakenAll};
        case Skills::Poison: return {Skills::RandomPoison};
        case Skills::Burn: return {Skills::RandomBurn};
        case Skills::Declaw: return {Skills::DeclawAll};
        default: return {};
    }
}

bool CharacterManager::IsSkillAll(Skills id) { return EnumName(id).find("All") != std::string::npos; }

CardColor CharacterManager::GetSkillColor(const SkillData*, int intensity) const {
    CardColor colour = CardColor::white();
    // Walks the whole list, and the last threshold reached wins, so the list must be in ascending
    // order. With thresholds 0, 5 and 10, intensity 7 takes the colour of 5. Below all thresholds
    // the colour stays white, and an unreadable code keeps the colour found so far.
    for (const auto& threshold : m_skillColourThresholds) {
        if (threshold.intensity <= intensity) {
            if (auto parsed = CardColor::FromHtml(threshold.colorCode)) colour = *parsed;
        }
    }
    return colour;
}

std::optional<CardColor> CardColor::FromHtml(std::string_view code) {
    if (!code.empty() && code.front() == '#') code.remove_prefix(1);
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::vector<int> digits;
    for (char c : code) {
        const int d = hex(c);
        // One character that is not a hexadecimal digit rejects the whole code.
        if (d < 0) return std::nullopt;
        digits.push_back(d);
    }
    auto channel = [](int value) { return static_cast<float>(value) / 255.0f; };
    CardColor colour;
    if (digits.size() == 3) {
        // Multiplying by 17 doubles a digit, since d * 16 + d = d * 17. "#F80" gives 255, 136 and
        // 0, the same as "#FF8800".
        colour = {channel(digits[0] * 17), channel(digits[1] * 17), channel(digits[2] * 17), 1.0f};
    } else if (digits.size() == 6 || digits.size() == 8) {
        colour.r = channel(digits[0] * 16 + digits[1]);
        colour.g = channel(digits[2] * 16 + digits[3]);
        colour.b = channel(digits[4] * 16 + digits[5]);
        // Six digits carry no alpha, so the colour is fully opaque.
        colour.a = digits.size() == 8 ? channel(digits[6] * 16 + digits[7]) : 1.0f;
    } else {
        return std::nullopt;
    }
    return colour;
}

const TeamData* CharacterManager::GetTeamData(CardTeam team) const { return GetTeamData(EnumName(team)); }

const TeamData* CharacterManager::GetTeamData(const std::string& name) const {
    auto it = m_teamData.find(name);
    return it == m_teamData.end() ? nullptr : &it->second;
}

bool CharacterManager::IsTeamHidden(const std::string& name) const {
    const auto* team = GetTeamData(name);
    // An unknown team counts as hidden, so callers do not show a name that has no data behind it.
    return !team || team->isHidden;
}

const TeamSkillData* CharacterManager::GetTeamSkillData(CardTeam team) const {
    auto it = m_teamSkillData.find(team);
    return it == m_teamSkillData.end() ? nullptr : &it->second;
}

std::vector<TeamSkill> CharacterManager::GetTeamSkill(int reputation, CardTeam team) const {
    // Copies the fixed set into a vector, so both forms give the same skills in the same order.
    const TeamSkillSet set = GetTeamSkillSet(reputation, team);
    return std::vector<TeamSkill>(set.begin(), set.end());
}

TeamSkillSet CharacterManager::GetTeamSkillSet(int reputation, CardTeam team) const {
    TeamSkillSet skills;
    const auto* table = team == CardTeam::None ? nullptr : GetTeamSkillData(team);
    if (!table || table->levelRequired.empty()) return skills;
    std::size_t step = 0;
    // Finds the highest step the reputation reaches; the break relies on ascending levels. With
    // levels 1, 10 and 20 and reputation 15, step 1 is accepted, step 2 stops the loop, and the
    // skills of level 10 are used. Step 0 is the starting point and is not compared with the
    // reputation.
    for (std::size_t i = 1; i < table->levelRequired.size(); ++i) {
        const auto& required = table->levelRequired[i];
        if (required.HasValue() && required.value > reputation) break;
        step = i;
    }
    const auto& key = table->levelRequired[step];
    if (!key.HasValue()) return skills;
    for (const auto* map : {&table->teamSkill1, &table->teamSkill2, &table->teamSkill3}) {
        auto it = map->find(key.value);
        // Each of the three maps adds at most one skill, so the set must have room for three.
        // Missing skills leave no gap: if only the third map has an entry, it lands at index 0.
        if (it != map->end() && it->second) skills.skills[skills.count++] = *it->second;
    }
    return skills;
}

std::vector<TeamSkill> CharacterManager::GetTeamSkillsAtLevel(int level, CardTeam team) const {
    const auto* table = team == CardTeam::None ? nullptr : GetTeamSkillData(team);
    return table ? table->GetTeamSkillsAtLevel(level) : std::vector<TeamSkill>{};
}

int CharacterManager::AmountOfTeamSkill(CardTeam team) const {
    const auto* table = GetTeamSkillData(team);
    // Counts the entries of the first skill map only; the other two do not affect the result.
    return table ? static_cast<int>(table->teamSkill1.size()) : 0;
}

const CombatAnimInfo* CharacterManager::GetAnimInfo(CombatAnimID id) const {
    if (id == CombatAnimID::None) return nullptr;
    if (id == CombatAnimID::Invalid) {
        VuLogger::LogError(kCategory, "Calling GetAnimInfo with CombatAnimID.Invalid");
        return nullptr;
    }
    auto it = m_combatAnimInfos.find(id);
    if (it == m_combatAnimInfos.end()) {
        VuLogger::LogErrorFormat(kCategory, "No entry for {0} in {1} spreadsheet", EnumName(id), COMBAT_ANIM_IDS_ASSET_PATH);
        return nullptr;
    }
    // An entry without a name is logged but still returned, so a non-null result does not
    // guarantee a usable animation name.
    if (it->second.GetNonRandomAnimName().empty()) {
        VuLogger::LogErrorFormat(kCategory, "The entry for {0} in the {1} spreadsheet is empty", EnumName(id),
                                 COMBAT_ANIM_IDS_ASSET_PATH);
    }
    return &it->second;
}

std::vector<const PlayerAvatar*> CharacterManager::GetAllPlayerAvatars() const {
    std::vector<const PlayerAvatar*> all;
    for (const auto& avatar : m_playerAvatars) all.push_back(&avatar);
    return all;
}

std::vector<const PlayerAvatar*> CharacterManager::GetAllUsableAvatars() const {
    std::vector<const PlayerAvatar*> usable;
    // Read once before the loop, so every avatar is judged against the same level.
    const int level = CardModelSeams::PlayerLevel();
    for (const auto& avatar : m_playerAvatars) {
        if (level < avatar.levelRequired) continue;
        // The avatar's id doubles as the id of the card the player must own.
        if (avatar.requiresCardOwned && !CardModelSeams::IsCardOwned(avatar.id, 0)) continue;
        usable.push_back(&avatar);
    }
    return usable;
}

bool CharacterManager::IsWordBanned(std::string_view word) const {
    // Tests the whole word only; ContainsBannedWords is the one that searches inside longer text.
    return m_bannedWords.contains(HashedString(Lower(word)));
}

bool CharacterManager::ContainsBannedWords(std::string_view text) const {
    const std::string lowered = Lower(text);
    for (const auto& word : m_bannedWords) {
        // Plain substring search, so a listed "cat" also matches "Concatenate". Empty words are
        // skipped because find reports an empty string at position 0 of any text, which would flag
        // everything.
        if (!word.AsString().empty() && lowered.find(word.AsString()) != std::string::npos) return true;
    }
    return false;
}

}  // namespace Zeph
