#include "platform/file_reader.hpp"

#include "platform/os_error.hpp"

#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace velmora::platform {

Result<FileReader> FileReader::open(const std::string& path)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return fail(last_os_error_text());
    return FileReader(fd);
}

FileReader::FileReader(FileReader&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1))
{
}

FileReader& FileReader::operator=(FileReader&& other) noexcept
{
    if (this != &other) {
        close();
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

FileReader::~FileReader() { close(); }

void FileReader::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

Result<std::size_t> FileReader::read_some(std::span<std::byte> out)
{
    while (true) {
        ssize_t got = ::read(m_fd, out.data(), out.size());
        if (got >= 0)
            return static_cast<std::size_t>(got);
        if (errno != EINTR)
            return fail(last_os_error_text());
    }
}

Result<std::size_t> FileReader::read(std::span<std::byte> out)
{
    std::size_t done = 0;
    while (done < out.size()) {
        ssize_t got = ::read(m_fd, out.data() + done, out.size() - done);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return fail(last_os_error_text());
        }
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

Result<void> FileReader::seek(std::uint64_t offset)
{
    if (offset > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max()))
        return fail(os_error_text(EINVAL));
    if (::lseek(m_fd, static_cast<off_t>(offset), SEEK_SET) < 0)
        return fail(last_os_error_text());
    return {};
}

Result<std::uint64_t> FileReader::size() const
{
    struct stat info {};
    if (::fstat(m_fd, &info) != 0)
        return fail(last_os_error_text());
    return static_cast<std::uint64_t>(info.st_size);
}

} // namespace velmora::platform
