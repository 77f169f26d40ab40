#pragma once

#include "common/try.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmora::platform {

// Paths are handed to the system as zero-terminated byte strings, so an embedded zero would
// silently cut them short; such a path is refused before any call.
inline constexpr std::string_view nul_in_path_text = "paths passed to the system cannot contain NUL characters";

// The one separator the system knows between path components.
inline constexpr char path_separator = '/';

enum class FileKind { regular, directory, symlink, other };

// A creation time as the system reports it: whole seconds since 1970-01-01 00:00:00 UTC (negative
// before it) and the nanoseconds within that second.
struct BirthTime {
    std::int64_t seconds = 0;
    std::uint32_t nanoseconds = 0;
};

struct FileAttributes {
    FileKind kind = FileKind::other;
    std::uint64_t size = 0;
    std::optional<BirthTime> birth; // absent where the file system keeps none
};

enum class FollowLinks { no, yes };

// The attributes of what is at path; with FollowLinks::yes, those of a link's target.
Result<FileAttributes> query_attributes(std::string_view path, FollowLinks follow);

// Moves from to to. Never replaces anything already at to: that fails with the "file exists" error.
Result<void> move_no_replace(std::string_view from, std::string_view to);

// The fallback of move_no_replace where the file system cannot refuse to replace: a hard link at
// to, then the name from removed. Files only. When from cannot be removed the link is taken back;
// if that fails too, the error names the second name left at to.
Result<void> move_by_link(std::string_view from, std::string_view to);

// move_by_link with the system's unlink replaced, so that a test can make a removal fail.
using RemoveName = int (*)(const char* path);
Result<void> move_by_link(std::string_view from, std::string_view to, RemoveName remove);

// How open_no_links resolves: the kernel's own refusal of links, where it has one, or a walk
// through the components, each opened without following a link. The walk is for tests and for
// kernels without openat2.
enum class LinkFreeOpen { kernel_or_walk, walk };

// Opens the absolute path with flags (O_CLOEXEC added), following no symbolic link in any
// component: a link anywhere on the way fails the open. Gives the descriptor, which the caller closes.
Result<int> open_no_links(std::string_view path, int flags, LinkFreeOpen how = LinkFreeOpen::kernel_or_walk);

// The path as a zero-terminated string for the system, or the NUL refusal.
Result<std::string> system_path(std::string_view path);

} // namespace velmora::platform
