#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace PlayFab {

struct EmbeddedBackendOptions {
    std::filesystem::path databasePath;
    std::filesystem::path seedFolder;       // title data and catalogues for the first start
    std::filesystem::path contentFolder;    // assets the backend's content bucket is filled from on its first start
    std::string contentVersion;             // the game's version the content is for
    std::string titleId;
    std::string titleSecret;                // authorises server calls and bucket uploads (an operator's tool); empty: both refused
};

// A backend running inside the game's own process (the local server). The
// program that links one installs its factory; the game starts it by default.
class IEmbeddedBackend {
public:
    virtual ~IEmbeddedBackend() = default;
    virtual bool Start(const EmbeddedBackendOptions& options, std::string* error) = 0;   // listen on 127.0.0.1, a free port
    virtual std::string url() const = 0;
    virtual void Stop() = 0;
};

// Where the game finds its embedded backend. Main thread (factories install at start-up).
class EmbeddedBackend {
public:
    using Factory = std::function<std::unique_ptr<IEmbeddedBackend>()>;
    static void SetFactory(Factory factory);
    static std::unique_ptr<IEmbeddedBackend> Create();   // empty when no program part installed one
};

} // namespace PlayFab
