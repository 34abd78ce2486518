#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/frame/AsyncOperation.h"
#include "engine/net/HttpRequest.h"

namespace Engine {

// Progress counters a transfer thread writes and the main thread reads.
struct HttpTransferProgress {
    std::atomic<std::int64_t> downloaded{0};
    std::atomic<std::int64_t> downloadTotal{0};   // 0 while unknown
    std::atomic<std::int64_t> uploaded{0};
    std::atomic<std::int64_t> uploadTotal{0};
    std::atomic<bool> cancelled{false};
};

// One HTTP request in flight, made by HttpClient::Send. A routine can
// co_yield it; OnResponse callbacks run on the main thread once it is
// answered. Main thread only.
//
// Trap: the answer comes in a later frame's dispatch stage, never inside Send,
// not even for a request refused at once.
class HttpOperation : public AsyncOperation {
public:
    explicit HttpOperation(HttpRequest request);

    const HttpRequest& request() const { return m_request; }
    const HttpResponse& response() const { return m_response; }       // result InProgress until done
    float downloadProgress() const;                                   // 0..1; 0 while the size is unknown
    float uploadProgress() const;
    std::int64_t downloadedBytes() const;
    void Cancel();                                                    // answer Cancelled now and stop the transfer; no-op once done
    void OnResponse(std::function<void(const HttpResponse&)> callback);   // run once answered (at once when already answered)

    // For the client.
    std::shared_ptr<HttpTransferProgress> transferProgress() const { return m_progress; }
    void SetCancelHandler(std::function<void()> handler) { m_cancelHandler = std::move(handler); }
    void Finish(HttpResponse response);                               // store the answer and complete; ignored once done

private:
    HttpRequest m_request;
    HttpResponse m_response;
    std::shared_ptr<HttpTransferProgress> m_progress = std::make_shared<HttpTransferProgress>();
    std::function<void()> m_cancelHandler;
};

} // namespace Engine
