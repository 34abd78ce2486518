/*
 * Converts the state of a rotating-cards pool to and from JSON and keeps it in the profile under
 * the pool ID. Callers work on a copy: they load it, change it and must hand it to StoreInProfile
 * for the change to last.
 */
#include "rewards/handlers/RotatingCardsInfo.h"

#include "core/base/VuLogger.h"
#include "core/json/JsonCodec.h"
#include "core/json/JsonWriter.h"
#include "profile/PlayerInfo.h"

namespace Zeph {

nlohmann::json RotatingCardsInfo::ToJson() const {
    Hexling::Core::JsonWriter writer;
    Hexling::Core::Json::Write(writer, *this);
    return nlohmann::json::parse(writer.Take());
}

std::optional<RotatingCardsInfo> RotatingCardsInfo::FromJson(const nlohmann::json& json) {
    // Read failures arrive as exceptions; they are logged and turned into none, so one bad record
    // does not stop the caller.
    try {
        RotatingCardsInfo info;
        Hexling::Core::Json::Read(json, info);
        return info;
    } catch (const std::exception& failure) {
        Hexling::Core::VuLogger::LogErrorFormat("Store", "[RotatingCardsInfo] Unreadable rotating card list: {0}", failure.what());
        return std::nullopt;
    }
}

std::optional<RotatingCardsInfo> RotatingCardsInfo::LoadFromProfile(const std::string& poolID) {
    auto profile = PlayerInfo::Get();
    if (!profile) return std::nullopt;
    const auto found = profile->rotatingCardLists.find(poolID);
    if (found != profile->rotatingCardLists.end()) {
        if (auto info = FromJson(found->second)) return info;
    }
    RotatingCardsInfo fresh;
    // Overwrites an unreadable entry as well, so its old picks and refresh count are gone and the
    // error is not logged again on the next load.
    profile->rotatingCardLists[poolID] = fresh.ToJson();
    return fresh;
}

void RotatingCardsInfo::StoreInProfile(const std::string& poolID, const RotatingCardsInfo& info) {
    if (auto profile = PlayerInfo::Get()) profile->rotatingCardLists[poolID] = info.ToJson();
}

}  // namespace Zeph
