#include "core/ids/HexlingID.h"

#include <unordered_map>

#include "core/base/ListenerList.h"
#include "core/base/VuLogger.h"
#include "core/reflection/VuInstanceImporter.h"

namespace Hexling::Core {

namespace {

struct State {
    std::optional<std::vector<std::shared_ptr<IIDProvider>>> providers;
    std::function<std::vector<std::shared_ptr<IIDProvider>>()> builder;
    VuNonPersistentIDProvider session;
    std::unordered_map<HashedString, ListenerList<const std::string&, const std::optional<std::string>&>, HashedStringHasher> listeners;
};

State& state() {
    static State s;
    return s;
}

bool NonEmpty(const std::optional<std::string>& value) { return value && !value->empty(); }

}  // namespace

const std::vector<std::shared_ptr<IIDProvider>>& HexlingID::idProviders() {
    State& s = state();
    if (!s.providers) {
        s.providers.emplace();
        try {
            if (s.builder) *s.providers = s.builder();
            else *s.providers = VuInstanceImporter::defaultActivator().ImportAll<IIDProvider>("Hexling.Core.HexlingID");
        } catch (const std::exception& e) {
            VuLogger::LogException(e);
            s.providers->clear();
        }
    }
    return *s.providers;
}

void HexlingID::SetProviderBuilder(std::function<std::vector<std::shared_ptr<IIDProvider>>()> builder) {
    state().builder = std::move(builder);
    state().providers.reset();
}

VuNonPersistentIDProvider& HexlingID::nonPersistentIDProvider() { return state().session; }

std::optional<std::string> HexlingID::GetID(const HashedString& name, bool createWhenMissing) {
    for (const auto& provider : idProviders()) {
        if (!provider) continue;
        if (auto value = provider->GetID(name); NonEmpty(value)) return value;
    }
    return createWhenMissing ? CreateID(name) : std::nullopt;
}

std::optional<std::string> HexlingID::CreateID(const HashedString& name) {
    for (const auto& provider : idProviders()) {
        if (!provider || !provider->supportsIDCreation()) continue;
        if (auto value = provider->CreateID(name); NonEmpty(value)) {
            Notify(name, value);
            return value;
        }
    }
    return std::nullopt;
}

bool HexlingID::SetID(const HashedString& name, const std::optional<std::string>& value) {
    for (const auto& provider : idProviders()) {
        if (!provider || !provider->supportsIDAssigning()) continue;
        if (provider->SetID(name, value)) {
            Notify(name, value);
            return true;
        }
    }
    return false;
}

std::optional<std::string> HexlingID::sessionID() {
    auto& provider = state().session;
    if (auto value = provider.GetID(COMMON_ID_SESSION); NonEmpty(value)) return value;
    if (!provider.supportsIDCreation()) return std::nullopt;
    auto created = provider.CreateID(COMMON_ID_SESSION);
    if (NonEmpty(created)) Notify(COMMON_ID_SESSION, created);
    return created;
}

void HexlingID::setSessionID(const std::optional<std::string>& value) {
    state().session.SetID(COMMON_ID_SESSION, value);
    Notify(COMMON_ID_SESSION, value);
}

HexlingID::ListenerId HexlingID::RegisterIDChangedListener(const HashedString& name, IDChangedCallback callback) {
    return state().listeners[name].Add(std::move(callback));
}

void HexlingID::RemoveIDChangedListener(const HashedString& name, ListenerId id) {
    auto it = state().listeners.find(name);
    if (it == state().listeners.end()) return;
    it->second.Remove(id);
}

void HexlingID::RemoveAllIDChangedListeners() { state().listeners.clear(); }

void HexlingID::Notify(const HashedString& name, const std::optional<std::string>& value) {
    auto it = state().listeners.find(name);
    if (it == state().listeners.end()) return;
    it->second.Dispatch(name.AsString(), value);   // a callback may add or remove listeners
}

void HexlingID::ResetForTests() {
    State& s = state();
    s.providers.reset();
    s.builder = nullptr;
    s.session.Clear();
    s.listeners.clear();
}

}  // namespace Hexling::Core
