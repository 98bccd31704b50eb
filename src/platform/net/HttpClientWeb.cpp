#include "platform/net/HttpClient.h"

#include "platform/core/Lifetime.h"
#include "platform/core/Log.h"
#include "platform/net/Credentials.h"
#include "platform/net/UserInfo.h"

#include <emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>

namespace kv {

namespace {

using Steady = std::chrono::steady_clock;

// The status emscripten gives a fetch that emscripten_fetch_close() cut short.
constexpr unsigned short kClosedStatus = 0xffff;

std::string loggable(const std::string& url) { return url.substr(0, url.find('?')); }

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Headers the browser sets itself or refuses from a page, and the cache headers, which the
// browser's own requests do without and which a server must otherwise allow in its CORS answer.
bool refusedByBrowser(const std::string& name) {
    static const char* const kRefused[] = {
        "accept-charset", "accept-encoding", "access-control-request-headers", "access-control-request-method",
        "connection", "content-length", "cookie", "cookie2", "date", "dnt", "expect", "host", "keep-alive", "origin",
        "referer", "te", "trailer", "transfer-encoding", "upgrade", "user-agent", "via", "cache-control", "pragma"};
    std::string key = lower(name);
    if (key.rfind("proxy-", 0) == 0 || key.rfind("sec-", 0) == 0) return true;
    return std::any_of(std::begin(kRefused), std::end(kRefused), [&](const char* r) { return key == r; });
}

bool browserOnline() { return EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) != 0; }

} // namespace

struct Transfer {
    emscripten_fetch_t* fetch = nullptr;
    HttpClient::Done done;
    std::string what;
    // The request's strings stay here until the transfer ends: the fetch points into them.
    std::string method, url, body;
    std::vector<std::string> headerText;
    std::vector<const char*> headers;
    size_t maxAnswer = 0;
    long idleMs = 10000, totalMs = 30000;
    Steady::time_point started = Steady::now();
    Steady::time_point lastMove = Steady::now();
    bool finished = false; // the browser is done with it (success or error)
    bool tooLarge = false;
    bool closing = false;  // our own emscripten_fetch_close(): its error callback is ours
    long status = 0;
    std::string answer;
};

struct HttpClient::Impl {
    Post post;
    std::vector<std::unique_ptr<Transfer>> transfers;
    Lifetime lifetime;
    bool unreachable = false;
    Steady::time_point unreachableSince;

    void deliver(Done done, HttpResult result) {
        if (!done) return;
        post(lifetime.guard([done = std::move(done), result = std::move(result)] { done(result); }));
    }
    void complete(Transfer& t, HttpResult result);
    void end(Transfer& t, HttpResult::Failure failure, std::string message);
};

namespace {

Transfer* transferOf(emscripten_fetch_t* fetch) { return static_cast<Transfer*>(fetch->userData); }

void keepAnswer(Transfer& t, emscripten_fetch_t* fetch) {
    if (t.closing) return;
    t.finished = true;
    t.status = fetch->status;
    if (fetch->numBytes > t.maxAnswer) {
        t.tooLarge = true;
        return;
    }
    if (fetch->data) t.answer.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
}

void onDone(emscripten_fetch_t* fetch) { keepAnswer(*transferOf(fetch), fetch); }

void onProgress(emscripten_fetch_t* fetch) {
    Transfer& t = *transferOf(fetch);
    t.lastMove = Steady::now();
    if (fetch->totalBytes > t.maxAnswer || fetch->dataOffset + fetch->numBytes > t.maxAnswer) t.tooLarge = true;
}

} // namespace

void HttpClient::Impl::complete(Transfer& t, HttpResult result) {
    if (!result.ok()) log::line("http: " + t.what + " failed: " + result.message);
    deliver(std::move(t.done), std::move(result));
}

// Cuts a transfer short: the browser drops it, and the result is ours.
void HttpClient::Impl::end(Transfer& t, HttpResult::Failure failure, std::string message) {
    t.closing = true;
    emscripten_fetch_close(t.fetch);
    t.fetch = nullptr;
    HttpResult result;
    result.failure = failure;
    result.message = std::move(message);
    complete(t, std::move(result));
}

// The browser checks every certificate against its own trust: a page cannot name others.
HttpClient::HttpClient(HttpOptions options, Post post) : impl_(std::make_unique<Impl>()) {
    if (!options.caFile.empty()) log::line("http: the page trusts the browser's certificates; caFile is not used");
    impl_->post = std::move(post);
}

HttpClient::~HttpClient() {
    for (auto& t : impl_->transfers) {
        if (!t->fetch) continue;
        t->closing = true;
        emscripten_fetch_close(t->fetch);
    }
}

void HttpClient::send(HttpRequest request, Done done) {
    auto t = std::make_unique<Transfer>();
    t->what = request.method + " " + loggable(request.url);
    hideCredentialsOf(request.url);
    t->done = std::move(done);
    t->method = request.method;
    // A page may not send a user and password in the URL; they go as Basic authorisation, as
    // libcurl sends them natively.
    UserInfo info = splitUserInfo(request.url);
    t->url = info.url;
    if (info.present) request.headers.emplace_back("Authorization", "Basic " + base64(info.user + ":" + info.password));
    for (const auto& [name, value] : request.headers) {
        if (refusedByBrowser(name)) continue;
        t->headerText.push_back(name);
        t->headerText.push_back(value);
    }
    for (const std::string& text : t->headerText) t->headers.push_back(text.c_str());
    t->headers.push_back(nullptr);
    t->idleMs = std::max(1L, request.idleTimeoutMs);
    t->totalMs = std::max(1L, request.totalTimeoutMs);
    t->maxAnswer = request.maxAnswerBytes;

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strncpy(attr.requestMethod, t->method.c_str(), sizeof attr.requestMethod - 1);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_REPLACE;
    attr.requestHeaders = t->headers.data();
    if (request.body || request.method != "GET") {
        t->body = request.body.value_or("");
        attr.requestData = t->body.data();
        attr.requestDataSize = t->body.size();
    }
    // The browser's own limit is a backstop; poll() keeps the real ones.
    attr.timeoutMSecs = static_cast<unsigned long>(t->totalMs) + 1000;
    attr.userData = t.get();
    attr.onsuccess = onDone;
    attr.onerror = onDone;
    attr.onprogress = onProgress;
    t->fetch = emscripten_fetch(&attr, t->url.c_str());
    if (!t->fetch) {
        HttpResult result;
        result.failure = HttpResult::Failure::Transport;
        result.message = "the request could not be set up";
        impl_->complete(*t, std::move(result));
        return;
    }
    impl_->transfers.push_back(std::move(t));
}

void HttpClient::poll() {
    auto now = Steady::now();
    for (auto it = impl_->transfers.begin(); it != impl_->transfers.end();) {
        Transfer& t = **it;
        if (t.tooLarge) {
            impl_->end(t, HttpResult::Failure::Transport, "the answer is larger than " + std::to_string(t.maxAnswer) + " bytes");
        } else if (!t.finished && now - t.started > std::chrono::milliseconds(t.totalMs)) {
            impl_->end(t, HttpResult::Failure::Timeout, "no whole answer within " + std::to_string(t.totalMs) + " ms");
        } else if (!t.finished && now - t.lastMove > std::chrono::milliseconds(t.idleMs)) {
            impl_->end(t, HttpResult::Failure::Timeout, "nothing moved for " + std::to_string(t.idleMs) + " ms");
        } else if (t.finished) {
            HttpResult result;
            result.status = t.status == kClosedStatus ? 0 : t.status;
            result.body = std::move(t.answer);
            if (result.status == 0) {
                // The browser tells a page no more: no network, a refused connection, a
                // certificate it does not trust, or an answer whose CORS headers refuse this page.
                result.failure = HttpResult::Failure::Transport;
                result.message = "no answer (the network, the server or its CORS headers refused the request)";
                impl_->unreachable = !browserOnline();
                if (impl_->unreachable) impl_->unreachableSince = now;
            } else if (result.status >= 400) {
                result.failure = HttpResult::Failure::Status;
                result.message = "the server answered with status " + std::to_string(result.status);
            }
            if (result.status != 0) impl_->unreachable = false;
            emscripten_fetch_close(t.fetch);
            t.fetch = nullptr;
            impl_->complete(t, std::move(result));
        } else {
            ++it;
            continue;
        }
        it = impl_->transfers.erase(it);
    }
}

size_t HttpClient::pending() const { return impl_->transfers.size(); }

bool HttpClient::reachable() const {
    return !impl_->unreachable || Steady::now() - impl_->unreachableSince > std::chrono::seconds(60);
}

} // namespace kv
