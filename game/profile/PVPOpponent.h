#pragma once
// The uploaded PvP record lives with the card model, which also fetches opponents.
#include "cards/PVPOpponent.h"
