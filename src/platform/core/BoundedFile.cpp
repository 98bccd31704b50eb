/*
 * Reads a whole regular file into memory under a byte limit and reports file errors as a status.
 * The kind and size are checked on the open descriptor, not the path, so they belong to the very
 * file that is read. That size is only a first guess, as the file may grow or shrink meanwhile.
 * Each return after a successful open closes the descriptor first.
 */
#include "platform/core/BoundedFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kv {

namespace {

FileText failure(FileText::Status status, int error = 0) {
    FileText result;
    result.status = status;
    result.error = error;
    return result;
}

} // namespace

std::string FileText::reason() const {
    switch (status) {
    case Status::Read: return "read";
    case Status::Absent: return "absent";
    case Status::NotAFile: return "not a regular file";
    case Status::TooLarge: return "too large";
    case Status::Unreadable: return std::string("unreadable: ") + std::strerror(error);
    }
    return "unreadable";
}

FileText readBoundedFile(const std::filesystem::path& path, size_t maxBytes) {
    // O_NONBLOCK so that opening a FIFO with no writer does not wait; fstat then refuses it.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        int error = errno;
        // ENOTDIR means a parent in the path is not a directory, so the file cannot exist either.
        if (error == ENOENT || error == ENOTDIR) return failure(FileText::Status::Absent);
        if (error == EISDIR) return failure(FileText::Status::NotAFile, error);
        return failure(FileText::Status::Unreadable, error);
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        // Saved before close, which may change errno.
        int error = errno;
        ::close(fd);
        return failure(FileText::Status::Unreadable, error);
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        // A directory opens for reading without an error, so it is caught here.
        return failure(FileText::Status::NotAFile, S_ISDIR(info.st_mode) ? EISDIR : 0);
    }
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
        ::close(fd);
        return failure(FileText::Status::TooLarge);
    }
    FileText result;
    result.status = FileText::Status::Read;
    result.text.resize(static_cast<size_t>(info.st_size));
    size_t used = 0;
    // One byte past the limit tells a file that grew while being read from one that ends there.
    char spare[4096];
    for (;;) {
        // Once the expected bytes are in, reads go to `spare` to look for the end. With 100
        // expected, a further 50 are appended and make 150; a read of 0 ends the loop.
        bool intoText = used < result.text.size();
        char* into = intoText ? result.text.data() + used : spare;
        size_t room = intoText ? result.text.size() - used : sizeof spare;
        ssize_t n = ::read(fd, into, room);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int error = errno;
            ::close(fd);
            return failure(FileText::Status::Unreadable, error);
        }
        if (n == 0) break;
        if (!intoText) {
            if (used + static_cast<size_t>(n) > maxBytes) {
                ::close(fd);
                return failure(FileText::Status::TooLarge);
            }
            result.text.append(spare, static_cast<size_t>(n));
        }
        used += static_cast<size_t>(n);
    }
    ::close(fd);
    // Cuts the unfilled tail when the file shrank.
    result.text.resize(used);
    return result;
}

} // namespace kv
