#include "platform/store/SyncDirectory.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace kv {

// The rename is only durable once the directory entry itself is on disk.
int syncDirectory(const std::filesystem::path& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

} // namespace kv
