// Time restriction group assets as the play-time clock reads them from the resources: a
// text that is no JSON object fails with a std::exception (the loader skips the asset);
// a group that was read builds live groups whose questions about a moment throw at most
// the date arithmetic's std::out_of_range (a window that reaches past year 9999).
// seeds: tests/fuzz/seeds/time_group/*

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "core/base/DateTime.h"
#include "rules/time/SOTimeRestrictionGroup.h"
#include "tests/fuzz/FuzzSupport.h"

using Hexling::Core::DateTime;
using Pemble::Unity::TimeWrappers::SOTimeRestrictionGroup;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::Setup();
    std::shared_ptr<SOTimeRestrictionGroup> asset;
    Fuzz::ThrowsOnly<std::exception>("reading a time group asset", [&] {
        asset = SOTimeRestrictionGroup::FromJson(nlohmann::json::parse(Fuzz::AsText(data, size)), "fuzz");
    });
    if (!asset) return 0;
    Fuzz::ThrowsOnly<std::out_of_range>("asking a time group about a moment", [&] {
        const auto group = asset->GetTimeRestrictionGroup();
        if (!group) return;
        for (const DateTime moment : {DateTime(2000, 1, 1), DateTime(2021, 5, 8), DateTime(2030, 6, 30)}) {
            (void)group->IsValid(moment);
            (void)group->IsExpired(moment);
            (void)group->GetNextValidTime(moment);
            (void)group->GetRemainingValidTime(moment);
        }
    });
    return 0;
}
