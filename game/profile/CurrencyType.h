#pragma once
// The player's currencies, saved in the wallet under their member names ("Soft", "Hard", ...).
// Fragment balances of the gachapon pools sit beside them under "fragment_{0}".
#include "core/json/JsonRecord.h"

namespace Zeph {

enum class CurrencyType : int {
    Soft = 0,
    Hard = 1,
    Upgrade = 2,
    Energy = 3,
    MaxEnergy = 4,
    Experience = 5,
    Ad = 6,
    DeckSizeMaximum = 7,
    PVPEnergy = 8,
    MaxPVPEnergy = 9,
    PVP = 10,
};
ZEPH_JSON_ENUM(CurrencyType, Soft, Hard, Upgrade, Energy, MaxEnergy, Experience, Ad, DeckSizeMaximum, PVPEnergy,
               MaxPVPEnergy, PVP)

}  // namespace Zeph
