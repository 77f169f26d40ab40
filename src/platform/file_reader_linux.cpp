/*
 * Opens a file for reading and reads it through a descriptor that the reader owns and closes. A
 * regular file gets a limit, its size at open. It is then read with pread at the reader's own
 * position, so reads stop at that size even if the file grows. Any other file has no limit, and is
 * read with read and seeked with lseek. Each open is first reported to the open watch, and a move
 * hands the descriptor over, leaving -1 in the source.
 */
#include "platform/file_reader.hpp"

#include "platform/open_watch.hpp"
#include "platform/os_error.hpp"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace velmora::platform {

Result<FileReader> FileReader::open(const std::string& path)
{
    note_open(path.c_str());
    // With O_NONBLOCK, opening a FIFO does not wait for a writer.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return fail(last_os_error_text());
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        // The error text is taken before close, since close could change errno.
        auto error = last_os_error_text();
        ::close(fd);
        return fail(error);
    }
    std::optional<std::uint64_t> limit;
    // Only a regular file's st_size becomes the limit; any other kind is read until the system
    // reports its end.
    if (S_ISREG(info.st_mode))
        limit = static_cast<std::uint64_t>(info.st_size);
    return FileReader(fd, limit);
}

Result<FileReader> FileReader::open_regular(const std::string& path, std::uint64_t size)
{
    return open_regular_at(AT_FDCWD, path.c_str(), size);
}

// There is no fstat here: the caller's size becomes the limit as given, and the file is read by
// position like a regular one. With size 0, every read gives 0 without a system call.
Result<FileReader> FileReader::open_regular_at(int dir_fd, const char* name, std::uint64_t size)
{
    note_open(name);
    int fd = ::openat(dir_fd, name, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return fail(last_os_error_text());
    return FileReader(fd, size);
}

FileReader::FileReader(FileReader&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1))
    , m_limit(other.m_limit)
    , m_position(other.m_position)
{
}

FileReader& FileReader::operator=(FileReader&& other) noexcept
{
    // Without this check a self-move would close the descriptor it is about to take back.
    if (this != &other) {
        close();
        m_fd = std::exchange(other.m_fd, -1);
        m_limit = other.m_limit;
        m_position = other.m_position;
    }
    return *this;
}

FileReader::~FileReader() { close(); }

void FileReader::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    // Set to -1 so that a second close, or the destructor after close, closes nothing.
    m_fd = -1;
}

// Clamps a request to the bytes left before the limit. With limit 100, position 90 and wanted 64
// it gives 10; position 100 or beyond gives 0; with no limit, wanted is returned unchanged.
std::size_t FileReader::within_limit(std::size_t wanted) const
{
    if (!m_limit)
        return wanted;
    if (m_position >= *m_limit)
        return 0;
    return static_cast<std::size_t>(std::min<std::uint64_t>(wanted, *m_limit - m_position));
}

// One system call, repeated only when a signal interrupted it. pread leaves the descriptor's own
// offset alone, which is why seek needs no lseek for a limited file.
ssize_t FileReader::read_once(std::byte* out, std::size_t count)
{
    while (true) {
        ssize_t got = m_limit ? ::pread(m_fd, out, count, static_cast<off_t>(m_position)) : ::read(m_fd, out, count);
        if (got >= 0 || errno != EINTR)
            return got;
    }
}

Result<std::size_t> FileReader::read_some(std::span<std::byte> out)
{
    auto wanted = within_limit(out.size());
    // A request that the limit shrinks to nothing ends here as end of file, with no system call.
    if (wanted == 0 && m_fd >= 0)
        return 0;
    ssize_t got = read_once(out.data(), wanted);
    if (got < 0)
        return fail(last_os_error_text());
    m_position += static_cast<std::uint64_t>(got);
    return static_cast<std::size_t>(got);
}

// Unlike read_some, this loops until the clamped count is filled, a read returns 0 for end of
// file, or an error occurs.
Result<std::size_t> FileReader::read(std::span<std::byte> out)
{
    auto wanted = within_limit(out.size());
    if (wanted == 0 && m_fd >= 0)
        return 0;
    std::size_t done = 0;
    while (done < wanted) {
        ssize_t got = read_once(out.data() + done, wanted - done);
        if (got < 0)
            return fail(last_os_error_text());
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
        m_position += static_cast<std::uint64_t>(got);
    }
    return done;
}

Result<void> FileReader::seek(std::uint64_t offset)
{
    // off_t is signed, so an offset beyond its largest value is refused with EINVAL before it is
    // cast.
    if (offset > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max()))
        return fail(os_error_text(EINVAL));
    // A regular file is read by position; only another kind of file has a position of its own.
    if (!m_limit && ::lseek(m_fd, static_cast<off_t>(offset), SEEK_SET) < 0)
        return fail(last_os_error_text());
    // For a limited file only this position moves; a seek to or past the limit makes later reads
    // give 0.
    m_position = offset;
    return {};
}

Result<std::uint64_t> FileReader::size() const
{
    // This is the size fixed at open, not the file's present size.
    if (m_limit)
        return *m_limit;
    struct stat info {};
    if (::fstat(m_fd, &info) != 0)
        return fail(last_os_error_text());
    return static_cast<std::uint64_t>(info.st_size);
}

} // namespace velmora::platform
