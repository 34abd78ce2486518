/*
 * Sends each backend call as a JSON POST and turns the reply into a success or error callback.
 * MakeApiCall refuses what cannot be sent, then ClientForThisRuntime supplies an HTTP client tied
 * to the current runtime's dispatch queue. The reply goes to Answer, which uses FromTransport when
 * no usable HTTP answer came and otherwise unpacks the JSON envelope. One static Transport holds
 * the client, shared by the calls, the in-flight count, the wait and Shutdown.
 */
#include "services/backend/PlayFabHttp.h"

#include <memory>

#include "engine/frame/Runtime.h"
#include "engine/net/HttpClient.h"
#include "services/backend/PlayFabSettings.h"

namespace PlayFab {

namespace {

struct Transport {
    std::unique_ptr<Engine::HttpClient> client;
    // Weak, so this static does not keep a finished runtime's queue alive; it only tells which
    // queue the client was built for.
    std::weak_ptr<Engine::DispatchQueue> queue;
};

Transport& transport() {
    static Transport instance;
    return instance;
}

Engine::HttpClient* ClientForThisRuntime() {
    auto* runtime = Engine::Runtime::Current();
    if (!runtime) return nullptr;
    auto queue = runtime->dispatchQueue();
    auto& t = transport();
    // Once the old runtime's queue is destroyed, lock() gives null, which differs from the new
    // queue, so the client is rebuilt instead of staying tied to a dead queue.
    if (!t.client || t.queue.lock() != queue) {
        t.client.reset();
        Engine::HttpClientOptions options;
        options.dispatchQueue = queue;
        t.client = std::make_unique<Engine::HttpClient>(options);
        t.queue = queue;
    }
    return t.client.get();
}

PlayFabError FromTransport(const Engine::HttpResponse& response) {
    using Engine::HttpResult;
    switch (response.result) {
    case HttpResult::TimedOut: return PlayFabError::Make(PlayFabErrorCode::RequestTimedOut, "The backend did not answer in time");
    case HttpResult::TooLarge: return PlayFabError::Make(PlayFabErrorCode::DataLengthExceeded, "The backend's answer is too large");
    case HttpResult::Cancelled: return PlayFabError::Make(PlayFabErrorCode::ConnectionError, "The call was cancelled");
    default: return PlayFabError::Make(PlayFabErrorCode::ConnectionError, "Cannot reach the backend: " + response.error);
    }
}

// A missing or mistyped member gives the fallback: for "code":"200", sent as a string, get<int>
// throws and the caller receives the HTTP status it passed in.
template <class T> T ReadOr(const nlohmann::json& j, const char* key, T fallback) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    try {
        return it->get<T>();
    } catch (const nlohmann::json::exception&) {
        return fallback;
    }
}

void Answer(const Engine::HttpResponse& response, const PlayFabHttp::SuccessCallback& onSuccess, const ErrorCallback& onError) {
    using Engine::HttpResult;
    // HttpError goes on to the parser, because an error status can still carry an envelope with
    // the backend's own code and message.
    if (response.result != HttpResult::Success && response.result != HttpResult::HttpError) {
        if (onError) onError(FromTransport(response));
        return;
    }
    const auto envelope = nlohmann::json::parse(response.body, nullptr, false);
    if (envelope.is_discarded() || !envelope.is_object()) {
        if (onError) onError(PlayFabError::Make(PlayFabErrorCode::JsonParseError, "The backend's answer is not JSON", static_cast<int>(response.responseCode)));
        return;
    }
    const int code = ReadOr<int>(envelope, "code", static_cast<int>(response.responseCode));
    auto data = envelope.find("data");
    // A "data" member that is null still counts as present and reaches onSuccess; an HTTP success
    // whose envelope says code 400 takes the error path.
    if (response.result == HttpResult::Success && code == 200 && data != envelope.end()) {
        if (onSuccess) onSuccess(*data);
        return;
    }
    PlayFabError error;
    error.HttpCode = code;
    error.HttpStatus = ReadOr<std::string>(envelope, "status", "");
    error.ErrorName = ReadOr<std::string>(envelope, "error", "");
    // The cast keeps numbers the enum does not list: 9999 stays 9999 in Error, and ErrorName
    // becomes "Unknown" only if the envelope gave no name.
    error.Error = static_cast<PlayFabErrorCode>(ReadOr<int>(envelope, "errorCode", static_cast<int>(PlayFabErrorCode::Unknown)));
    error.ErrorMessage = ReadOr<std::string>(envelope, "errorMessage", "");
    error.ErrorDetails = ReadOr<std::map<std::string, std::vector<std::string>>>(envelope, "errorDetails", {});
    if (error.ErrorName.empty()) error.ErrorName = std::string(ToString(error.Error));
    if (error.ErrorMessage.empty() && data == envelope.end() && code == 200) error.ErrorMessage = "The backend's answer holds no data";
    if (onError) onError(error);
}

} // namespace

void PlayFabHttp::MakeApiCall(std::string_view path, const nlohmann::json& request, AuthKind auth, const std::string& secretKey,
                              SuccessCallback onSuccess, ErrorCallback onError) {
    // Captures onError by reference, so it works only until onError is moved into the Send
    // callback below.
    auto refuse = [&](PlayFabErrorCode code, std::string message) {
        if (onError) onError(PlayFabError::Make(code, std::move(message)));
    };
    if (PlayFabSettings::ServerUrl.empty()) return refuse(PlayFabErrorCode::ServiceUnavailable, "No backend is configured (offline)");
    if (auth == AuthKind::SessionTicket && PlayFabSettings::ClientSessionTicket.empty())
        return refuse(PlayFabErrorCode::NotAuthenticated, "Not logged in: the call needs a session");
    if (auth == AuthKind::SecretKey && secretKey.empty()) return refuse(PlayFabErrorCode::InvalidSecretKey, "No title secret is configured");
    auto* client = ClientForThisRuntime();
    if (!client) return refuse(PlayFabErrorCode::ServiceUnavailable, "No engine runtime to deliver the answer");

    auto http = Engine::HttpRequest::Post(PlayFabSettings::ServerUrl + std::string(path), request.dump());
    http.timeoutSeconds = PlayFabSettings::TimeoutSeconds;
    http.maxResponseBytes = PlayFabSettings::MaxResponseBytes;
    if (!PlayFabSettings::TitleId.empty()) http.headers.emplace_back("X-TitleId", PlayFabSettings::TitleId);
    if (auth == AuthKind::SessionTicket) http.headers.emplace_back("X-Authorization", PlayFabSettings::ClientSessionTicket);
    if (auth == AuthKind::SecretKey) http.headers.emplace_back("X-SecretKey", secretKey);
    client->Send(std::move(http), [onSuccess = std::move(onSuccess), onError = std::move(onError)](const Engine::HttpResponse& response) {
        Answer(response, onSuccess, onError);
    });
}

int PlayFabHttp::inFlightCount() {
    auto& t = transport();
    return t.client ? t.client->inFlightCount() : 0;
}

bool PlayFabHttp::WaitForAnswers() {
    auto& t = transport();
    if (!t.client || t.client->inFlightCount() == 0) return true;
    // The extra second leaves room for a call that times out at the limit to be answered within
    // the wait: 15 s gives 16 s.
    return t.client->WaitForAnswers(PlayFabSettings::TimeoutSeconds + 1.0);
}

void PlayFabHttp::Shutdown() {
    auto& t = transport();
    // A MakeApiCall after this builds a new client if a runtime is still current.
    t.client.reset();
    t.queue.reset();
}

} // namespace PlayFab
