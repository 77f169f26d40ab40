#pragma once

#include <string>
#include <string_view>
#include <unordered_set>

namespace velmora::config {

// The files the page may load through the asset protocol: only those listed during this run.
class AssetScope {
public:
    // How a listed path was found: an entry of a listed folder is never a link (the listing
    // passes links over), while a path given by the page may be one.
    enum class Origin { folder_entry, given_path };

    // Admits a path the listing answered with, by where it resolves on disk.
    void admit(std::string_view path, Origin origin = Origin::given_path);
    // Admits every path that other admitted; other is left empty.
    void admit_all(AssetScope&& other) { m_resolved.merge(other.m_resolved); }
    // True when path, resolved on disk (links followed), is one of the admitted files.
    bool allows(std::string_view path) const;

private:
    std::unordered_set<std::string> m_resolved;
    // A listing admits thousands of files from one folder: resolve that folder once per run of them.
    std::string m_last_parent;
    std::string m_last_parent_resolved;
};

} // namespace velmora::config
