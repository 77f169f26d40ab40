#pragma once

#include "common/try.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace velmora::platform {

// One file open for reading, closed when the object goes. Errors are os_error_text texts.
// Opened non-blocking, so a FIFO or device at the path cannot hang a read. A regular file is read
// only as far as its size when it was opened: one that keeps growing (a download, a recording)
// still comes to an end.
class FileReader {
public:
    static Result<FileReader> open(const std::string& path);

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

    int m_fd = -1;
    std::optional<std::uint64_t> m_limit; // the size at opening, for a regular file
    std::uint64_t m_position = 0;
};

} // namespace velmora::platform
