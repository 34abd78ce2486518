#pragma once

#include <cstddef>
#include <string>

namespace PlayFab {

// The backend library's process-wide configuration and session: where the
// backend is, the title, and the client session ticket that every client call
// carries. The game's backend client writes the session before each call;
// code that calls the library directly relies on what it wrote. Main thread.
//
// Trap: the session ticket is a credential; nothing here logs or stores it.
struct PlayFabSettings {
    static inline std::string ServerUrl;                    // "http://127.0.0.1:8123"; empty: no backend (offline)
    static inline std::string TitleId;
    static inline std::string ClientSessionTicket;          // empty: no session; client calls are refused
    static inline double TimeoutSeconds = 15.0;             // every call
    static inline std::size_t MaxResponseBytes = 8u * 1024u * 1024u;
    static void ResetSession() { TitleId.clear(); ClientSessionTicket.clear(); }
};

} // namespace PlayFab
