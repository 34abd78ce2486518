#pragma once
// The game's numbers of the condition language: counts of facts about the deck in use, the
// owned paragons and campaign progress. Each recounts whenever one of its events is
// dispatched, so its value is always current while it lives; the value is a whole count.
// RegisterGameDynamicNumbers adds the five types (10, 11, 12, 14, 15) to the number registry;
// the quests manager does it when it is created. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "cards/CardEnums.h"
#include "rules/conditions/VuDynamicNumber.h"

namespace Zeph {

void RegisterGameDynamicNumbers();

// The shared shape: parse the own field, count once, then recount on each listed event.
class GameCountDynamicNumber : public Pemble::Core::VuDynamicNumber {
public:
    void Initialize(const std::string& target) override;
    void UpdateValue();                                 // recounts and stores the value

protected:
    virtual void ParseTarget(const std::string& target) = 0;
    virtual double Count() const = 0;
    virtual std::vector<const char*> RecountEvents() const = 0;
    static std::vector<const char*> DeckEvents();
};

class RarityInDeckDynamicNumber : public GameCountDynamicNumber {
public:
    static constexpr std::int32_t RARITY_IN_DECK_NUMBER_TYPE = 10;
    std::int32_t numberType() const override { return RARITY_IN_DECK_NUMBER_TYPE; }
    Rarity rarity = Rarity::none;

protected:
    void ParseTarget(const std::string& target) override;   // a member name in any case, or its number
    double Count() const override;                          // deck cards of exactly that rarity
    std::vector<const char*> RecountEvents() const override { return DeckEvents(); }
};

class UpgradeLevelInDeckDynamicNumber : public GameCountDynamicNumber {
public:
    static constexpr std::int32_t UPGRADE_LEVEL_IN_DECK_NUMBER_TYPE = 11;
    std::int32_t numberType() const override { return UPGRADE_LEVEL_IN_DECK_NUMBER_TYPE; }
    std::int32_t upgradeLevel = 0;   // counted from 1

protected:
    void ParseTarget(const std::string& target) override;
    double Count() const override;   // deck cards at upgrade level upgradeLevel - 1 or more
    std::vector<const char*> RecountEvents() const override { return DeckEvents(); }
};

class FusionLevelInDeckDynamicNumber : public GameCountDynamicNumber {
public:
    static constexpr std::int32_t FUSION_LEVEL_IN_DECK_NUMBER_TYPE = 12;
    std::int32_t numberType() const override { return FUSION_LEVEL_IN_DECK_NUMBER_TYPE; }
    std::int32_t fusionLevel = 0;

protected:
    void ParseTarget(const std::string& target) override;
    double Count() const override;   // deck cards whose definition is fused to fusionLevel or more
    std::vector<const char*> RecountEvents() const override { return DeckEvents(); }
};

class ParagonsAtleastAtLevelDynamicNumber : public GameCountDynamicNumber {
public:
    static constexpr std::int32_t NUMBER_TYPE = 14;
    std::int32_t numberType() const override { return NUMBER_TYPE; }
    std::int32_t minimumLevel = 0;

protected:
    void ParseTarget(const std::string& target) override;
    double Count() const override;   // owned paragons with a known definition at minimumLevel or more
    std::vector<const char*> RecountEvents() const override { return {"paragonLevelRaised", "paragonUnlocked"}; }
};

class MissionCompletedDynamicNumber : public GameCountDynamicNumber {
public:
    static constexpr std::int32_t NUMBER_TYPE = 15;
    std::int32_t numberType() const override { return NUMBER_TYPE; }

protected:
    void ParseTarget(const std::string&) override {}
    double Count() const override;   // 1 once the target mission is complete
    std::vector<const char*> RecountEvents() const override { return {"combatFinished", "missionCompleted"}; }
};

}  // namespace Zeph
