#pragma once

#include "common/try.hpp"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace velmora::platform {

// One file open for reading, closed when the object goes. Errors are os_error_text texts.
// Opened non-blocking, so a FIFO or device at the path cannot hang a read.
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
    Result<std::uint64_t> size() const;
    void close();

private:
    explicit FileReader(int fd)
        : m_fd(fd)
    {
    }

    int m_fd = -1;
};

} // namespace velmora::platform
