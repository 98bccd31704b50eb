#pragma once

#include "platform/net/HttpClient.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>

namespace kv {

// Where the cloud database is and the keys it wants. All three come from the settings; with any
// of them missing there is no backend and no request is made.
struct ParseEndpoint {
    std::string apiUrl;  // the base URL, ending in "/"
    std::string appKey;  // X-Parse-Application-Id
    std::string restKey; // X-Parse-REST-API-Key

    // True when the URL and both keys are set.
    bool configured() const { return !apiUrl.empty() && !appKey.empty() && !restKey.empty(); }
};

// A stateless client of the Parse REST protocol: each call is one HTTP request whose JSON answer
// goes to `success`, or whose failure goes to `error`; both are optional and come at most once,
// later, on the main thread. No retries, no cache.
class Parse {
public:
    using Success = std::function<void(const nlohmann::json& result)>;
    // `failure` is null when the server answered with nothing at all.
    using Error = std::function<void(const HttpResult* failure)>;
    using Params = std::optional<nlohmann::json>;

    static constexpr const char* DATA_TYPE = "application/json";
    static constexpr long kIdleTimeoutMs = 10000;
    // Records are small: an answer still incomplete after this long is not coming.
    static constexpr long kDeadlineMs = 30000;

    // Sends through `http`; with an endpoint that is not configured every call does nothing.
    Parse(HttpClient& http, ParseEndpoint endpoint);

    // True when a backend is configured; the first time it is not, the log says so.
    bool ready();
    // The base URL every request is made below.
    const std::string& API_URL() const { return endpoint_.apiUrl; }

    // One request to `url` below the API URL; `where` travels as the query's JSON "where" field.
    void Call(const std::string& url, const std::string& method, Params params, Params where, Success success,
              Error error);
    // A class's records matching `where`, a new record of it, and a change to the record `objectId`.
    void Get(const std::string& className, Params params, Params where, Success success, Error error);
    void Post(const std::string& className, Params params, Success success, Error error);
    void Put(const std::string& className, const std::string& objectId, Params params, Success success, Error error);
    // One POST to "batch" whose body holds `requests` (an array of sub-requests).
    void Batch(const nlohmann::json& requests, Success success, Error error);

    // The absolute path of a class as batch sub-requests name it: the path of the base URL
    // followed by "classes/" and the class ("/parse/classes/LevelData" under "/parse/").
    std::string classPath(const std::string& className) const;

    // The counter increment and the pointer of the protocol.
    static nlohmann::json increment(int amount = 1);
    static nlohmann::json pointer(const std::string& className, const std::string& objectId);

private:
    static void complete(const std::string& what, const HttpResult& result, const Success& success, const Error& error);

    HttpClient& http_;
    ParseEndpoint endpoint_;
    bool toldUnconfigured_ = false;
};

} // namespace kv
