#pragma once

// The least work that listing a folder can do, shared by the floor binary and the in-process
// bench: readdir, then for each entry whose name does not begin with a dot: open, statx for size
// and birth time, read what velmora's first read takes (16 KiB, or the whole of a smaller file),
// then the bytes past it that no reader can do without (the rest of a JPEG's Exif segment, a
// video's movie box behind its media data), close. With examine off it is the former floor:
// open, read 64 KiB, close, no statx.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace floor_work {

inline constexpr std::size_t first_read_bytes = 16 * 1024;
inline constexpr std::size_t former_read_bytes = 64 * 1024;
// A video reader reads on in steps of up to this many bytes, never past the file's end.
inline constexpr std::size_t track_step_bytes = 64 * 1024;

inline std::uint64_t big_endian(const unsigned char* at, int bytes)
{
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value = value << 8 | at[i];
    return value;
}

// What must still be read after the first read of got bytes of a file of size bytes: the rest of
// a JPEG's Exif segment when it runs past them, or the movie box of an MP4 or QuickTime file
// that lies behind them (one step from where its header stands, as a reader that must first see
// that header reads it). Gives the bytes read.
inline std::size_t read_rest(int fd, const unsigned char* head, std::size_t got, std::uint64_t size, std::vector<char>& buffer)
{
    auto read_at = [&](std::uint64_t position, std::uint64_t count) -> std::size_t {
        count = std::min<std::uint64_t>(count, buffer.size());
        ssize_t more = pread(fd, buffer.data(), static_cast<std::size_t>(count), static_cast<off_t>(position));
        return more > 0 ? static_cast<std::size_t>(more) : 0;
    };
    if (got >= 4 && head[0] == 0xFF && head[1] == 0xD8) {
        std::size_t at = 2;
        while (at + 10 <= got && head[at] == 0xFF) {
            std::uint64_t end = at + 2 + big_endian(head + at + 2, 2);
            if (head[at + 1] == 0xE1 && std::memcmp(head + at + 4, "Exif\0\0", 6) == 0)
                return end > got ? read_at(got, end - got) : 0;
            at = static_cast<std::size_t>(end);
        }
        return 0;
    }
    if (got < 8 || std::memcmp(head + 4, "ftyp", 4) != 0)
        return 0;
    std::uint64_t at = 0;
    while (at + 8 <= size) {
        if (at + 8 > got)
            return read_at(at, std::min<std::uint64_t>(track_step_bytes, size - at));
        std::uint64_t box = big_endian(head + at, 4);
        if (box == 1 && at + 16 <= got)
            box = big_endian(head + at + 8, 8);
        if (box < 8 || std::memcmp(head + at + 4, "moov", 4) == 0)
            return 0;
        at += box;
    }
    return 0;
}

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
    static std::vector<char> rest(track_step_bytes);
    const int dir_fd = dirfd(dir);
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        int fd = openat(dir_fd, entry->d_name, O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        std::size_t wanted = former_read_bytes;
        std::uint64_t size = 0;
        if (examine) {
            struct statx info {};
            if (statx(fd, "", AT_EMPTY_PATH, STATX_TYPE | STATX_SIZE | STATX_BTIME, &info) == 0) {
                size = info.stx_size;
                count.sizes += info.stx_size;
                count.births += info.stx_btime.tv_sec;
                wanted = static_cast<std::size_t>(std::min<std::uint64_t>(first_read_bytes, info.stx_size));
            }
        }
        ssize_t got = examine ? pread(fd, buffer.data(), wanted, 0) : read(fd, buffer.data(), wanted);
        if (got > 0) {
            count.bytes += static_cast<std::size_t>(got);
            if (examine)
                count.bytes += read_rest(fd, reinterpret_cast<const unsigned char*>(buffer.data()), static_cast<std::size_t>(got), size, rest);
        }
        close(fd);
        ++count.files;
    }
    closedir(dir);
    return count;
}

} // namespace floor_work
