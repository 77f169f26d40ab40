#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace velmora::config {

// The files the page may load through the asset protocol: only those listed during this run.
class AssetScope {
public:
    // How a listed path was found: an entry of a listed folder is never a link (the listing
    // passes links over), while a path given by the page may be one.
    enum class Origin { folder_entry, given_path };

    // The paths of one listing, resolved on disk as the listing answers with them and admitted
    // together once it has answered; a failed listing admits none.
    class Admission {
    public:
        explicit Admission(Origin origin) : m_origin(origin) { }
        void reserve(std::size_t paths) { m_resolved.reserve(paths); }
        void add(std::string_view path);

    private:
        friend class AssetScope;
        Origin m_origin;
        std::vector<std::string> m_resolved;
        // A listing admits thousands of files from one folder: resolve that folder once per run of them.
        std::string m_last_parent;
        std::string m_last_parent_resolved;
    };

    // Admits every path of admission, making room for them once; their texts move into the scope,
    // and admission is left holding none.
    void admit(Admission&& admission);
    // Admits one path the listing answered with.
    void admit(std::string_view path, Origin origin = Origin::given_path);
    // True when path, resolved on disk (links followed), is one of the admitted files.
    bool allows(std::string_view path) const;

private:
    std::unordered_set<std::string> m_resolved;
};

} // namespace velmora::config
