#include "platform/net/HttpClient.h"

#include "platform/core/Lifetime.h"
#include "platform/core/Log.h"
#include "platform/net/Credentials.h"

#include <curl/curl.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <mutex>

namespace kv {

namespace {

using Steady = std::chrono::steady_clock;

// How long "no network" is believed after a request found none, before requests may try again.
constexpr auto kUnreachableFor = std::chrono::seconds(60);

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool securityFailure(CURLcode code) {
    switch (code) {
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_USE_SSL_FAILED: return true;
    default: return false;
    }
}

// The URL without its query: the query may carry ids that have no place in the log.
std::string loggable(const std::string& url) { return url.substr(0, url.find('?')); }

} // namespace

struct Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    HttpClient::Done done;
    std::string what; // method and URL for the log
    std::string answer;
    size_t maxAnswer = 0;
    bool tooLarge = false;
    char error[CURL_ERROR_SIZE] = {};
    // Idle time-out: the time of the last byte that moved either way.
    long idleMs = 10000;
    curl_off_t down = 0, up = 0;
    Steady::time_point lastMove = Steady::now();
    bool idled = false;
    // Total deadline, counted from send().
    long totalMs = 30000;
    Steady::time_point started = Steady::now();
    bool overdue = false;

    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }
};

struct HttpClient::Impl {
    HttpOptions options;
    Post post;
    CURLM* multi = nullptr;
    std::vector<std::unique_ptr<Transfer>> transfers;
    // Completions already posted check this, so none arrives after the client is gone.
    Lifetime lifetime;
    bool unreachable = false;
    Steady::time_point unreachableSince;

    bool configure(Transfer& t, const HttpRequest& request);
    void complete(Transfer& t, CURLcode code);
    void deliver(Done done, HttpResult result);
    void noteReachability(Transfer& t, CURLcode code);
};

namespace {

size_t onAnswer(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t bytes = size * count;
    if (t->answer.size() + bytes > t->maxAnswer) {
        t->tooLarge = true;
        return 0;
    }
    t->answer.append(data, bytes);
    return bytes;
}

// Called by curl at least once a second while a transfer runs; a non-zero return ends it.
int onProgress(void* user, curl_off_t, curl_off_t down, curl_off_t, curl_off_t up) {
    auto* t = static_cast<Transfer*>(user);
    auto now = Steady::now();
    if (now - t->started > std::chrono::milliseconds(t->totalMs)) {
        t->overdue = true;
        return 1;
    }
    if (down != t->down || up != t->up) {
        t->down = down;
        t->up = up;
        t->lastMove = now;
        return 0;
    }
    if (now - t->lastMove <= std::chrono::milliseconds(t->idleMs)) return 0;
    t->idled = true;
    return 1;
}

bool add(curl_slist*& list, const std::string& line) {
    curl_slist* grown = curl_slist_append(list, line.c_str());
    if (!grown) return false;
    list = grown;
    return true;
}

// curl's time-out is either the connect limit (the idle time, only until connected) or the total
// deadline. Which one it was follows from the limits and the phase, not from our own clock: curl's
// clock may call the deadline a little before ours does.
bool totalLimitHit(Transfer& t) {
    curl_off_t connectedUs = 0;
    curl_easy_getinfo(t.easy, CURLINFO_CONNECT_TIME_T, &connectedUs);
    return connectedUs > 0 || t.totalMs <= t.idleMs;
}

} // namespace

bool HttpClient::Impl::configure(Transfer& t, const HttpRequest& request) {
    CURL* e = t.easy;
    bool ok = curl_easy_setopt(e, CURLOPT_URL, request.url.c_str()) == CURLE_OK;
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.error);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onAnswer);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options.caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, options.caFile.c_str());

    // Idle time-out: silence, however long the whole exchange takes. A server that accepts and
    // then says nothing fails; one that answers slowly but steadily does not.
    t.idleMs = std::max(1L, request.idleTimeoutMs);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, t.idleMs);
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, &t);
    // Total deadline: a host that trickles a byte now and then must not hold the game for ever.
    // curl's own limit is the backstop for phases in which the progress callback is quiet.
    t.totalMs = std::max(1L, request.totalTimeoutMs);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, t.totalMs);
    t.maxAnswer = request.maxAnswerBytes;

    if (request.method == "GET" && !request.body) {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    } else {
        // Content-Length 0 when there is no body, rather than a request body read from nowhere.
        const std::string& body = request.body ? *request.body : std::string();
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, body.c_str());
        if (request.method != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }

    for (const auto& [name, value] : request.headers) ok = add(t.headers, name + ": " + value) && ok;
    // Neither we nor anything between us and the server may answer from a cache.
    ok = add(t.headers, "Cache-Control: no-cache, no-store") && ok;
    ok = add(t.headers, "Pragma: no-cache") && ok;
    ok = add(t.headers, "Expect:") && ok;
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
    return ok;
}

void HttpClient::Impl::deliver(Done done, HttpResult result) {
    if (!done) return;
    post(lifetime.guard([done = std::move(done), result = std::move(result)] { done(result); }));
}

void HttpClient::Impl::noteReachability(Transfer& t, CURLcode code) {
    long osError = 0;
    curl_easy_getinfo(t.easy, CURLINFO_OS_ERRNO, &osError);
    bool noNetwork = code == CURLE_COULDNT_RESOLVE_HOST ||
                     (code == CURLE_COULDNT_CONNECT && (osError == ENETUNREACH || osError == EHOSTUNREACH || osError == ENETDOWN));
    unreachable = noNetwork;
    if (noNetwork) unreachableSince = Steady::now();
}

void HttpClient::Impl::complete(Transfer& t, CURLcode code) {
    HttpResult result;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &result.status);
    // Part of a refused answer is no answer.
    if (!t.tooLarge) result.body = std::move(t.answer);
    noteReachability(t, code);
    if (code == CURLE_OK) {
        if (result.status >= 400) {
            result.failure = HttpResult::Failure::Status;
            result.message = "the server answered with status " + std::to_string(result.status);
        }
    } else {
        if (code == CURLE_OPERATION_TIMEDOUT && totalLimitHit(t)) t.overdue = true;
        bool aborted = code == CURLE_ABORTED_BY_CALLBACK && (t.idled || t.overdue);
        bool timedOut = code == CURLE_OPERATION_TIMEDOUT || aborted;
        result.failure = timedOut                         ? HttpResult::Failure::Timeout
                         : securityFailure(code)          ? HttpResult::Failure::Security
                                                          : HttpResult::Failure::Transport;
        result.message = t.overdue    ? "no whole answer within " + std::to_string(t.totalMs) + " ms"
                         : t.idled    ? "nothing moved for " + std::to_string(t.idleMs) + " ms"
                         : t.tooLarge ? "the answer is larger than " + std::to_string(t.maxAnswer) + " bytes"
                         : t.error[0] ? std::string(t.error)
                                      : std::string(curl_easy_strerror(code));
    }
    if (!result.ok()) log::line("http: " + t.what + " failed: " + result.message);
    deliver(std::move(t.done), std::move(result));
}

HttpClient::HttpClient(HttpOptions options, Post post) : impl_(std::make_unique<Impl>()) {
    initCurlOnce();
    impl_->options = std::move(options);
    impl_->post = std::move(post);
    impl_->multi = curl_multi_init();
}

HttpClient::~HttpClient() {
    for (auto& t : impl_->transfers) curl_multi_remove_handle(impl_->multi, t->easy);
    impl_->transfers.clear();
    if (impl_->multi) curl_multi_cleanup(impl_->multi);
}

void HttpClient::send(HttpRequest request, Done done) {
    auto t = std::make_unique<Transfer>();
    t->what = request.method + " " + loggable(request.url);
    hideCredentialsOf(request.url);
    t->done = std::move(done);
    t->easy = curl_easy_init();
    bool ok = impl_->multi && t->easy && impl_->configure(*t, request) &&
              curl_multi_add_handle(impl_->multi, t->easy) == CURLM_OK;
    if (!ok) {
        HttpResult result;
        result.failure = HttpResult::Failure::Transport;
        result.message = "the request could not be set up";
        log::line("http: " + t->what + ": " + result.message);
        impl_->deliver(std::move(t->done), std::move(result));
        return;
    }
    impl_->transfers.push_back(std::move(t));
}

void HttpClient::poll() {
    if (!impl_->multi || impl_->transfers.empty()) return;
    int running = 0;
    curl_multi_perform(impl_->multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(impl_->multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        CURL* easy = msg->easy_handle;
        CURLcode code = msg->data.result;
        auto it = std::find_if(impl_->transfers.begin(), impl_->transfers.end(),
                               [easy](const auto& t) { return t->easy == easy; });
        if (it == impl_->transfers.end()) continue;
        std::unique_ptr<Transfer> t = std::move(*it);
        impl_->transfers.erase(it);
        curl_multi_remove_handle(impl_->multi, easy);
        impl_->complete(*t, code);
    }
}

size_t HttpClient::pending() const { return impl_->transfers.size(); }

bool HttpClient::reachable() const {
    return !impl_->unreachable || Steady::now() - impl_->unreachableSince > kUnreachableFor;
}

} // namespace kv
