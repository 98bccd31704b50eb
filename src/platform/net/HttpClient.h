#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kv {

struct HttpRequest {
    std::string method = "GET";
    std::string url; // the query, if any, already appended
    std::vector<std::pair<std::string, std::string>> headers; // sent in this order
    std::optional<std::string> body; // none: the request carries no body at all
    // The request fails after this long without a byte moving either way.
    long idleTimeoutMs = 10000;
    // And after this long in all, however steadily bytes trickle in.
    long totalTimeoutMs = 30000;
    // An answer larger than this is refused.
    size_t maxAnswerBytes = 16u << 20;
};

struct HttpResult {
    enum class Failure {
        None,       // an answer with a success status
        Status,     // an answer with an error status (400 and up)
        Transport,  // no connection, a broken one, an answer too large
        Timeout,    // silence for longer than the idle time-out, or no whole answer by the deadline
        Security,   // the peer's certificate or the TLS handshake failed
    };
    Failure failure = Failure::None;
    long status = 0;     // the HTTP status, 0 when there was no answer
    std::string body;    // the answer's bytes (also for an error status)
    std::string message; // what went wrong, for a failure

    // True for an answer with a success status.
    bool ok() const { return failure == Failure::None; }
};

struct HttpOptions {
    std::string caFile; // certificates to trust instead of the system's; empty: the system's
};

// HTTP and HTTPS requests, run concurrently and driven from the main loop: poll() once a frame
// moves every transfer along without blocking. Certificates are always verified. No answer is
// cached. Each request's completion is handed to `post` (the main thread's queue) exactly once,
// unless the client is destroyed first, in which case it never comes.
class HttpClient {
public:
    using Done = std::function<void(const HttpResult&)>;
    using Post = std::function<void(std::function<void()>)>;

    // Completions go through `post`; destroyed, it drops every transfer and their completions.
    HttpClient(HttpOptions options, Post post);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts the request; `done` gets its result later, through the queue.
    void send(HttpRequest request, Done done);
    // Main thread, once a frame: never waits.
    void poll();
    // Requests sent and not yet completed.
    size_t pending() const;
    // False only for a while after a request found no network at all (no route, no name
    // resolution): a server that refuses or fails still means the network is there.
    bool reachable() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace kv
