#include "cloud/Parse.h"

#include "platform/core/Error.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/net/FormEncoding.h"
#include "platform/net/Loopback.h"

#include <optional>
#include <utility>

namespace kv {

using nlohmann::json;

namespace {

// A query variable's text: strings as they are, anything else as its JSON text.
std::string variableText(const json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

std::string basePath(const std::string& url) {
    auto scheme = url.find("://");
    auto slash = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    return slash == std::string::npos ? "/" : url.substr(slash);
}

} // namespace

Parse::Parse(HttpClient& http, ParseEndpoint endpoint) : http_(http), endpoint_(std::move(endpoint)) {
    if (!endpoint_.apiUrl.empty() && endpoint_.apiUrl.back() != '/') endpoint_.apiUrl += '/';
}

json Parse::increment(int amount) { return {{"__op", "Increment"}, {"amount", amount}}; }

json Parse::pointer(const std::string& className, const std::string& objectId) {
    return {{"__type", "Pointer"}, {"className", className}, {"objectId", objectId}};
}

// The keys travel with every request, so plain HTTP is only for a server on this machine.
bool Parse::ready() {
    if (endpoint_.configured() && secureOrLoopback(endpoint_.apiUrl)) return true;
    if (!toldUnconfigured_)
        log::line(endpoint_.configured()
                      ? "cloud: parseApiUrl must be https (plain http only to this machine); the cloud records are off"
                      : "cloud: no backend is configured (parseApiUrl, parseAppId, parseRestKey); the cloud records are off");
    toldUnconfigured_ = true;
    return false;
}

std::string Parse::classPath(const std::string& className) const {
    return basePath(endpoint_.apiUrl) + "classes/" + pathSegment(className);
}

void Parse::Call(const std::string& url, const std::string& method, Params params, Params where, Success success,
                 Error error) {
    if (!ready()) return;
    if (where) {
        if (!params) params = json::object();
        (*params)["where"] = where->dump();
    }
    HttpRequest request;
    request.method = method;
    request.url = url;
    if (params && method == "GET") {
        std::vector<std::pair<std::string, std::string>> variables;
        for (const auto& item : params->items()) variables.emplace_back(item.key(), variableText(item.value()));
        // A char, not a literal: with a literal here GCC 12 at -O3 warns (-Wrestrict) that the copy
        // inside operator+ may overlap itself. It cannot; it is that version's false positive.
        if (!variables.empty()) request.url += (url.find('?') == std::string::npos ? '?' : '&') + formQuery(variables);
    } else if (params) {
        request.body = params->dump();
    }
    request.headers = {{"Content-Type", DATA_TYPE},
                       {"X-Parse-Application-Id", endpoint_.appKey},
                       {"X-Parse-REST-API-Key", endpoint_.restKey}};
    request.idleTimeoutMs = kIdleTimeoutMs;
    request.totalTimeoutMs = kDeadlineMs;
    if (!error) log::line("WARNING: ERROR METHOD IS NOT THERE");
    bool ours = url.compare(0, endpoint_.apiUrl.size(), endpoint_.apiUrl) == 0;
    std::string what = method + " " + (ours ? url.substr(endpoint_.apiUrl.size()) : basePath(url.substr(0, url.find('?'))));
    http_.send(std::move(request), [what, success = std::move(success), error = std::move(error)](const HttpResult& result) {
        complete(what, result, success, error);
    });
}

// An answer that is not JSON, or too large or too deeply nested to be taken in, is not handled
// here: it is a fault of the backend that the application's handler of uncaught errors logs, with
// the stack of this place.
void Parse::complete(const std::string& what, const HttpResult& result, const Success& success, const Error& error) {
    if (!result.ok()) {
        if (error) error(&result);
        return;
    }
    if (!success) return;
    if (result.body.empty()) {
        if (error) error(nullptr);
        return;
    }
    std::string why;
    std::optional<json> answer = parseJson(result.body, kCloudAnswerJsonBytes, &why);
    if (!answer) throw kv::Error("the answer to " + what + " is " + why, "SyntaxError");
    success(*answer);
}

void Parse::Get(const std::string& className, Params params, Params where, Success success, Error error) {
    Call(endpoint_.apiUrl + "classes/" + pathSegment(className), "GET", std::move(params), std::move(where),
         std::move(success), std::move(error));
}

void Parse::Post(const std::string& className, Params params, Success success, Error error) {
    Call(endpoint_.apiUrl + "classes/" + pathSegment(className), "POST", std::move(params), std::nullopt,
         std::move(success), std::move(error));
}

void Parse::Put(const std::string& className, const std::string& objectId, Params params, Success success, Error error) {
    Call(endpoint_.apiUrl + "classes/" + pathSegment(className) + "/" + pathSegment(objectId), "PUT", std::move(params),
         std::nullopt, std::move(success), std::move(error));
}

void Parse::Batch(const json& requests, Success success, Error error) {
    Call(endpoint_.apiUrl + "batch", "POST", json{{"requests", requests}}, std::nullopt, std::move(success),
         std::move(error));
}

} // namespace kv
