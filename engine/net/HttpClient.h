#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "engine/frame/DispatchQueue.h"
#include "engine/net/HttpOperation.h"
#include "engine/net/HttpRequest.h"

namespace Engine {

struct HttpClientOptions {
    std::shared_ptr<DispatchQueue> dispatchQueue;         // empty: the current runtime's
    std::vector<std::filesystem::path> fileRoots;         // folders file:// may read; empty: the application's folders
    int maxConnections = 16;                              // transfers beyond this wait for a free connection
};

// HTTP through libcurl. One transfer thread drives every request at once;
// answers reach the main thread through the dispatch queue, as the request's
// HttpOperation completing and its callbacks running. Every request gets
// exactly one answer: from the transfer, from Cancel, or Cancelled when the
// client is destroyed. file:// URLs are read on the transfer thread from the
// application's own folders only (resources, persistent data, cache).
// Main thread only.
//
// Trap: callbacks run from the dispatch stage of a frame; a caller waiting in
// a loop must keep stepping the runtime.
class HttpClient {
public:
    explicit HttpClient(HttpClientOptions options = {});
    ~HttpClient();                                                      // cancels and answers what is still in flight
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    std::shared_ptr<HttpOperation> Send(HttpRequest request,
                                        std::function<void(const HttpResponse&)> onResponse = {});   // start a request
    int inFlightCount() const;                                          // requests not answered yet
    // Blocks until the answer of every request sent so far is waiting in the dispatch queue (the
    // next frame's dispatch stage delivers it), or maxSeconds pass; false on the time limit. For
    // batch runs whose frames must not outrun the network.
    bool WaitForAnswers(double maxSeconds) const;

    struct Core;
    struct Live;

private:
    std::shared_ptr<Core> m_core;     // shared with the transfer thread
    std::shared_ptr<Live> m_live;     // main thread: operations by id
};

} // namespace Engine
