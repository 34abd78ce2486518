/*
 * Feeds analytics records into a collector client that is pumped once per frame. Post filters the
 * parameters, wraps them with time and session and enqueues the record; sending happens later,
 * from the pump routine. The destination owns the client and the routine only watches it, so the
 * routine ends by itself once the destination is gone.
 */
#include "analytics/destinations/CollectorDestination.h"

#include <algorithm>
#include <cctype>

#include "core/base/DateTime.h"
#include "core/ids/HexlingID.h"
#include "engine/frame/Routine.h"
#include "engine/frame/Runtime.h"
#include "engine/platform/Application.h"
#include "services/backend/PlayFabSettings.h"

namespace Hexling::Unity::Analytics {

namespace {
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

Engine::Routine PumpWhileAlive(std::weak_ptr<Collector::CollectorClient> client) {
    while (true) {
        // A weak pointer is locked anew each frame, so the routine never keeps the client alive on
        // its own.
        auto live = client.lock();
        if (!live) co_return;
        // Refreshed before each pump, since the server address can change after the client was
        // built.
        live->SetBaseUrl(PlayFab::PlayFabSettings::ServerUrl);
        live->Pump();
        // Locals of a coroutine survive a yield; without this reset the client would be held
        // between frames and the loop would never end.
        live.reset();
        co_yield nullptr;
    }
}
} // namespace

Collector::CollectorOptions CollectorDestination::DefaultOptions(const std::string& collectorName) {
    Collector::CollectorOptions options;
    options.collector = collectorName;
    options.baseUrl = PlayFab::PlayFabSettings::ServerUrl;
    options.queueFile = Engine::Application::persistentDataPath() / "analytics" / (collectorName + ".queue.json");
    // A function rather than a value, so a ticket that arrives after construction is seen.
    options.sessionTicket = [] { return PlayFab::PlayFabSettings::ClientSessionTicket; };   // events wait for the login
    return options;
}

CollectorDestination::CollectorDestination(std::string collectorName)
    : m_client(std::make_shared<Collector::CollectorClient>(DefaultOptions(collectorName))) {
    // Without a current runtime no pump is started here.
    if (auto* runtime = Engine::Runtime::Current()) runtime->StartRoutine(PumpWhileAlive(m_client), "CollectorPump:" + collectorName);
}

CollectorDestination::~CollectorDestination() = default;

// Ignores case and matches whole keys or endings after ":" or "_": "lastName" and "user:email"
// match, "nickname" does not.
bool CollectorDestination::IsPersonalDataKey(const std::string& key) {
    static const char* const kPersonal[] = {"first_name", "firstname", "last_name", "lastname", "gender", "email", "e_mail", "e-mail"};
    const auto lower = Lower(key);
    for (const char* personal : kPersonal)
        if (lower == personal || lower.ends_with(std::string(":") + personal) || lower.ends_with(std::string("_") + personal)) return true;
    return false;
}

CollectorDestination::AnalyticParameters CollectorDestination::WithoutPersonalData(const AnalyticParameters& parameters) {
    // Anything that is not an object becomes an empty one, so a record always has a parameters
    // object.
    if (!parameters.is_object()) return AnalyticParameters::object();
    AnalyticParameters kept = AnalyticParameters::object();
    for (auto it = parameters.begin(); it != parameters.end(); ++it)
        if (!IsPersonalDataKey(it.key())) kept[it.key()] = it.value();
    return kept;
}

// The filter runs here, on the way into the queue, so derived destinations need not repeat it. The
// dump and parse turn the filtered parameters into the plain JSON type of the record.
void CollectorDestination::Post(const std::string& kind, const std::string& name, AnalyticParameters parameters) {
    nlohmann::json record = {
        {"kind", kind},
        {"name", name},
        {"parameters", nlohmann::json::parse(WithoutPersonalData(parameters).dump())},
        {"time", Hexling::Core::DateTime::UtcNow().ToString()},
        {"session", Hexling::Core::HexlingID::sessionID().value_or("")},
    };
    m_client->Enqueue(std::move(record));
}

} // namespace Hexling::Unity::Analytics
