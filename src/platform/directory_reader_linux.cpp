#include "platform/directory_reader.hpp"
#include "platform/os_error.hpp"
#include "platform/statx_attributes_linux.hpp"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace velmora::platform {

struct DirectoryReader::Handle {
    DIR* dir = nullptr;
    int opened = -1; // the last entry's descriptor, until open_regular takes it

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
        DirectoryEntry result {name, {}};
        // Folders and links are known from the entry type alone; everything else is examined.
        if (entry->d_type == DT_DIR) {
            result.attributes.kind = FileKind::directory;
            return result;
        }
        if (entry->d_type == DT_LNK) {
            result.attributes.kind = FileKind::symlink;
            return result;
        }
        struct statx info {};
        // An entry that says it is a regular file is opened at once and examined through its
        // descriptor: its name is looked up once, not twice, and the listing reads it next in any
        // case. A link put in its place meanwhile fails the open, and the entry is then examined
        // by name like any other.
        if (entry->d_type == DT_REG) {
            int fd = ::openat(dirfd(m_handle->dir), entry->d_name, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
            if (fd >= 0 && statx(fd, "", AT_EMPTY_PATH, statx_attribute_mask, &info) == 0) {
                result.attributes = attributes_from_statx(info);
                if (result.attributes.kind == FileKind::regular)
                    m_handle->opened = fd;
                else
                    ::close(fd);
                return result;
            }
            if (fd >= 0)
                ::close(fd);
        }
        if (statx(dirfd(m_handle->dir), entry->d_name, AT_SYMLINK_NOFOLLOW, statx_attribute_mask, &info) != 0)
            return fail(last_os_error_text());
        result.attributes = attributes_from_statx(info);
        return result;
    }
}

Result<DirectoryTally> DirectoryReader::tally_files()
{
    DirectoryTally tally;
    for (;;) {
        errno = 0;
        const dirent* entry = readdir(m_handle->dir);
        if (!entry)
            break;
        if (entry->d_type == DT_REG || entry->d_type == DT_UNKNOWN) {
            ++tally.entries;
            tally.name_bytes += std::strlen(entry->d_name);
        }
    }
    if (errno != 0)
        return fail(last_os_error_text());
    rewinddir(m_handle->dir);
    return tally;
}

// The entry's name points into the enumeration's own record, which ends it with a zero.
Result<FileReader> DirectoryReader::open_regular(const DirectoryEntry& entry)
{
    if (m_handle->opened >= 0)
        return FileReader::adopt_regular(std::exchange(m_handle->opened, -1), entry.attributes.size);
    return FileReader::open_regular_at(dirfd(m_handle->dir), entry.name.data(), entry.attributes.size);
}

} // namespace velmora::platform
