/*
 * Two loopback hosts for exercising an HTTPS client, one that answers and one that never does. The
 * first makes its certificates, runs openssl as a child process inside a temporary folder and uses
 * the child's log both to learn that it is listening and to list what was requested. The second
 * accepts connections on a thread and keeps them open in silence. Both pick a free port and stop
 * their process or thread in the destructor.
 */
#pragma once

#include "support/TestSupport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace kv::test {

// A static HTTPS file host on 127.0.0.1: OpenSSL's own s_server in its HTTP mode, serving the
// files of a folder, with a certificate for 127.0.0.1 from a CA made for this run. Each file is
// the whole answer (status line, headers, body), so a test can serve any status. Also makes a
// second CA that signed nothing, for a client that must not trust the host.
class HttpsHost {
public:
    HttpsHost() {
        // On failure the object still exists, with running() false and no child, so a test has to
        // ask running() before it uses the host.
        if (!makeCertificates()) return;
        std::filesystem::create_directories(www());
        port_ = freeLoopbackPort();
        // Everything the child needs is made before fork(): it may only call exec then.
        std::string log = (dir_.path() / "server.log").string(), folder = www().string();
        std::string accept = "127.0.0.1:" + std::to_string(port_);
        std::string cert = (dir_.path() / "host.pem").string(), key = (dir_.path() / "host.key").string();
        pid_ = fork();
        if (pid_ == 0) {
            int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            // Both output streams go to server.log, which waitUntilListening() and requests()
            // read.
            dup2(fd, 1);
            dup2(fd, 2);
            // The server resolves request paths against its working directory, so it must stand in
            // the folder that put() fills.
            if (chdir(folder.c_str()) != 0) _exit(127);
            execlp("openssl", "openssl", "s_server", "-HTTP", "-accept", accept.c_str(), "-cert", cert.c_str(), "-key",
                   key.c_str(), nullptr);
            // Reached if exec failed. _exit skips the exit handlers and stream buffers copied from
            // the parent, which exit() would run a second time.
            _exit(127);
        }
        running_ = pid_ > 0 && waitUntilListening();
    }
    ~HttpsHost() {
        // A failed fork leaves -1 here, and kill() with -1 would signal every process this user
        // may signal. Waiting for the child also ensures that it is gone before dir_, destroyed
        // after this body, goes away.
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    // A copy would hold the same process id, and both destructors would try to stop one child.
    HttpsHost(const HttpsHost&) = delete;
    HttpsHost& operator=(const HttpsHost&) = delete;

    bool running() const { return running_; }
    std::string url() const { return "https://127.0.0.1:" + std::to_string(port_); }
    std::string caFile() const { return (dir_.path() / "ca.pem").string(); }
    std::string untrustedCaFile() const { return (dir_.path() / "other-ca.pem").string(); }

    // Serves `body` with `status` at `path` (which starts with '/').
    void put(const std::string& path, const std::string& body, int status = 200) {
        // The leading slash is dropped because joining an absolute path would replace www()
        // altogether. "/v/a.json" becomes www/v/a.json.
        std::filesystem::path file = www() / path.substr(1);
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        // Content-Length counts the bytes of the body, and the stream is binary so that they are
        // written unchanged. An empty body gives a length of 0.
        out << "HTTP/1.0 " << status << " Answer\r\nContent-Length: " << body.size() << "\r\n\r\n" << body;
    }
    void remove(const std::string& path) { std::filesystem::remove(www() / path.substr(1)); }

    // Paths of the files asked for so far, oldest first (without the leading '/').
    std::vector<std::string> requests() const {
        std::ifstream in(dir_.path() / "server.log");
        std::vector<std::string> paths;
        // Each file served leaves a line such as "FILE:v/a.json" in the log; the five characters
        // of the prefix are cut off.
        for (std::string line; std::getline(in, line);)
            if (line.rfind("FILE:", 0) == 0) paths.push_back(line.substr(5));
        return paths;
    }
    // Takes the path with its leading slash, as put() does, and drops it to match the logged form.
    size_t count(const std::string& path) const {
        size_t n = 0;
        for (const auto& p : requests()) n += p == path.substr(1);
        return n;
    }

private:
    std::filesystem::path www() const { return dir_.path() / "www"; }

    bool run(const std::string& command) const {
        // The shell changes into the folder first, so commands can use bare file names. The
        // command is pasted in unescaped and has to be valid shell text.
        std::string line = "cd '" + dir_.path().string() + "' && " + command + " >>openssl.log 2>&1";
        return std::system(line.c_str()) == 0;
    }
    bool makeCertificates() const {
        // With -nodes the private keys are stored without a passphrase, so openssl never stops to
        // ask for one.
        const char* key = "-newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes";
        auto ca = [&](const std::string& name) {
            return run(std::string("openssl req -x509 ") + key + " -keyout " + name + ".key -out " + name +
                       ".pem -days 2 -subj /CN=" + name +
                       " -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign");
        };
        // The chain stops at the first command that fails. Both authorities are made alike, but ca
        // alone signs the host's request.
        return ca("ca") && ca("other-ca") &&
               run(std::string("openssl req ") + key + " -keyout host.key -out host.csr -subj /CN=127.0.0.1") &&
               run("printf 'subjectAltName=IP:127.0.0.1\\nbasicConstraints=CA:FALSE\\n' > ext.cnf") &&
               run("openssl x509 -req -in host.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out host.pem -days 2 "
                   "-extfile ext.cnf");
    }
    // The log is read again from the start every 10 ms, for at most 10 seconds, until the server's
    // ACCEPT line shows up.
    bool waitUntilListening() const {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < until) {
            std::ifstream in(dir_.path() / "server.log");
            std::stringstream text;
            text << in.rdbuf();
            if (text.str().find("ACCEPT") != std::string::npos) return true;
            // With WNOHANG this returns 0 while the child lives. Its own id means that it has
            // ended, for instance because openssl was not found, and waiting on would be
            // pointless.
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    TempDir dir_;
    int port_ = 0;
    pid_t pid_ = -1;
    bool running_ = false;
};

// A host that takes connections and then never says a word.
class StallingHost {
public:
    StallingHost() {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port in the address is still 0, so the system chooses a free one; getsockname below
        // reads back which.
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(listener_, 16);
        socklen_t length = sizeof address;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        // Started last, when the listening socket and the port are already set.
        thread_ = std::thread([this] {
            while (!stop_) {
                pollfd p{listener_, POLLIN, 0};
                // The 20 ms limit lets the loop look at stop_ regularly. A plain blocking accept
                // would keep the destructor waiting in join().
                if (::poll(&p, 1, 20) > 0) {
                    int client = accept(listener_, nullptr, nullptr);
                    // Kept open and never read or written, so the client sees neither data nor a
                    // close, and its TLS handshake stays unanswered until its own time limit ends
                    // it.
                    if (client >= 0) clients_.push_back(client);
                }
            }
        });
    }
    ~StallingHost() {
        stop_ = true;
        // The thread has to finish before the sockets are closed. Until then it alone uses
        // clients_, which is why the vector needs no lock.
        thread_.join();
        for (int c : clients_) close(c);
        close(listener_);
    }
    std::string url() const { return "https://127.0.0.1:" + std::to_string(port_); }

private:
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::vector<int> clients_;
};

} // namespace kv::test
