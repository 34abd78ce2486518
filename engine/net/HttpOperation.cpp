/*
 * Carries one request from sending to its answer: the transfer's counters are read through a
 * shared progress block, and Cancel and Finish both lead to one completion. Each checks isDone
 * first, so the first answer stands and later ones are dropped.
 */
#include "engine/net/HttpOperation.h"

namespace Engine {

namespace {
// A total of zero or less counts as unknown and gives 0; 512 of 2048 bytes gives 0.25.
float Fraction(std::int64_t done, std::int64_t total) {
    if (total <= 0) return 0.0f;
    if (done >= total) return 1.0f;
    return static_cast<float>(static_cast<double>(done) / static_cast<double>(total));
}
} // namespace

HttpOperation::HttpOperation(HttpRequest request) : m_request(std::move(request)) {}

float HttpOperation::downloadProgress() const {
    if (isDone()) return 1.0f;
    return Fraction(m_progress->downloaded.load(), m_progress->downloadTotal.load());
}

float HttpOperation::uploadProgress() const {
    if (isDone()) return 1.0f;
    return Fraction(m_progress->uploaded.load(), m_progress->uploadTotal.load());
}

std::int64_t HttpOperation::downloadedBytes() const { return m_progress->downloaded.load(); }

void HttpOperation::Cancel() {
    if (isDone()) return;
    m_progress->cancelled = true;
    // Moved out before the call, because the handler may reach Finish, which clears
    // m_cancelHandler while the function would still be running.
    auto handler = std::move(m_cancelHandler);
    m_cancelHandler = nullptr;
    if (handler) handler();
    // The handler may already have answered through Finish; otherwise the answer is made here.
    if (!isDone()) {
        HttpResponse cancelled;
        cancelled.result = HttpResult::Cancelled;
        cancelled.error = "Request cancelled";
        Finish(std::move(cancelled));
    }
}

void HttpOperation::OnResponse(std::function<void(const HttpResponse&)> callback) {
    // Calling an empty std::function throws, so none is registered.
    if (!callback) return;
    OnCompleted([callback = std::move(callback)](AsyncOperation& operation) {
        callback(static_cast<HttpOperation&>(operation).response());
    });
}

void HttpOperation::Finish(HttpResponse response) {
    if (isDone()) return;
    // Stored before Complete, so callbacks it runs read the final answer.
    m_response = std::move(response);
    m_cancelHandler = nullptr;
    Complete();
}

} // namespace Engine
