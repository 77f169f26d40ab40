/*
 * Records which canonical file paths the page may load. Admission collects a listing's paths as
 * NUL-ended bytes, each resolved through realpath, and admit moves those bytes into the scope's
 * blocks while the PathSet points at them. allows resolves a queried path the same way, so a link
 * or a "../" spelling reaches only files whose canonical path was admitted.
 */
#include "config/asset_scope.hpp"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>

namespace velmora::config {

namespace {

std::optional<std::string> resolve(const std::string& path)
{
    // c_str would end the path at its first NUL and resolve a shorter path instead.
    if (path.find('\0') != std::string::npos)
        return std::nullopt;
    // With a null buffer realpath allocates its result, which free releases; a missing file gives
    // null.
    std::unique_ptr<char, decltype(&std::free)> real(realpath(path.c_str(), nullptr), &std::free);
    if (!real)
        return std::nullopt;
    return std::string(real.get());
}

bool is_plain_name(std::string_view name) { return !name.empty() && name != "." && name != ".."; }

// rfind('/') through the C library's search, which takes the bytes many at a time.
std::size_t last_slash(std::string_view path)
{
    auto found = static_cast<const char*>(path.empty() ? nullptr : memrchr(path.data(), '/', path.size()));
    return found ? static_cast<std::size_t>(found - path.data()) : std::string_view::npos;
}

} // namespace

void AssetScope::Admission::reserve(std::size_t paths, std::size_t bytes)
{
    m_bytes.reserve(m_bytes.size() + bytes + paths);
}

void AssetScope::Admission::add(std::string_view path)
{
    if (path.find('\0') != std::string_view::npos)
        return;
    auto slash = last_slash(path);
    // A path like "/srv/ui/a.css" splits into parent "/srv/ui" and name "a.css"; "/x" and the
    // names "", "." and ".." go to the full resolve below.
    if (slash != std::string_view::npos && slash > 0 && is_plain_name(path.substr(slash + 1))) {
        auto parent = path.substr(0, slash);
        // An empty cached result marks a parent that failed to resolve, so it is tried again.
        if (parent != m_last_parent || m_last_parent_resolved.empty()) {
            m_last_parent.assign(parent);
            m_last_parent_resolved = resolve(m_last_parent).value_or(std::string());
        }
        if (!m_last_parent_resolved.empty()) {
            auto start = m_bytes.size();
            append(m_last_parent_resolved);
            // A parent that resolves to "/" already ends in the separator, so "/" and "x" give
            // "/x".
            if (m_last_parent_resolved != "/")
                m_bytes.push_back('/');
            append(path.substr(slash + 1));
            m_bytes.push_back('\0');
            // Only a name that is no link resolves to itself inside its resolved folder.
            struct stat info {};
            // A given path keeps its composed form only when lstat finds it and it is no link;
            // otherwise its bytes are dropped and the whole path is resolved.
            if (m_origin == Origin::folder_entry || (lstat(m_bytes.data() + start, &info) == 0 && !S_ISLNK(info.st_mode))) {
                ++m_paths;
                return;
            }
            m_bytes.resize(start);
        }
    }
    if (auto real = resolve(std::string(path))) {
        append(*real);
        m_bytes.push_back('\0');
        ++m_paths;
    }
}

void AssetScope::admit(Admission&& admission)
{
    auto bytes = std::move(admission.m_bytes);
    auto paths = std::exchange(admission.m_paths, 0);
    // A moved-from vector's contents are unspecified, so it is cleared.
    admission.m_bytes.clear();
    if (paths == 0)
        return;
    m_resolved.reserve(paths);
    std::size_t kept = 0;
    for (const char* at = bytes.data(); at < bytes.data() + bytes.size();) {
        std::string_view path(at);
        // Paths already held, including repeats within this admission, are refused, and no slot
        // points at their bytes.
        if (m_resolved.insert(path))
            kept += path.size() + 1;
        at += path.size() + 1;
    }
    if (kept == bytes.size()) {
        m_blocks.push_back(std::move(bytes));
        return;
    }
    // A folder listed again admits mostly paths already held: keep only the new ones' bytes.
    if (kept == 0)
        return;
    std::vector<char> block;
    // Sized exactly, the block never reallocates while it fills, so each view returned to rebase
    // stays valid.
    block.reserve(kept);
    m_resolved.rebase(bytes.data(), bytes.data() + bytes.size(), [&block](std::string_view path) {
        auto start = block.size();
        block.insert(block.end(), path.begin(), path.end());
        block.push_back('\0');
        return std::string_view(block.data() + start, path.size());
    });
    m_blocks.push_back(std::move(block));
}

void AssetScope::admit(std::string_view path, Origin origin)
{
    Admission admission(origin);
    admission.add(path);
    admit(std::move(admission));
}

bool AssetScope::allows(std::string_view path) const
{
    auto real = resolve(std::string(path));
    return real && m_resolved.contains(*real);
}

} // namespace velmora::config
