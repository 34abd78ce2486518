#pragma once
// Save resolution: which of a local and a cloud save to load when both hold data.
#include <cstdint>
#include <functional>
#include <string_view>

namespace Hexling::Core::Serialization {

class VuLoadingContext;

enum class SaveResolution : std::int32_t {
    useLocal = 0,
    useCloud = 1,
    askUser = 2,
    invalidCouldNotResolve = 900,
};

std::string_view ToString(SaveResolution resolution);

class ISaveResolver {
public:
    using PickCallback = std::function<void(SaveResolution)>;

    virtual ~ISaveResolver() = default;
    // Decides synchronously from the two copies' loading contexts.
    virtual SaveResolution ResolveSaves(VuLoadingContext& localSaveContext, VuLoadingContext& cloudSaveContext) = 0;
    // Lets the player choose; calls `callback` exactly once, now or later on the
    // main thread, with useLocal or useCloud. The load stays suspended until then.
    virtual void AskUserToPickSave(VuLoadingContext& localSaveContext, VuLoadingContext& cloudSaveContext,
                                   PickCallback callback) = 0;
};

} // namespace Hexling::Core::Serialization
