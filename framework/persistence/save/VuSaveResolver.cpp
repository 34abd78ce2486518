/*
 * Chooses between the local and the cloud save by comparing format version, then device, then save
 * number, stopping at the first rule that decides. ResolveSaves keeps copies of both contexts and
 * records its answer in resolution as well as returning it. AskUserToPickSave is a separate step
 * that answers through its callback; ResolveSaves does not call it.
 */
#include "persistence/save/VuSaveResolver.h"

#include <string>

#include "persistence/PersistenceLog.h"

namespace Hexling::Core::Serialization {
namespace {

std::string Text(std::int64_t value) { return std::to_string(value); }

std::string Pair(std::string_view head, const std::string& local, std::string_view middle, const std::string& cloud) {
    std::string message(head);
    message += local;
    message += middle;
    message += cloud;
    return message;
}

} // namespace

std::string_view ToString(SaveResolution resolution) {
    switch (resolution) {
    case SaveResolution::useLocal: return "useLocal";
    case SaveResolution::useCloud: return "useCloud";
    case SaveResolution::askUser: return "askUser";
    case SaveResolution::invalidCouldNotResolve: return "invalidCouldNotResolve";
    }
    return "unknown";
}

SaveResolution VuSaveResolver::ResolveSaves(VuLoadingContext& local, VuLoadingContext& cloud) {
    // Keep copies of the two contexts (they share the databases) for whoever reads the last resolution.
    localSaveContext = std::make_shared<VuLoadingContext>(local);
    // Copying a context copies its shared pointer, so later changes to the database show through
    // these copies as well.
    cloudSaveContext = std::make_shared<VuLoadingContext>(cloud);
    resolution = SaveResolution::useLocal;

    // A missing or unreadable version reads as 0 and loses to any higher one: local 0 against
    // cloud 3 gives useCloud.
    const std::uint32_t localFormat = local.saveFormatVersion();
    const std::uint32_t cloudFormat = cloud.saveFormatVersion();
    if (localFormat < cloudFormat) {
        Log::Info(Pair("[VuSaveResolver] Resolving cloud save because the cloud save was made with a newer save format.\n"
                       "Local save format: ", Text(localFormat), ", Cloud save format: ", Text(cloudFormat)));
        // The assignment yields the assigned value, so one statement both records and returns the
        // answer.
        return resolution = SaveResolution::useCloud;
    }
    if (cloudFormat < localFormat) {
        Log::Info(Pair("[VuSaveResolver] Resolving local save because the cloud save was made with an older save format.\n"
                       "Local save format: ", Text(localFormat), ", Cloud save format: ", Text(cloudFormat)));
        return resolution = SaveResolution::useLocal;
    }

    // The formats are equal from here on, so the device and the save number decide.
    const std::int32_t localNumber = local.saveNumber();
    const std::int32_t cloudNumber = cloud.saveNumber();
    const Hexling::Core::HashedString localDevice = local.deviceGuid();
    const Hexling::Core::HashedString cloudDevice = cloud.deviceGuid();
    // Without this test, two saves that both lack a device GUID could pass as made by the same
    // device.
    const bool cloudStamped = !Hexling::Core::HashedString::IsNullOrEmpty(cloudDevice);

    if (cloudStamped && cloudDevice == localDevice) {
        // On the same device the cloud is expected not to be ahead. Local 5 against cloud 8 asks
        // the user, while local 8 against cloud 8 or less keeps the local save.
        if (localNumber < cloudNumber) {
            Log::Info(Pair("[VuSaveResolver] Unable to resolve local/cloud save. Both saves were made by the save device, "
                           "but the local save has a smaller save number than the cloud\nLocal save numer: ",
                           Text(localNumber), ", Cloud save number: ", Text(cloudNumber)));
            return resolution = SaveResolution::askUser;
        }
        Log::Info(Pair("[VuSaveResolver] Resolving local save because the cloud save was made by this device.\n"
                       "Local save guid: ", localDevice.AsString(), ", Cloud save guid: ", cloudDevice.AsString()));
        return resolution = SaveResolution::useLocal;
    }

    // Here the cloud save comes from another device or has no stamp. A higher number wins without
    // asking: local 5 against cloud 8 gives useCloud.
    if (localNumber < cloudNumber) {
        Log::Info(Pair("[VuSaveResolver] Resolving cloud save because the cloud save was made by another device (or is not "
                       "stamped) and has a larger save number.\nLocal save number: ",
                       Text(localNumber), ", Cloud save number: ", Text(cloudNumber)));
        return resolution = SaveResolution::useCloud;
    }
    // The cloud number is now equal or smaller, so an unstamped cloud save with 5 against a local
    // 5 loses to the local one.
    if (!cloudStamped) {
        Log::Info(Pair("[VuSaveResolver] Resolving local save because the cloud save has a smaller save number and is not "
                       "stamped with a device GUID\nLocal save number: ",
                       Text(localNumber), ", Cloud save number: ", Text(cloudNumber)));
        return resolution = SaveResolution::useLocal;
    }
    // What remains is a stamped save from another device whose number is not larger. Equal numbers
    // end here too: 5 against 5 gives askUser, since the two devices may have progressed
    // separately.
    Log::Info(Pair("[VuSaveResolver] Unable to resolve local/cloud save because the cloud save was made by another device "
                   "but has a smaller save number.\nLocal save number: ",
                   Text(localNumber), ", Cloud save number: ", Text(cloudNumber)));
    return resolution = SaveResolution::askUser;
}

void VuSaveResolver::AskUserToPickSave(VuLoadingContext&, VuLoadingContext&, PickCallback callback) {
    Log::Error("[VuSaveResolver] AskUserToPickSave is not supported. This will always result in 'cloud'");
    // The callback runs before this method returns, and an empty one is skipped. The resolution
    // member keeps the answer of the last ResolveSaves.
    if (callback) callback(SaveResolution::useCloud);
}

} // namespace Hexling::Core::Serialization
