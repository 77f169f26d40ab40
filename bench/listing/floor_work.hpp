#pragma once

// The least work that listing a folder can do, shared by the floor binary and the in-process
// bench: readdir, then for each entry whose name does not begin with a dot: open, statx for size
// and birth time, read what velmora's first read takes (16 KiB, or the whole of a smaller file),
// close. With examine off it is the former floor: open, read 64 KiB, close, no statx.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace floor_work {

inline constexpr std::size_t first_read_bytes = 16 * 1024;
inline constexpr std::size_t former_read_bytes = 64 * 1024;

struct Count {
    std::size_t files = 0;
    std::size_t bytes = 0;
    std::uint64_t sizes = 0; // summed, so that nothing the floor asks for can be left out
    std::int64_t births = 0;
    bool opened = false;
};

inline Count list(const char* dir_path, bool examine)
{
    Count count;
    DIR* dir = opendir(dir_path);
    if (!dir)
        return count;
    count.opened = true;
    static std::vector<char> buffer(former_read_bytes);
    const int dir_fd = dirfd(dir);
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        int fd = openat(dir_fd, entry->d_name, O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        std::size_t wanted = former_read_bytes;
        if (examine) {
            struct statx info {};
            if (statx(fd, "", AT_EMPTY_PATH, STATX_TYPE | STATX_SIZE | STATX_BTIME, &info) == 0) {
                count.sizes += info.stx_size;
                count.births += info.stx_btime.tv_sec;
                wanted = static_cast<std::size_t>(std::min<std::uint64_t>(first_read_bytes, info.stx_size));
            }
        }
        ssize_t got = examine ? pread(fd, buffer.data(), wanted, 0) : read(fd, buffer.data(), wanted);
        if (got > 0)
            count.bytes += static_cast<std::size_t>(got);
        close(fd);
        ++count.files;
    }
    closedir(dir);
    return count;
}

} // namespace floor_work
