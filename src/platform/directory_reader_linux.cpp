#include "platform/directory_reader.hpp"
#include "platform/open_watch.hpp"
#include "platform/os_error.hpp"
#include "platform/statx_attributes_linux.hpp"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace velmora::platform {

struct DirectoryReader::Handle {
    DIR* dir = nullptr;
    int opened = -1; // the last entry's descriptor, until open_regular takes it
    unsigned char type = DT_UNKNOWN; // the last entry's type, as the enumeration gave it

    void drop_opened()
    {
        if (opened >= 0)
            ::close(opened);
        opened = -1;
    }
    ~Handle()
    {
        drop_opened();
        if (dir)
            closedir(dir);
    }
};

DirectoryReader::DirectoryReader(std::unique_ptr<Handle> handle) : m_handle(std::move(handle)) { }
DirectoryReader::DirectoryReader(DirectoryReader&&) noexcept = default;
DirectoryReader& DirectoryReader::operator=(DirectoryReader&&) noexcept = default;
DirectoryReader::~DirectoryReader() = default;

Result<DirectoryReader> DirectoryReader::open(std::string_view path)
{
    auto c_path = TRY(system_path(path));
    auto handle = std::make_unique<Handle>();
    handle->dir = opendir(c_path.c_str());
    if (!handle->dir)
        return fail(last_os_error_text());
    return DirectoryReader(std::move(handle));
}

// A folder's size is about 32 bytes a name on ext4, 20 on tmpfs and twice the name's length on
// btrfs: 16 leans high, which costs only address space, since room never written is never
// touched. The cap keeps a folder that once held millions of names from asking for gigabytes.
std::size_t DirectoryReader::entry_hint() const
{
    constexpr std::size_t bytes_per_entry = 16;
    constexpr std::size_t most = 128 * 1024;
    struct stat info {};
    if (::fstat(dirfd(m_handle->dir), &info) != 0 || info.st_size <= 0)
        return 0;
    return std::min(static_cast<std::size_t>(info.st_size) / bytes_per_entry, most);
}

Result<std::optional<DirectoryEntry>> DirectoryReader::next()
{
    m_handle->drop_opened();
    for (;;) {
        errno = 0;
        const dirent* entry = readdir(m_handle->dir);
        if (!entry) {
            if (errno != 0)
                return fail(last_os_error_text());
            return std::nullopt;
        }
        std::string_view name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        m_handle->type = entry->d_type;
        DirectoryEntry result {name, {}};
        if (entry->d_type == DT_DIR)
            result.known_kind = FileKind::directory;
        else if (entry->d_type == DT_LNK)
            result.known_kind = FileKind::symlink;
        return result;
    }
}

// The entry's name points into the enumeration's own record, which ends it with a zero.
Result<FileAttributes> DirectoryReader::examine(const DirectoryEntry& entry)
{
    if (entry.known_kind)
        return FileAttributes {*entry.known_kind, 0, std::nullopt};
    struct statx info {};
    // An entry that says it is a regular file is opened at once and examined through its
    // descriptor: its name is looked up once, not twice, and the listing reads it next in any
    // case. A link put in its place meanwhile fails the open, and the entry is then examined by
    // name like any other.
    if (m_handle->type == DT_REG) {
        note_open(entry.name.data());
        int fd = ::openat(dirfd(m_handle->dir), entry.name.data(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
        if (fd >= 0 && statx(fd, "", AT_EMPTY_PATH, statx_attribute_mask, &info) == 0) {
            auto attributes = attributes_from_statx(info);
            if (attributes.kind == FileKind::regular)
                m_handle->opened = fd;
            else
                ::close(fd);
            return attributes;
        }
        if (fd >= 0)
            ::close(fd);
    }
    if (statx(dirfd(m_handle->dir), entry.name.data(), AT_SYMLINK_NOFOLLOW, statx_attribute_mask, &info) != 0)
        return fail(last_os_error_text());
    return attributes_from_statx(info);
}

Result<FileReader> DirectoryReader::open_regular(const DirectoryEntry& entry, std::uint64_t size)
{
    if (m_handle->opened >= 0)
        return FileReader::adopt_regular(std::exchange(m_handle->opened, -1), size);
    return FileReader::open_regular_at(dirfd(m_handle->dir), entry.name.data(), size);
}

} // namespace velmora::platform
