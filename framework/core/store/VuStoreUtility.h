#pragma once
// The names of the platform stores, and the store of the running platform
// (set by the loader at wake-up: "iOS:AppStore" on iOS, "Android:GooglePlay"
// on Android, none elsewhere).

#include <optional>
#include <string>

namespace Hexling::Core::Store {

struct VuStoreUtility {
    static constexpr const char* IOS_APPSTORE = "iOS:AppStore";
    static constexpr const char* ANDROID_GOOGLEPLAY = "Android:GooglePlay";
    static constexpr const char* WEB_KONGREGATE = "Web:Kongregate";
    static constexpr const char* DESKTOP_STEAM = "Desktop:Steam";

    static inline std::optional<std::string> currentStoreName;
};

} // namespace Hexling::Core::Store
