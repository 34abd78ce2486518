#pragma once
// VuEnumWallet: a wallet addressed by the members of an enumeration and
// stored under the members' names, so one wallet holds both the members
// ("Soft") and freely named currencies ("fragment_pool1"). The enumeration
// declares its member names with ZEPH_JSON_ENUM. Enumerating (member, amount)
// pairs skips names that are not members.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/base/HashedString.h"
#include "core/json/JsonCodec.h"
#include "persistence/store/VuWallet.h"

namespace Hexling::Core::Store {

template <typename TEnum>
    requires Hexling::Core::Json::NamedEnum<TEnum>
class VuEnumWallet : public VuWallet<Hexling::Core::HashedString> {
public:
    using Base = VuWallet<Hexling::Core::HashedString>;
    using Base::ContainsCurrency;
    using Base::Get;
    using Base::ImposeAddNegativeCurrency;
    using Base::ImposeAddPositiveCurrency;
    using Base::Set;

    VuEnumWallet() = default;
    explicit VuEnumWallet(const VuEnumWallet& other) : Base(other) {}

    double Get(TEnum member) const { return Base::Get(NameOf(member)); }
    void Set(TEnum member, double value) { Base::Set(NameOf(member), value); }
    bool ContainsCurrency(TEnum member) const { return Base::ContainsCurrency(NameOf(member)); }
    bool ImposeAddPositiveCurrency(TEnum member, double amount) { return Base::ImposeAddPositiveCurrency(NameOf(member), amount); }
    bool ImposeAddNegativeCurrency(TEnum member, double amount) { return Base::ImposeAddNegativeCurrency(NameOf(member), amount); }

    // The (member, amount) pairs in insertion order; names that are no member are left out.
    std::vector<std::pair<TEnum, double>> MemberEntries() const {
        std::vector<std::pair<TEnum, double>> members;
        for (const auto& [name, amount] : Entries()) {
            for (const auto& [member, memberName] : ZephJsonEnumNames(static_cast<const TEnum*>(nullptr))) {
                if (memberName == name.AsString()) {
                    members.emplace_back(member, amount);
                    break;
                }
            }
        }
        return members;
    }

    // The hashed name of a member, cached per enumeration type.
    static const Hexling::Core::HashedString& NameOf(TEnum member) {
        static std::unordered_map<std::int64_t, Hexling::Core::HashedString> names;
        const auto value = static_cast<std::int64_t>(member);
        auto found = names.find(value);
        if (found == names.end()) {
            const auto name = Hexling::Core::Json::EnumName(member);
            found = names.emplace(value, Hexling::Core::HashedString(name ? std::string(*name) : std::to_string(value))).first;
        }
        return found->second;
    }
};

} // namespace Hexling::Core::Store
