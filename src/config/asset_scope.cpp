#include "config/asset_scope.hpp"

#include <sys/stat.h>

#include <cstdlib>
#include <memory>
#include <optional>

namespace velmora::config {

namespace {

std::optional<std::string> resolve(const std::string& path)
{
    if (path.find('\0') != std::string::npos)
        return std::nullopt;
    std::unique_ptr<char, decltype(&std::free)> real(realpath(path.c_str(), nullptr), &std::free);
    if (!real)
        return std::nullopt;
    return std::string(real.get());
}

bool is_plain_name(std::string_view name) { return !name.empty() && name != "." && name != ".."; }

} // namespace

void AssetScope::Admission::add(std::string_view path)
{
    auto slash = path.rfind('/');
    if (slash != std::string_view::npos && slash > 0 && is_plain_name(path.substr(slash + 1))) {
        auto parent = path.substr(0, slash);
        if (parent != m_last_parent || m_last_parent_resolved.empty()) {
            m_last_parent.assign(parent);
            m_last_parent_resolved = resolve(m_last_parent).value_or(std::string());
        }
        if (!m_last_parent_resolved.empty()) {
            auto name = path.substr(slash + 1);
            std::string candidate;
            candidate.reserve(m_last_parent_resolved.size() + 1 + name.size());
            candidate.append(m_last_parent_resolved);
            if (candidate != "/")
                candidate += '/';
            candidate.append(name);
            // Only a name that is no link resolves to itself inside its resolved folder.
            struct stat info {};
            if (m_origin == Origin::folder_entry || (lstat(candidate.c_str(), &info) == 0 && !S_ISLNK(info.st_mode))) {
                m_resolved.push_back(std::move(candidate));
                return;
            }
        }
    }
    if (auto real = resolve(std::string(path)))
        m_resolved.push_back(std::move(*real));
}

void AssetScope::admit(Admission&& admission)
{
    m_resolved.reserve(m_resolved.size() + admission.m_resolved.size());
    for (auto& path : admission.m_resolved)
        m_resolved.insert(std::move(path));
    admission.m_resolved.clear();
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
