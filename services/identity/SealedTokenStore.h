#pragma once
// SealedTokenStore: where the identity stand-ins keep a renewable access token between starts,
// as a provider's own client keeps it on the device. The token lives in one file of the
// persistent-data folder, sealed with AES-256-GCM under a key derived from the device's
// unique identifier, and is replaced atomically; a file that does not open (another device,
// a damaged file) reads as no token. The seal keeps the token out of plain sight (backups of
// the data folder, crash attachments); it is not a keystore. Nothing here logs the token.
// Main thread.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace Identity {

struct StoredToken {
    std::string token;
    std::int64_t expiresTicks = 0;   // engine clock ticks, UTC
};

class SealedTokenStore {
public:
    explicit SealedTokenStore(std::string name);   // the file name, under "Identity/" of the persistent-data folder

    std::optional<StoredToken> Read() const;
    bool Write(const std::optional<StoredToken>& token) const;   // none removes the file
    std::filesystem::path path() const;

private:
    std::string m_name;
};

} // namespace Identity
