#pragma once

#include "config/path_set.hpp"

#include <string>
#include <string_view>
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
        // Room for paths of about bytes in all, resolved folders being of the given ones' length.
        void reserve(std::size_t paths, std::size_t bytes);
        void add(std::string_view path);

    private:
        friend class AssetScope;
        void append(std::string_view bytes) { m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end()); }

        Origin m_origin;
        // The resolved paths one after another, each ended by a NUL, which no path holds.
        std::vector<char> m_bytes;
        std::size_t m_paths = 0;
        // A listing admits thousands of files from one folder: resolve that folder once per run of them.
        std::string m_last_parent;
        std::string m_last_parent_resolved;
    };

    // Admits every path of admission, making room for them once; their bytes move into the scope
    // as one block, and admission is left holding none.
    void admit(Admission&& admission);
    // Admits one path the listing answered with.
    void admit(std::string_view path, Origin origin = Origin::given_path);
    // True when path, resolved on disk (links followed), is one of the admitted files.
    bool allows(std::string_view path) const;

private:
    // The bytes of each admission's new paths: the set points into them, and a vector's storage
    // stays where it is when the vector moves.
    std::vector<std::vector<char>> m_blocks;
    PathSet m_resolved;
};

} // namespace velmora::config
