/*
 * Runs a small HTTP server inside the test process and keeps what clients send it. The constructor
 * binds the socket and then starts an accept thread, which gives each connection a thread of its
 * own. That thread reads a request, records it, asks the responder for a reply and sends it, then
 * waits for the next request on the same connection. Waits for input and pauses are cut into short
 * slices that look at stop_, so a client that hangs does not keep them going once the destructor
 * sets it. Tests can read the record through requests() while the server is running.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace kv::test {

struct RecordedRequest {
    std::string method;
    std::string target; // path and query as sent
    // A list rather than a map, so that repeated headers survive along with their order.
    std::vector<std::pair<std::string, std::string>> headers; // in the order received
    std::string body;

    std::string path() const { return target.substr(0, target.find('?')); }
    std::string query() const {
        auto q = target.find('?');
        return q == std::string::npos ? "" : target.substr(q + 1);
    }
    std::optional<std::string> header(const std::string& name) const {
        // Case is ignored, as HTTP header names require; of repeated headers the first wins.
        for (const auto& [key, value] : headers)
            if (strcasecmp(key.c_str(), name.c_str()) == 0) return value;
        return std::nullopt;
    }
    // Position of a header among those received, or -1.
    int headerIndex(const std::string& name) const {
        for (size_t i = 0; i < headers.size(); ++i)
            if (strcasecmp(headers[i].first.c_str(), name.c_str()) == 0) return static_cast<int>(i);
        return -1;
    }
};

struct RecordedReply {
    int status = 200;
    std::string body = "{}";
    bool silent = false; // accept, read the request and then never say anything
    // When set, the body goes out one byte at a time with this pause before each byte.
    std::chrono::milliseconds trickle{0};
};

// A small HTTP/1.1 server on 127.0.0.1 for tests: it records every request it receives and answers
// each with what the test's responder says, including not answering at all or answering slowly.
class RecordingServer {
public:
    using Request = RecordedRequest;
    using Reply = RecordedReply;

    using Responder = std::function<Reply(const Request&)>;

    explicit RecordingServer(Responder responder = [](const Request&) { return Reply{}; })
        : responder_(std::move(responder)) {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        // The port stays zero, which lets the kernel pick a free one; getsockname() below tells
        // which. Servers running side by side therefore do not collide.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener_, 64) != 0)
            throw std::runtime_error("recording server: cannot listen on loopback");
        socklen_t length = sizeof address;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        acceptor_ = std::thread([this] { acceptLoop(); });
    }

    ~RecordingServer() {
        stop_ = true;
        // The acceptor ends first so that no connection thread is added while the others are
        // joined; the listener is closed once nobody polls it.
        acceptor_.join();
        std::lock_guard lock(mutex_);
        for (auto& t : connections_) t.join();
        close(listener_);
    }

    // The threads hold a pointer to this object, so it must stay where it was built.
    RecordingServer(const RecordingServer&) = delete;
    RecordingServer& operator=(const RecordingServer&) = delete;

    int port() const { return port_; }
    // A base URL with a mount path, as a hosted Parse backend has.
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/parse/"; }

    std::vector<Request> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    void acceptLoop() {
        while (!stop_) {
            pollfd p{listener_, POLLIN, 0};
            // Wakes every 20 ms to look at stop_; a bare accept() could block for good and hang
            // the destructor.
            if (::poll(&p, 1, 20) <= 0) continue;
            int client = accept(listener_, nullptr, nullptr);
            if (client < 0) continue;
            std::lock_guard lock(mutex_);
            // A silent or slow reply ties up only its own thread. Finished threads stay in the
            // list until the destructor joins them.
            connections_.emplace_back([this, client] { serve(client); });
        }
    }

    // Waits for data while the server runs; false once it stops or the peer goes.
    bool readSome(int fd, std::string& into) {
        while (!stop_) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            char buffer[4096];
            ssize_t got = recv(fd, buffer, sizeof buffer, 0);
            if (got <= 0) return false;
            into.append(buffer, static_cast<size_t>(got));
            return true;
        }
        return false;
    }

    void sendAll(int fd, const std::string& bytes) {
        size_t sent = 0;
        while (sent < bytes.size()) {
            // send() may take just part of the bytes, hence the loop. MSG_NOSIGNAL turns a write
            // to a closed connection into an error instead of a SIGPIPE, which by default would
            // kill the test process.
            ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += static_cast<size_t>(n);
        }
    }

    void pause(std::chrono::milliseconds time) {
        auto until = std::chrono::steady_clock::now() + time;
        while (!stop_ && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    void serve(int fd) {
        // Outlives a single request: bytes read beyond one body are the start of the next request
        // on this connection.
        std::string data;
        while (true) {
            size_t end;
            while ((end = data.find("\r\n\r\n")) == std::string::npos) {
                if (!readSome(fd, data)) return finish(fd);
                // Not HTTP (a TLS handshake, say): answer in plain text as a real server would.
                if (data[0] < 'A' || data[0] > 'Z') {
                    sendAll(fd, "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n\r\n");
                    return finish(fd);
                }
            }
            Request request;
            size_t length = parseHead(data.substr(0, end), request);
            data.erase(0, end + 4);
            while (data.size() < length)
                if (!readSome(fd, data)) return finish(fd);
            request.body = data.substr(0, length);
            data.erase(0, length);
            {
                // Recorded before the responder runs, so unanswered requests are seen too. The
                // lock ends with this block, which lets a responder call requests() without
                // deadlock.
                std::lock_guard lock(mutex_);
                requests_.push_back(request);
            }
            Reply reply = responder_(request);
            if (reply.silent) {
                // Holds the connection open and ignores further input until the client leaves or
                // the server stops, so the client meets its own timeout and not a closed socket.
                while (readSome(fd, data)) {
                }
                return finish(fd);
            }
            std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " Status\r\nContent-Type: application/json\r\n" +
                               "Content-Length: " + std::to_string(reply.body.size()) + "\r\n\r\n";
            sendAll(fd, head);
            if (reply.trickle.count() == 0) {
                sendAll(fd, reply.body);
            } else {
                for (char c : reply.body) {
                    // The head has already promised the full length, so the client has to wait:
                    // "{}" with a 100 ms trickle takes about 200 ms.
                    pause(reply.trickle);
                    sendAll(fd, std::string(1, c));
                }
            }
        }
    }

    void finish(int fd) { close(fd); }

    // Fills method, target and headers; returns the body length.
    static size_t parseHead(const std::string& head, Request& request) {
        size_t lineEnd = head.find("\r\n");
        std::string first = head.substr(0, lineEnd);
        size_t space = first.find(' ');
        request.method = first.substr(0, space);
        // In "POST /a?b=1 HTTP/1.1" the first and last spaces are at 4 and 11, so the target is
        // the 11 - 4 - 1 = 6 characters from 5 on.
        request.target = first.substr(space + 1, first.rfind(' ') - space - 1);
        size_t length = 0;
        size_t at = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
        while (at < head.size()) {
            size_t next = head.find("\r\n", at);
            // serve() cuts the head off before its closing blank line, so the last header has no
            // line end of its own.
            if (next == std::string::npos) next = head.size();
            std::string line = head.substr(at, next - at);
            size_t colon = line.find(':');
            if (colon != std::string::npos) {
                std::string name = line.substr(0, colon);
                std::string value = line.substr(colon + 1);
                value.erase(0, value.find_first_not_of(' '));
                if (strcasecmp(name.c_str(), "Content-Length") == 0) length = std::stoul(value);
                request.headers.emplace_back(name, value);
            }
            at = next + 2;
        }
        return length;
    }

    // Runs on connection threads without mutex_ held; two connections can call it at once, so
    // state it captures and changes needs its own guard.
    Responder responder_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread acceptor_;
    mutable std::mutex mutex_;
    std::vector<std::thread> connections_;
    std::vector<Request> requests_;
};

} // namespace kv::test
