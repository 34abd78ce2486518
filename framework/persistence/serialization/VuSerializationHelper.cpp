/*
 * Routes each save or load to the callbacks filed under a packed format version. Construction
 * fills two ordered maps from the helpee's table, and nothing refills them later. Save looks up
 * one exact key; Load does the same, or walks a range of keys in ascending order when
 * shouldMigrateLoadCalls is set. saveVersionFormat is read at call time, so it has to be set
 * before the first Save or Load, or a default Version stands in for it.
 */
#include "persistence/serialization/VuSerializationHelper.h"

#include "persistence/PersistenceLog.h"

namespace Hexling::Core::Serialization {

using Hexling::Core::Version;

// Calls back into the owner at once, so the owner must be ready to declare its methods. The
// collected callbacks hold its raw pointer, so it must also outlive this helper.
VuSerializationHelper::VuSerializationHelper(IVersionedMethodProvider* owner) : helpee(owner) { FindMethods(); }

void VuSerializationHelper::FindMethods() {
    m_saveMethods.clear();
    m_loadMethods.clear();
    if (!helpee) return;
    VersionedMethodTable table;
    helpee->DeclareVersionedMethods(table);

    for (const auto& entry : table.saveEntries()) {
        if (!entry.callback) {
            Log::Error("[VuSerializationHelper] Unable to create save delegate for function \"" + entry.name + "\"");
            continue;
        }
        m_saveMethods[entry.attribute.version.AsUInt()].push_back(entry.callback);
    }
    for (const auto& entry : table.loadEntries()) {
        // The lookup creates the key before the callback is checked. The migration cascade then
        // meets an empty list at that version and stops, instead of passing over the format
        // unnoticed.
        auto& callbacks = m_loadMethods[entry.attribute.version.AsUInt()];
        if (!entry.callback) {
            // The version is entered without a callback; one that already has callbacks keeps them.
            Log::Error("[VuSerializationHelper] Unable to create load delegate for function \"" + entry.name + "\"");
            continue;
        }
        callbacks.push_back(entry.callback);
    }
}

std::optional<Version> VuSerializationHelper::GetVersionFromLoadContext(VuLoadingContext& loadingContext) {
    // A save without a stored version is taken to be in the current format, or 0 when none is set.
    // A value is always returned here, so the callers' own fallback matters only for overrides
    // that return nullopt.
    const std::uint32_t fallback = saveVersionFormat ? saveVersionFormat->AsUInt() : 0u;
    return Version(loadingContext.LoadObject<std::uint32_t>(VuLoadingContext::SAVE_FORMAT_VERSION, fallback));
}

// Returning nullopt leaves the choice to saveVersionFormat; an override can pick a format per
// context.
std::optional<Version> VuSerializationHelper::GetVersionForSaveContext(VuSavingContext&) { return std::nullopt; }

void VuSerializationHelper::Save(VuSavingContext& context) {
    std::optional<Version> format = GetVersionForSaveContext(context);
    if (!format) format = saveVersionFormat;
    const Version version = format.value_or(Version());
    // The match needs the full packed version; versionMask plays no part in it.
    const auto found = m_saveMethods.find(version.AsUInt());
    if (found != m_saveMethods.end() && !found->second.empty()) {
        for (const auto& callback : found->second) callback(context);
        return;
    }
    Log::Error("[VuSerializationHelper] Save: Could not find save method for version " + version.AsString() + ". Unable to save");
    if (onUnableToSave) onUnableToSave(context);
}

void VuSerializationHelper::Load(VuLoadingContext& context) {
    if (shouldMigrateLoadCalls) {
        LoadAndMigrateToVersion(context, saveVersionFormat.value_or(Version()));
        return;
    }
    const Version version = GetVersionFromLoadContext(context).value_or(saveVersionFormat.value_or(Version()));
    Log::Info("[VuSerializationHelper] Load: Last saved version was " + version.AsString());
    const auto found = m_loadMethods.find(version.AsUInt());
    if (found != m_loadMethods.end() && !found->second.empty()) {
        for (const auto& callback : found->second) callback(context);
        return;
    }
    // Set before the callback runs, so onUnableToLoad sees the failed result and has the last word
    // on it.
    context.loadResult = VuLoadingContext::LoadResult::ErrorOccuredUseBackup;
    Log::Error("[VuSerializationHelper] Load: Unable to find load method for version " + version.AsString());
    if (onUnableToLoad) onUnableToLoad(context);
}

std::vector<VuSerializationHelper::VersionedLoad> VuSerializationHelper::GetAllLoadMethodsBetweenVersions(
    const Version& minimumVersion, const Version& maximumVersion) const {
    std::vector<VersionedLoad> methods;
    // With keys 44, 60 and 100 and bounds 50 to 100, lower_bound lands on 60 and the result holds
    // 60 and 100. Versions with an empty callback list are included, and the lists are copies.
    for (auto it = m_loadMethods.lower_bound(minimumVersion.AsUInt());
         it != m_loadMethods.end() && it->first <= maximumVersion.AsUInt(); ++it) {
        methods.emplace_back(Version(it->first), it->second);
    }
    return methods;
}

// Each step builds on the one before: a save in format 44, with load methods for 44, 60 and 100
// and a highest version of 100, runs all three in that order against the same context.
void VuSerializationHelper::LoadAndMigrateToVersion(VuLoadingContext& context, const Version& highestVersionToLoad) {
    const Version lowest = GetVersionFromLoadContext(context).value_or(saveVersionFormat.value_or(Version()));
    Log::Info("[VuSerializationHelper] Load: Last saved version was " + lowest.AsString());
    bool ran = false;
    for (const auto& [version, callbacks] : GetAllLoadMethodsBetweenVersions(lowest, highestVersionToLoad)) {
        if (callbacks.empty()) {
            context.loadResult = VuLoadingContext::LoadResult::ErrorOccuredUseBackup;
        } else {
            for (const auto& callback : callbacks) callback(context);
            ran = true;
        }
        // Checked after each version, so a later step never runs on top of a failed one.
        if (context.loadResult != VuLoadingContext::LoadResult::Successful) {
            Log::Error("[VuSerializationHelper] There was an issue loading the function for version " + version.AsString() +
                       ". Stopping migration cascade");
            return;
        }
    }
    // An empty list has already returned above, so this is reached with ran false only when the
    // range held no version at all, such as a save in format 120 with a highest version of 100.
    if (!ran && onUnableToLoad) onUnableToLoad(context);
}

} // namespace Hexling::Core::Serialization
