/*
 * Opens an absolute path without following any symbolic link. open_no_links first asks openat2 for
 * RESOLVE_NO_SYMLINKS. It walks the path component by component from "/" instead when that call
 * fails with ENOSYS or EPERM, or when the walk is asked for. During the walk, Descriptor closes
 * each O_PATH folder descriptor it holds.
 */
#include "platform/fs.hpp"
#include "platform/os_error.hpp"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

namespace velmora::platform {

namespace {

// openat2 may be missing (ENOSYS before Linux 5.6) or refused by a seccomp filter (EPERM).
bool kernel_lacks_openat2(int code) { return code == ENOSYS || code == EPERM; }

class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }
    // The held descriptor is closed before the new one is taken, so the walk keeps one folder open
    // at a time.
    void reset(int fd)
    {
        if (m_fd >= 0)
            close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd;
};

// Every folder on the way is opened with O_NOFOLLOW | O_DIRECTORY, which refuses a link (it is
// no directory itself), and the last component with O_NOFOLLOW.
Result<int> open_by_walking(const std::string& path, int flags)
{
    Descriptor folder(open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0)
        return fail(last_os_error_text());
    std::string_view rest(path);
    // This stays "." when the path names only the root, so the final open is of the root folder
    // itself.
    std::string last = ".";
    while (!rest.empty()) {
        auto slash = rest.find('/');
        std::string component(rest.substr(0, slash));
        rest = slash == std::string_view::npos ? std::string_view {} : rest.substr(slash + 1);
        // Empty components from repeated slashes, and ".", are skipped; ".." is opened like any
        // other name.
        if (component.empty() || component == ".")
            continue;
        // When only slashes are left, this is the last component: "/a/b/" opens a as a folder and
        // then b with the caller's flags.
        if (rest.find_first_not_of('/') == std::string_view::npos) {
            last = component;
            break;
        }
        int next = openat(folder.get(), component.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0)
            return fail(last_os_error_text());
        folder.reset(next);
    }
    int fd = openat(folder.get(), last.c_str(), flags | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return fail(last_os_error_text());
    return fd;
}

} // namespace

Result<int> open_no_links(std::string_view path, int flags, LinkFreeOpen how)
{
    auto c_path = TRY(system_path(path));
    // Both ways of opening resolve from the root, so a relative path is refused with EINVAL.
    if (!c_path.starts_with(path_separator))
        return fail(os_error_text(EINVAL));
    if (how == LinkFreeOpen::kernel_or_walk) {
        open_how request {};
        request.flags = static_cast<std::uint64_t>(flags | O_CLOEXEC);
        request.resolve = RESOLVE_NO_SYMLINKS;
        auto fd = syscall(SYS_openat2, AT_FDCWD, c_path.c_str(), &request, sizeof request);
        if (fd >= 0)
            return static_cast<int>(fd);
        // Any other failure, including a link met on the way, is final and does not fall back to
        // the walk.
        if (!kernel_lacks_openat2(errno))
            return fail(last_os_error_text());
    }
    return open_by_walking(c_path, flags);
}

} // namespace velmora::platform
