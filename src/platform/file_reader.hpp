#pragma once

#include "common/try.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <sys/types.h>

namespace velmora::platform {

// One file open for reading, closed when the object goes. Errors are os_error_text texts.
// Opened non-blocking, so a FIFO or device at the path cannot hang a read. A regular file is read
// only as far as its size when it was opened: one that keeps growing (a download, a recording)
// still comes to an end, and the read that reaches that size is the last one made.
class FileReader {
public:
    static Result<FileReader> open(const std::string& path);
    // A regular file whose size a query has just given: the size stands in for the one at opening,
    // saving the query that open() makes.
    static Result<FileReader> open_regular(const std::string& path, std::uint64_t size);
    // The same for the entry name of the folder open as dir_fd.
    static Result<FileReader> open_regular_at(int dir_fd, const char* name, std::uint64_t size);
    // Takes over fd, open for reading on a regular file of that size.
    static FileReader adopt_regular(int fd, std::uint64_t size) { return FileReader(fd, size); }

    FileReader(FileReader&& other) noexcept;
    FileReader& operator=(FileReader&& other) noexcept;
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;
    ~FileReader();

    // Fills out as far as the file goes: fewer bytes than asked only at its end.
    Result<std::size_t> read(std::span<std::byte> out);
    // One read: fewer bytes than asked need not mean the end of the file.
    Result<std::size_t> read_some(std::span<std::byte> out);
    Result<void> seek(std::uint64_t offset);
    // A regular file's size when it was opened; another file's size as it is now.
    Result<std::uint64_t> size() const;
    void close();

private:
    FileReader(int fd, std::optional<std::uint64_t> limit)
        : m_fd(fd)
        , m_limit(limit)
    {
    }

    // How many of wanted bytes, from the current position on, lie before the limit.
    std::size_t within_limit(std::size_t wanted) const;
    // One read at the current position: positioned on a regular file, so a seek costs no call.
    ssize_t read_once(std::byte* out, std::size_t count);

    int m_fd = -1;
    std::optional<std::uint64_t> m_limit; // the size at opening, for a regular file
    std::uint64_t m_position = 0;
};

} // namespace velmora::platform
