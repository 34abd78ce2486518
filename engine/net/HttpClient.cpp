// HTTP client: the main-thread side (Send, answers, shutdown) and the transfer
// thread (one curl multi handle; file:// reads; answers posted back).
//
//   1. Main-thread state and answers
//   2. Transfers: setup, callbacks, results
//   3. file:// reads
//   4. The transfer thread's loop
//   5. HttpClient
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <utility>

#include "engine/platform/Application.h"
#include "engine/platform/FileUtil.h"
#include "engine/platform/Log.h"
#include "engine/frame/Runtime.h"

namespace Engine {

namespace {
// Counted over the whole transfer: headerBytes is not reset when a redirect starts a new answer,
// so the headers of all its answers share this 256 KiB.
constexpr std::size_t kMaxHeaderBytes = 256u * 1024u;
constexpr long kMaxRedirects = 5;
// The longest one pass of the transfer thread sleeps. Wake cuts it short, so new requests and
// cancellations normally don't wait for it.
constexpr int kPollMilliseconds = 50;

void InitCurlOnce() {
    // Shared by all clients in the process, so a second HttpClient skips the global set-up, and
    // one being built at the same moment waits until it has finished.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

HttpResponse Failure(HttpResult result, std::string error) {
    HttpResponse response;
    response.result = result;
    response.error = std::move(error);
    return response;
}
} // namespace

// ---- 1. Main-thread state and answers ------------------------------------

struct HttpClient::Live {
    // Has no lock of its own: Send, the cancel handler, the posted answers and the destructor must
    // all touch it on the main thread. The transfer thread holds just a weak pointer and reaches
    // it through the dispatch queue.
    std::unordered_map<std::uint64_t, std::shared_ptr<HttpOperation>> operations;
    std::uint64_t nextId = 0;

    // Whichever answer comes first wins, be it a cancellation or the transfer's own result; a
    // later one finds no entry and is dropped. So an operation taken from this map is finished
    // once.
    void Answer(std::uint64_t id, HttpResponse response) {
        auto it = operations.find(id);
        if (it == operations.end()) return;   // already answered (cancelled)
        auto operation = std::move(it->second);
        // The entry goes before Finish runs, so code called from there may send or cancel requests
        // without meeting this id again or disturbing an iterator still in use. The local pointer
        // keeps the operation alive meanwhile.
        operations.erase(it);
        operation->Finish(std::move(response));
    }
};

// ---- 2. Transfers ---------------------------------------------------------

namespace {

// Must stay at one address while curl works on it: SetUp hands curl pointers to this object, its
// error buffer and its request body. That is why it is passed around in a unique_ptr, whose moves
// leave the object in place.
struct Transfer {
    std::uint64_t id = 0;
    HttpRequest request;
    std::shared_ptr<HttpTransferProgress> progress;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    HttpResponse response;
    std::size_t headerBytes = 0;
    // Set by OnBody and OnHeader when they stop a transfer, because curl's own code then only says
    // that a callback failed. Result reads it to tell the two apart.
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    // Frees what a transfer still owns when it was cancelled, failed to start or was cut off by
    // shutdown. After EasyHandles::Give the easy pointer is null, so a handle kept for reuse is
    // not freed here.
    ~Transfer() {
        if (headerList) curl_slist_free_all(headerList);
        if (easy) curl_easy_cleanup(easy);
    }
};

// Easy handles of finished transfers, reset and used again by the next ones (transfer
// thread only): a handle is costly to make, and its connection stays in the multi
// handle's cache either way.
class EasyHandles {
public:
    explicit EasyHandles(std::size_t keep) : m_keep(keep) {}
    ~EasyHandles() {
        for (CURL* easy : m_idle) curl_easy_cleanup(easy);
    }
    EasyHandles(const EasyHandles&) = delete;
    EasyHandles& operator=(const EasyHandles&) = delete;
    CURL* Take() {
        if (m_idle.empty()) return curl_easy_init();
        CURL* easy = m_idle.back();
        m_idle.pop_back();
        // Without this, options of the last request would carry over, such as NOBODY from a HEAD
        // or a custom method, and so would the pointers to a Transfer that is gone by now.
        curl_easy_reset(easy);   // every option back to its default; connections and caches stay
        return easy;
    }
    // Takes the handle out of the transfer, leaving null behind. With m_keep at 4, four idle
    // handles are kept and a fifth one given back is freed at once. The handle must already be out
    // of the multi handle, and Result must have read it.
    void Give(Transfer& transfer) {
        CURL* easy = std::exchange(transfer.easy, nullptr);
        if (!easy) return;
        if (m_idle.size() < m_keep) {
            m_idle.push_back(easy);
        } else {
            curl_easy_cleanup(easy);
        }
    }

private:
    std::vector<CURL*> m_idle;
    std::size_t m_keep;
};

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    // The body arrives here already decompressed, so the limit applies to the unpacked size: a
    // small gzip answer that grows past it is stopped as well. A body of exactly maxResponseBytes
    // still passes.
    if (transfer.response.body.size() + bytes > transfer.request.maxResponseBytes) {
        transfer.tooLarge = true;
        // Returning a count other than the one received makes curl abort the transfer.
        return 0;
    }
    transfer.response.body.append(data, bytes);
    return bytes;
}

std::string Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    // Text made of nothing but blanks gives an empty string. Without this test, the npos from the
    // search would be used as a start position.
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

// Curl calls this once per header line, status lines and the closing blank line included. The data
// is not null-terminated, so it is read through a view of known length.
std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    transfer.headerBytes += bytes;
    if (transfer.headerBytes > kMaxHeaderBytes) {
        transfer.tooLarge = true;
        return 0;
    }
    std::string_view line(data, bytes);
    if (line.starts_with("HTTP/")) {   // a new answer (after a redirect or 100 Continue): forget the last one's headers
        transfer.response.headers.clear();
        return bytes;
    }
    const auto colon = line.find(':');
    if (colon == std::string_view::npos) return bytes;
    std::string name = Trim(line.substr(0, colon));
    std::string value = Trim(line.substr(colon + 1));
    // Header names ignore case. The length test comes first because curl_strnequal compares just
    // the first 14 characters and would also accept a longer name that begins the same way.
    if (name.size() == 14 && curl_strnequal(name.c_str(), "Content-Length", 14)) {
        try {
            // Ends an oversized answer before its body is downloaded. A value that stoull cannot
            // read throws and is ignored here, since OnBody still counts the bytes that really
            // arrive.
            if (std::stoull(value) > transfer.request.maxResponseBytes) {
                transfer.tooLarge = true;
                return 0;
            }
        } catch (const std::exception&) {
        }
    }
    transfer.response.headers.emplace_back(std::move(name), std::move(value));
    return bytes;
}

// Runs on the transfer thread from inside curl. A non-zero return makes curl abort, which is how a
// cancellation can stop a transfer in the middle of curl_multi_perform.
int OnProgress(void* user, curl_off_t downloadTotal, curl_off_t downloaded, curl_off_t uploadTotal, curl_off_t uploaded) {
    auto& transfer = *static_cast<Transfer*>(user);
    auto& progress = *transfer.progress;
    progress.downloadTotal = downloadTotal;
    progress.downloaded = downloaded;
    progress.uploadTotal = uploadTotal;
    progress.uploaded = uploaded;
    return progress.cancelled ? 1 : 0;
}

double EffectiveTimeout(const HttpRequest& request) {
    return request.timeoutSeconds > 0 ? request.timeoutSeconds : HttpRequest::kDefaultTimeoutSeconds;
}

bool SetUp(Transfer& transfer, EasyHandles& handles) {
    auto& request = transfer.request;
    // Zero stands for the default limit. It is written back into the request because OnBody,
    // OnHeader and Result compare against or print this field.
    if (request.maxResponseBytes == 0) request.maxResponseBytes = HttpRequest::kDefaultMaxResponseBytes;
    transfer.easy = handles.Take();
    if (!transfer.easy) return false;
    CURL* e = transfer.easy;
    const long timeoutMs = static_cast<long>(EffectiveTimeout(request) * 1000.0);
    curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, kMaxRedirects);
    // Curl takes 0 as "no timeout", so a very short one must not round down to it: 0.0004 seconds
    // becomes 0 ms after the cast and is raised to 1 ms.
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, std::max(1L, timeoutMs));
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, std::max(1L, timeoutMs));
    // Keeps curl from using signals for its timeouts, which does not work well in a program with
    // several threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "gzip");   // not brotli: its default level costs more than it saves
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, transfer.errorBuffer);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, &transfer);
    // Curl leaves the progress callback uncalled unless this is switched off, and OnProgress would
    // then neither report nor cancel.
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_PRIVATE, &transfer);
    switch (request.method) {
    case HttpMethod::Get: break;
    case HttpMethod::Head: curl_easy_setopt(e, CURLOPT_NOBODY, 1L); break;
    case HttpMethod::Delete: curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, "DELETE"); break;
    // Falls through to share Post's body set-up. POSTFIELDS alone would send a POST, and the
    // custom request name turns it into PUT.
    case HttpMethod::Put: curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, "PUT"); [[fallthrough]];
    case HttpMethod::Post:
        // Curl keeps this pointer and does not copy the bytes, so the request body must stay
        // unchanged until the transfer ends. The size is given explicitly because a body may
        // contain zero bytes, at which curl would otherwise stop.
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        break;
    }
    for (const auto& [name, value] : request.headers) {
        // Such a header is left out without an error and the request still goes ahead. A line
        // break in a value would start another header line, and a colon in a name would move the
        // split between name and value.
        if (name.find_first_of(":\r\n") != std::string::npos || value.find_first_of("\r\n") != std::string::npos) continue;
        transfer.headerList = curl_slist_append(transfer.headerList, (name + ": " + value).c_str());
    }
    // A header with nothing after the colon tells curl not to send its own. Otherwise larger
    // bodies may wait for a "100 Continue" from the server before they are sent.
    transfer.headerList = curl_slist_append(transfer.headerList, "Expect:");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, transfer.headerList);
    return true;
}

// Moves the response out of the transfer, so it can be called once per transfer, and needs the
// easy handle still in place for the status code.
HttpResponse Result(Transfer& transfer, CURLcode code) {
    HttpResponse response = std::move(transfer.response);
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &response.responseCode);
    // The buffer holds curl's more specific text when there is one; it starts zeroed with each
    // Transfer, so an empty one falls back to the general text for the code.
    const std::string detail = transfer.errorBuffer[0] ? std::string(transfer.errorBuffer) : curl_easy_strerror(code);
    if (code == CURLE_OK) {
        const auto received = static_cast<std::int64_t>(response.body.size());   // after decompression
        // OnProgress counted bytes as they came over the wire. An answer of 1,000 compressed bytes
        // that unpacks to 5,000 ends as 5,000 of 5,000, so progress finishes complete and agrees
        // with the body.
        transfer.progress->downloaded = received;
        transfer.progress->downloadTotal = received;
        // The transfer itself worked, so a 404 keeps its headers and body for the caller. The
        // failures further down clear the body, since it may be cut short.
        if (response.responseCode >= 400) {
            response.result = HttpResult::HttpError;
            response.error = "HTTP " + std::to_string(response.responseCode);
        } else {
            response.result = HttpResult::Success;
        }
        return response;
    }
    response.body.clear();
    // Tested before the codes: a callback that refused data appears as a write error, which would
    // otherwise end up as a ConnectionError.
    if (transfer.tooLarge) {
        response.result = HttpResult::TooLarge;
        response.error = "The answer is larger than " + std::to_string(transfer.request.maxResponseBytes) + " bytes";
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        response.result = HttpResult::TimedOut;
        response.error = "Timed out: " + detail;
    } else if (code == CURLE_ABORTED_BY_CALLBACK) {
        response.result = HttpResult::Cancelled;
        response.error = "Request cancelled";
    } else if (code == CURLE_UNSUPPORTED_PROTOCOL || code == CURLE_URL_MALFORMAT) {
        response.result = HttpResult::Refused;
        response.error = detail;
    } else {
        response.result = HttpResult::ConnectionError;
        response.error = detail;
    }
    return response;
}

// ---- 3. file:// reads -----------------------------------------------------

enum class Scheme { Http, File, Other, Malformed };

// Sorts a URL before any transfer is set up and fills filePath for file URLs. Text that curl
// cannot parse, such as one without a scheme, stays Malformed.
Scheme SchemeOf(const std::string& url, std::string* filePath) {
    CURLU* parsed = curl_url();
    if (!parsed) return Scheme::Malformed;
    Scheme scheme = Scheme::Malformed;
    // The flag lets curl parse schemes it does not know, so those come out as Other and get their
    // own message instead of counting as malformed.
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK) {
        char* text = nullptr;
        if (curl_url_get(parsed, CURLUPART_SCHEME, &text, 0) == CURLUE_OK && text) {
            const std::string name = text;
            curl_free(text);
            if (name == "http" || name == "https") {
                scheme = Scheme::Http;
            } else if (name == "file") {
                // Raised to File further down once the path has been decoded; if that fails, the
                // URL is refused like an unsupported scheme.
                scheme = Scheme::Other;
                char* path = nullptr;
                // Decodes percent escapes, so "/a%20b.txt" names the file "/a b.txt".
                if (curl_url_get(parsed, CURLUPART_PATH, &path, CURLU_URLDECODE) == CURLUE_OK && path) {
                    *filePath = path;
                    curl_free(path);
                    if (filePath->find('\0') == std::string::npos) scheme = Scheme::File;
                }
            } else {
                scheme = Scheme::Other;
            }
        }
    }
    curl_url_cleanup(parsed);
    return scheme;
}

// Compares whole path elements, not characters. With root "/data/app", "/data/app/saves/x" gives
// "saves/x" and is inside, while "/data/application/x" gives "../application/x" and is not, though
// the text begins alike. The test is purely lexical, so both paths must be canonical already.
bool IsInside(const std::filesystem::path& path, const std::filesystem::path& root) {
    const auto relative = path.lexically_relative(root);
    return !relative.empty() && !relative.is_absolute() && *relative.begin() != "..";
}

// Runs on the transfer thread, so the other transfers make no progress while a file is being read.
HttpResponse ReadFileUrl(const std::string& rawPath, const std::vector<std::filesystem::path>& roots, std::size_t maxBytes) {
    std::error_code error;
    // Resolves ".." and symbolic links before the comparison with the roots, which the constructor
    // has put into the same form. The part of the path that does not exist is kept as written, so
    // a missing file gets as far as "File not found".
    const auto path = std::filesystem::weakly_canonical(std::filesystem::path(rawPath), error);
    if (error) return Failure(HttpResult::Refused, "Unreadable file path");
    const bool allowed = std::any_of(roots.begin(), roots.end(), [&](const auto& root) { return IsInside(path, root); });
    if (!allowed) return Failure(HttpResult::Refused, "file:// reads only the application's own folders");
    if (!std::filesystem::is_regular_file(path, error)) return Failure(HttpResult::ConnectionError, "File not found: " + path.string());
    const auto size = std::filesystem::file_size(path, error);
    if (error) return Failure(HttpResult::ConnectionError, "Cannot read file: " + path.string());
    if (size > maxBytes) return Failure(HttpResult::TooLarge, "The answer is larger than " + std::to_string(maxBytes) + " bytes");
    std::string readError;
    // The limit is passed again because the file may grow between the size check and the read.
    auto bytes = FileUtil::ReadFile(path, maxBytes, &readError);
    if (!bytes) return Failure(HttpResult::ConnectionError, "Cannot read file: " + readError);
    HttpResponse response;
    response.result = HttpResult::Success;
    // A status of 200 lets callers treat a file like a successful HTTP answer.
    response.responseCode = 200;
    response.body = std::move(*bytes);
    return response;
}

} // namespace

// ---- 4. The transfer thread -------------------------------------------------

struct HttpClient::Core {
    std::mutex mutex;
    std::condition_variable answered;   // told each time a transfer ends (its answer posted, or dropped)
    // Raised by Send and lowered once per ended transfer, cancelled ones included. It says nothing
    // about whether the posted answers have been run.
    int unposted = 0;                   // requests sent whose answer is not posted yet (under mutex)
    std::deque<std::unique_ptr<Transfer>> incoming;
    bool stopping = false;
    CURLM* multi = nullptr;
    std::thread thread;
    std::shared_ptr<DispatchQueue> queue;
    // Weak, so an answer still waiting in the queue when the client is gone does nothing.
    std::weak_ptr<Live> live;
    std::vector<std::filesystem::path> fileRoots;
    std::size_t keptHandles = 16;       // idle easy handles kept for reuse

    ~Core() {
        // By now the thread has been joined and Run has removed its handles. Transfers still in
        // incoming never got an easy handle.
        if (multi) curl_multi_cleanup(multi);
    }

    void Wake() { curl_multi_wakeup(multi); }

    void Post(std::uint64_t id, HttpResponse response) {
        queue->Post([live = live, id, response = std::move(response)]() mutable {
            if (auto state = live.lock()) state->Answer(id, std::move(response));
        });
        // Comes after the queue has the answer, so whoever sees unposted reach 0 can rely on the
        // answers being in the queue. Ended locks the mutex itself, so Post must not be called
        // with it held.
        Ended();
    }

    // A transfer ended: answered above, or dropped because it was cancelled on the main thread.
    void Ended() {
        {
            std::lock_guard lock(mutex);
            // The destructor sets the count to 0 while transfers may still be ending, and without
            // the test it would go negative.
            if (unposted > 0) --unposted;
        }
        answered.notify_all();
    }

    void Start(std::unique_ptr<Transfer> transfer, std::map<CURL*, std::unique_ptr<Transfer>>& active, EasyHandles& handles) {
        std::string filePath;
        switch (SchemeOf(transfer->request.url, &filePath)) {
        case Scheme::Malformed: Post(transfer->id, Failure(HttpResult::Refused, "Malformed URL")); return;
        case Scheme::Other: Post(transfer->id, Failure(HttpResult::Refused, "Unsupported URL scheme")); return;
        case Scheme::File: {
            // File URLs never reach SetUp, so the default for a zero limit is applied here as
            // well.
            const auto max = transfer->request.maxResponseBytes ? transfer->request.maxResponseBytes : HttpRequest::kDefaultMaxResponseBytes;
            Post(transfer->id, ReadFileUrl(filePath, fileRoots, max));
            return;
        }
        case Scheme::Http: break;
        }
        // On failure the transfer is destroyed on return, which frees its handle instead of giving
        // it back for reuse.
        if (!SetUp(*transfer, handles) || curl_multi_add_handle(multi, transfer->easy) != CURLM_OK) {
            Post(transfer->id, Failure(HttpResult::ConnectionError, "Could not start the transfer"));
            return;
        }
        // Read before the move below empties the pointer.
        CURL* key = transfer->easy;
        active.emplace(key, std::move(transfer));
    }

    void Run() {
        EasyHandles handles(keptHandles);   // made before the active transfers, so freed after them
        std::map<CURL*, std::unique_ptr<Transfer>> active;
        for (;;) {
            std::deque<std::unique_ptr<Transfer>> fresh;
            {
                std::lock_guard lock(mutex);
                // Requests still in incoming are not started after this; the client's destructor
                // finishes their operations as cancelled.
                if (stopping) break;
                // Takes the whole batch under the lock and works on it without: starting a
                // transfer can read a file, and Post and Ended lock the same mutex.
                fresh.swap(incoming);
            }
            for (auto& transfer : fresh) {
                if (transfer->progress->cancelled) {
                    // The main thread has its answer already, but the request still has to be
                    // counted off or WaitForAnswers would wait for it.
                    Ended();
                    continue;
                }
                try {
                    Start(std::move(transfer), active, handles);
                } catch (const std::exception& e) {
                    Log::Error(std::string("[HttpClient] A transfer failed to start: ") + e.what());
                    Ended();
                }
            }
            for (auto it = active.begin(); it != active.end();) {
                if (it->second->progress->cancelled) {   // answered on the main thread already
                    // The handle must leave the multi handle before erase destroys the Transfer
                    // and cleans it up.
                    curl_multi_remove_handle(multi, it->first);
                    it = active.erase(it);
                    Ended();
                } else {
                    ++it;
                }
            }
            int running = 0;
            // Does the work that is ready and returns without waiting; the waiting is left to the
            // poll at the end of the pass.
            curl_multi_perform(multi, &running);
            int queued = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
                if (message->msg != CURLMSG_DONE) continue;
                auto it = active.find(message->easy_handle);
                if (it == active.end()) continue;
                auto transfer = std::move(it->second);
                active.erase(it);
                curl_multi_remove_handle(multi, transfer->easy);
                if (!transfer->progress->cancelled) Post(transfer->id, Result(*transfer, message->data.result));
                else Ended();
                // Comes after Result, which still reads the handle. The Transfer, with its header
                // list, is freed at the end of this round.
                handles.Give(*transfer);
            }
            // A wakeup sent while the thread is not polling makes the next poll return at once, so
            // a Send that arrives after the batch was taken is not left waiting.
            curl_multi_poll(multi, nullptr, 0, kPollMilliseconds, nullptr);
        }
        // Takes unfinished transfers out of the multi handle before the map goes out of scope and
        // cleans up their easy handles.
        for (auto& [easy, transfer] : active) curl_multi_remove_handle(multi, easy);
    }
};

// ---- 5. HttpClient ----------------------------------------------------------

HttpClient::HttpClient(HttpClientOptions options) : m_core(std::make_shared<Core>()), m_live(std::make_shared<Live>()) {
    InitCurlOnce();
    m_core->queue = options.dispatchQueue;
    if (!m_core->queue) m_core->queue = Runtime::Get().dispatchQueue();
    m_core->live = m_live;
    auto roots = options.fileRoots;
    // Read here, while the client is being built; later changes to these folders don't affect an
    // existing client.
    if (roots.empty()) roots = {Application::persistentDataPath(), Application::temporaryCachePath(), Application::dataPath()};
    for (const auto& root : roots) {
        if (root.empty()) continue;
        std::error_code error;
        auto canonical = std::filesystem::weakly_canonical(root, error);
        // An empty root or one that cannot be resolved is skipped, so it allows no file reads.
        if (!error) m_core->fileRoots.push_back(std::move(canonical));
    }
    m_core->multi = curl_multi_init();
    // Curl reads 0 as "no limit", so a setting of 0 or less becomes 1. Transfers beyond the limit
    // wait inside curl.
    curl_multi_setopt(m_core->multi, CURLMOPT_MAX_TOTAL_CONNECTIONS, static_cast<long>(std::max(1, options.maxConnections)));
    m_core->keptHandles = static_cast<std::size_t>(std::max(1, options.maxConnections));
    // Started last, because the thread reads the queue, roots and multi handle without a lock;
    // they must not change from here on.
    m_core->thread = std::thread([core = m_core] { core->Run(); });
}

HttpClient::~HttpClient() {
    {
        std::lock_guard lock(m_core->mutex);
        m_core->stopping = true;
        // Releases a WaitForAnswers that is still waiting, since no more answers will be waited
        // for.
        m_core->unposted = 0;
    }
    m_core->answered.notify_all();
    m_core->Wake();
    // After the join nothing more is posted, and the operations left over can be finished without
    // racing the transfer thread.
    if (m_core->thread.joinable()) m_core->thread.join();
    // Copied into an ordered map, so the operations finish in the order they were sent. The live
    // map is emptied first, so a cancel made from inside Finish finds no entry.
    std::map<std::uint64_t, std::shared_ptr<HttpOperation>> remaining(m_live->operations.begin(), m_live->operations.end());
    m_live->operations.clear();
    for (auto& [id, operation] : remaining) operation->Finish(Failure(HttpResult::Cancelled, "The HTTP client shut down"));
}

std::shared_ptr<HttpOperation> HttpClient::Send(HttpRequest request, std::function<void(const HttpResponse&)> onResponse) {
    // Built while the request is still whole; it is moved into the transfer a few lines down.
    auto operation = std::make_shared<HttpOperation>(request);
    const std::uint64_t id = ++m_live->nextId;
    m_live->operations.emplace(id, operation);
    auto transfer = std::make_unique<Transfer>();
    transfer->id = id;
    transfer->request = std::move(request);
    transfer->progress = operation->transferProgress();
    // Weak pointers, because the caller may keep the operation longer than the client. A strong
    // one to Live would also form a cycle, as Live holds the operation and the operation holds
    // this handler.
    operation->SetCancelHandler([live = std::weak_ptr<Live>(m_live), core = std::weak_ptr<Core>(m_core), id] {
        if (auto state = core.lock()) state->Wake();
        if (auto state = live.lock()) state->Answer(id, Failure(HttpResult::Cancelled, "Request cancelled"));
    });
    // Attached before the transfer is queued, so the callback is in place before any answer can
    // exist.
    if (onResponse) operation->OnResponse(std::move(onResponse));
    {
        std::lock_guard lock(m_core->mutex);
        m_core->incoming.push_back(std::move(transfer));
        // Raised under the same lock that queues the transfer, so the thread cannot count it off
        // before it has been counted.
        ++m_core->unposted;
    }
    m_core->Wake();
    return operation;
}

// Differs from Core::unposted: an answer posted but not yet run still counts here, while a
// cancelled request stops counting at once.
int HttpClient::inFlightCount() const { return static_cast<int>(m_live->operations.size()); }

// Returning true means the answers are in the dispatch queue; the operations finish when that
// queue is run. With nothing outstanding it returns true even for a time of 0, and a negative time
// counts as 0.
bool HttpClient::WaitForAnswers(double maxSeconds) const {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(std::max(0.0, maxSeconds)));
    std::unique_lock lock(m_core->mutex);
    while (m_core->unposted != 0) {
        const auto now = Clock::now();
        if (now >= deadline) return false;
        // An answer may hang on work its server waits for the main thread to do (the local
        // backend's battle replay): this thread is the main one, so it does that work meanwhile.
        if (m_core->queue) {
            // The lock is released because the work may call Send, which takes the same mutex, and
            // the transfer thread needs it to count off answers.
            lock.unlock();
            m_core->queue->RunUrgent();
            lock.lock();
            // The last answer may have come while the lock was released, and its notification
            // would have been missed.
            if (m_core->unposted == 0) break;
        }
        // Sleeps in slices of at most 5 ms so urgent work that arrives meanwhile is picked up
        // soon; with 3 ms left to the deadline it sleeps 3.
        m_core->answered.wait_until(lock, std::min(deadline, now + std::chrono::milliseconds(5)));
    }
    return true;
}

} // namespace Engine
