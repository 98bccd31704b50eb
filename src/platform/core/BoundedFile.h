#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace kv {

// The outcome of reading a file from outside. Absent is the only quiet failure: every other one
// means something is there that could not be taken in, and must not be mistaken for nothing.
struct FileText {
    enum class Status { Read, Absent, NotAFile, TooLarge, Unreadable };
    Status status = Status::Absent;
    std::string text;
    int error = 0; // errno of an Unreadable file

    // True when `text` holds the whole file.
    bool read() const { return status == Status::Read; }
    // Says why the file was not read, e.g. "not a regular file" or "unreadable: Input/output error".
    std::string reason() const;
};

// Reads a regular file of at most maxBytes. Directories, FIFOs and devices are refused without
// waiting on them, and a file that grows past the limit while being read counts as too large.
FileText readBoundedFile(const std::filesystem::path& path, size_t maxBytes);

} // namespace kv
