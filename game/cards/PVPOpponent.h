#pragma once
// PVPOpponent: the public record of one deck that other players fight while its owner is
// offline. The profile fills it from one of its decks and uploads it as indented JSON text;
// the PvP matchmaking reads it back. Beside it, the body and answer of the opponent query
// "GetPVPs050", which the card catalogue makes.
#include <cstdint>
#include <string>
#include <vector>

#include "cards/SimplifiedCardInfo.h"
#include "core/json/JsonRecord.h"
#include "persistence/economy/VuReward.h"

namespace Zeph::Server {

struct PVPOpponent {
    std::string paragonID;
    std::string avatarID;
    int paragonLevel = 0;
    int paragonSkinID = 0;
    int powerLevel = 0;
    SerializedDeckInfo deck;
    std::string opponentName;
    std::string playFabID;
    int rankValue = 0;
    std::vector<Hexling::Core::VuReward> rewards;

    // The record can be fought: a known, player-usable paragon with skins and a level table
    // reaching the record's level, not the starting paragon, and only cards usable in PvP.
    bool CanVerseOpponent() const;
};

ZEPH_JSON_RECORD(PVPOpponent, paragonID, avatarID, paragonLevel, paragonSkinID, powerLevel, deck, opponentName, playFabID,
                 rankValue, rewards)

// Another player's record checked before use: a bounded deck of known PvP cards within the
// tuning's deck sizes, a paragon level of at least 1, a skin the paragon has (corrected to 0),
// and CanVerseOpponent.
bool CheckOpponentRecord(PVPOpponent& opponent);

std::string ClientVersionText();   // the game version printed "x.y.z"

struct GetPVPsRequest {
    std::string clientVersion = ClientVersionText();
    bool ForceNew = false;
    bool RequestedChange = false;
    bool ForceGood = false;
    std::vector<std::string> history;
};
ZEPH_JSON_RECORD(GetPVPsRequest, clientVersion, ForceNew, RequestedChange, ForceGood, history)

struct GetPVPsResponse {
    std::string minimumVersion;
    int Status = 0;
    int energy = 0;
    std::int64_t NextAdd = 0;
    std::vector<PVPOpponent> opponents;
    Hexling::Core::VuReward shard;
    std::int64_t StreakTimer = 0;
    int WinStreak = 0;
};
ZEPH_JSON_RECORD(GetPVPsResponse, minimumVersion, Status, energy, NextAdd, opponents, shard, StreakTimer, WinStreak)

}  // namespace Zeph::Server
