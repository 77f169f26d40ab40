#include "platform/directory_reader.hpp"
#include "platform/os_error.hpp"
#include "platform/statx_attributes_linux.hpp"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace velmora::platform {

struct DirectoryReader::Handle {
    DIR* dir = nullptr;
    ~Handle()
    {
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
Result<FileReader> DirectoryReader::open_regular(const DirectoryEntry& entry) const
{
    return FileReader::open_regular_at(dirfd(m_handle->dir), entry.name.data(), entry.attributes.size);
}

} // namespace velmora::platform
