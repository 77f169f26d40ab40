/*
 * Queries file attributes with statx and moves a name without replacing whatever is at the
 * destination. move_no_replace tries renameat2 with RENAME_NOREPLACE. When that fails with EINVAL
 * or ENOSYS it falls back to move_by_link, except for a directory. Each path goes through
 * system_path first, so a path holding a NUL fails before any system call.
 */
#include "platform/fs.hpp"
#include "platform/os_error.hpp"
#include "platform/statx_attributes_linux.hpp"

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace velmora::platform {

namespace {

FileKind kind_of(std::uint16_t mode)
{
    if (S_ISREG(mode))
        return FileKind::regular;
    if (S_ISDIR(mode))
        return FileKind::directory;
    if (S_ISLNK(mode))
        return FileKind::symlink;
    return FileKind::other;
}

// These are the two codes after which move_no_replace tries the link fallback; any other code is
// reported as it is.
bool fallback_needed(int code) { return code == EINVAL || code == ENOSYS; }

// The result is error, then the second name in quotes, then why in parentheses, such as "...; a
// second name of the file was left at "/d/x" (Permission denied (os error 13))".
std::string second_name_left_text(std::string_view error, std::string_view to, std::string_view why)
{
    std::string text(error);
    text.append("; a second name of the file was left at \"").append(to).append("\" (").append(why).append(")");
    return text;
}

} // namespace

FileAttributes attributes_from_statx(const struct statx& info)
{
    FileAttributes attributes;
    attributes.kind = kind_of(info.stx_mode);
    attributes.size = info.stx_size;
    // The birth time is set only when statx reports STATX_BTIME in its mask; otherwise it stays
    // absent.
    if (info.stx_mask & STATX_BTIME)
        attributes.birth = BirthTime {info.stx_btime.tv_sec, info.stx_btime.tv_nsec};
    return attributes;
}

Result<std::string> system_path(std::string_view path)
{
    if (path.find('\0') != std::string_view::npos)
        return fail(std::string(nul_in_path_text));
    return std::string(path);
}

Result<FileAttributes> query_attributes(std::string_view path, FollowLinks follow)
{
    auto c_path = TRY(system_path(path));
    // Without AT_SYMLINK_NOFOLLOW, statx describes the link's target instead of the link.
    int flags = follow == FollowLinks::yes ? 0 : AT_SYMLINK_NOFOLLOW;
    struct statx info {};
    if (statx(AT_FDCWD, c_path.c_str(), flags, statx_attribute_mask, &info) != 0)
        return fail(last_os_error_text());
    return attributes_from_statx(info);
}

Result<void> move_by_link(std::string_view from, std::string_view to) { return move_by_link(from, to, unlink); }

Result<void> move_by_link(std::string_view from, std::string_view to, RemoveName remove)
{
    auto c_from = TRY(system_path(from));
    auto c_to = TRY(system_path(to));
    // link() never replaces an existing name, which is the whole point of this fallback.
    if (link(c_from.c_str(), c_to.c_str()) != 0)
        return fail(last_os_error_text());
    if (remove(c_from.c_str()) != 0) {
        auto error = last_os_error_text();
        // Removing the new link again leaves the file under its first name alone, and only the
        // first removal's error is reported.
        if (remove(c_to.c_str()) != 0)
            return fail(second_name_left_text(error, to, last_os_error_text()));
        return fail(error);
    }
    return {};
}

Result<void> move_no_replace(std::string_view from, std::string_view to)
{
    auto c_from = TRY(system_path(from));
    auto c_to = TRY(system_path(to));
    if (renameat2(AT_FDCWD, c_from.c_str(), AT_FDCWD, c_to.c_str(), RENAME_NOREPLACE) == 0)
        return {};
    // errno is saved at once, since query_attributes below makes system calls of its own.
    int code = errno;
    if (!fallback_needed(code))
        return fail(os_error_text(code));
    // Some file systems refuse the flag. A folder cannot be hard-linked, so it keeps the error.
    auto source = query_attributes(from, FollowLinks::no);
    // When the source cannot be queried, the rename's own error is reported, not the query's.
    if (!source || source->kind == FileKind::directory)
        return fail(os_error_text(code));
    return move_by_link(from, to);
}

} // namespace velmora::platform
