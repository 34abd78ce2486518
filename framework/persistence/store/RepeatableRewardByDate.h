#pragma once
// Repeatable rewards: a purchase that pays out part of its rewards once per
// local calendar day until its expiry date. Records live in the purchase
// manager's inventory ("VuPurchaseManager"), so they are saved with the save.
// "Now" is the engine's wall clock (local time), so tests can move it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/collections/IRestriction.h"
#include "core/base/DateTime.h"
#include "persistence/economy/VuInventory.h"
#include "persistence/economy/VuReward.h"
#include "persistence/store/VuPurchaseItem.h"

namespace Hexling::Core {

class IRepeatableReward {
public:
    virtual ~IRepeatableReward() = default;
    virtual std::optional<std::string> id() const = 0;        // the purchase item bought
    virtual bool isExpired() const = 0;                       // no longer pays out
    virtual int usesRemaining() const = 0;                    // claims still possible, today included
    virtual DateTime purchaseDate() const = 0;
    virtual DateTime lastClaimedDate() const = 0;
    virtual bool IsClaimableNow() const = 0;                  // a claim now would pay out
    virtual std::vector<VuReward> Claim() = 0;                // claims and gives the rewards; nothing when not claimable
};

class RepeatableRewardByDate : public VuInventoryItem, public IRepeatableReward {
public:
    RepeatableRewardByDate();                                               // purchased now, never claimed
    explicit RepeatableRewardByDate(const Store::VuPurchaseItem& purchaseItem);

    std::optional<std::string> _id;
    DateTime _purchaseDate;
    DateTime _lastClaimedDate;
    DateTime ExpireDate;                                      // the first instant it no longer pays out
    std::optional<std::vector<VuReward>> Content;             // the rewards each claim gives

    std::optional<std::string> id() const override { return _id; }
    bool isExpired() const override;
    int usesRemaining() const override;
    DateTime purchaseDate() const override { return _purchaseDate; }
    DateTime lastClaimedDate() const override { return _lastClaimedDate; }
    bool IsClaimableNow() const override;
    std::vector<VuReward> Claim() override;
    bool Equals(const VuInventoryItem& other) const override;

    void ZephJsonWrite(JsonWriter& writer) const override { Json::WriteRecord(writer, *this); }
    void ZephJsonRead(const nlohmann::json& node) override { Json::ReadRecordMembers(node, *this); }
    friend auto ZephJsonMembers(const RepeatableRewardByDate*) {
        using Json::Field;
        return std::make_tuple(Field("id", &RepeatableRewardByDate::_id), Field("purchaseDate", &RepeatableRewardByDate::_purchaseDate),
                               Field("lastClaimedDate", &RepeatableRewardByDate::_lastClaimedDate),
                               Field("ExpireDate", &RepeatableRewardByDate::ExpireDate),
                               Field("Content", &RepeatableRewardByDate::Content));
    }
};

// Admits the repeatable rewards whose IsClaimableNow() equals `claimable`; refuses every other item.
class VuRepeatableRewardClaimableRestriction : public IRestriction<VuInventoryItem> {
public:
    explicit VuRepeatableRewardClaimableRestriction(bool isClaimable) : claimable(isClaimable) {}
    bool claimable;
    bool CanUseItem(const VuInventoryItem& item) const override;
};

// Admits the repeatable rewards of that purchase item identifier; refuses every other item.
class VuRepeatableRewardIDRestriction : public IRestriction<VuInventoryItem> {
public:
    explicit VuRepeatableRewardIDRestriction(std::string rewardID) : id(std::move(rewardID)) {}
    std::string id;
    bool CanUseItem(const VuInventoryItem& item) const override;
};

} // namespace Hexling::Core
