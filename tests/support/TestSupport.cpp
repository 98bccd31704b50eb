/*
 * Gives tests throwaway directories, a free local port, whole-file reads and writes, and two
 * answers taken from environment variables.
 */
#include "support/TestSupport.h"

#include <arpa/inet.h>
#include <cstdlib>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <fstream>
#include <random>
#include <sstream>

namespace kv::test {

bool underCi() {
    const char* ci = std::getenv("CI");
    return ci && std::string(ci) == "true";
}

TempDir::TempDir() {
    std::random_device device;
    // Two random numbers keep test processes that run side by side in separate directories.
    path_ = std::filesystem::temp_directory_path() / ("kv-test-" + std::to_string(device()) + std::to_string(device()));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ignored);
}

int freeLoopbackPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    // Closed again so that the caller can bind the port, which the kernel picked because sin_port
    // was left zero.
    close(fd);
    return ntohs(address.sin_port);
}

std::string readFile(const std::filesystem::path& path) {
    // A file that cannot be opened yields an empty string, not an error.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::filesystem::path sourceAssets() {
    const char* root = std::getenv("KV_SOURCE_DIR");
    // Without the variable the result is an empty path, which callers must test for.
    return root ? std::filesystem::path(root) / "assets" : std::filesystem::path();
}

void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

} // namespace kv::test
