#pragma once
// OfferwallLedgerClient: asks the backend how much of a reported offerwall spend it confirms,
// through the cloud function "ConfirmOfferwallSpend", which claims at most what the offerwall
// credited to the player. Logged out, or when the call fails, it answers 0 at once. Answers
// exactly once, on the main thread. The reward manager installs one as its offerwall ledger.
#include <functional>
#include <string>
#include <vector>

#include "engine/frame/Routine.h"
#include "rewards/RewardSeams.h"

namespace Zeph {

class OfferwallLedgerClient : public IRewardOfferwallLedger {
public:
    static constexpr const char* FUNCTION_NAME = "ConfirmOfferwallSpend";
    void ConfirmSpend(const std::string& currencyName, int amount, std::function<void(int confirmedAmount)> answer) override;

private:
    std::vector<Engine::RoutineHandle> m_calls;
};

}  // namespace Zeph
