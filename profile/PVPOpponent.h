#pragma once
// PVPOpponent: the public record of one deck that other players fight while its owner is
// offline. The profile fills it from one of its decks and uploads it as indented JSON text;
// the PvP matchmaking reads it back.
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

}  // namespace Zeph::Server
