/*
 * Declares the accessor for the generated fixture table and HandTable, which builds an AssetTable
 * for tests from any list of keys and stored streams, including ones that do not decode.
 * AssetTable takes a plain function pointer as its finder, so HandTable's static find reaches the
 * object through s_current. That pointer is set on construction and cleared on destruction. A
 * table returned by table() only finds its entries while its HandTable is the newest one still
 * alive.
 */
#pragma once

#include "config/asset_table.hpp"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::config {
// The table generated from tests/assets/fixture_dist.
const AssetTable& fixture_asset_table();
}

namespace velmora::test {

// A hand-built table whose entries are found by a linear search, for streams that the generator
// would never write.
class HandTable {
public:
    // A key with the exact bytes to store for it, which need not be a valid stream.
    struct File {
        std::string key;
        std::vector<std::uint8_t> stored;
    };

    explicit HandTable(std::vector<File> files) : m_files(std::move(files))
    {
        for (const auto& file : m_files)
            m_entries.push_back({file.key, file.stored});
        // A second HandTable takes over s_current, and find then searches that object's entries
        // instead.
        s_current = this;
    }
    ~HandTable() { s_current = nullptr; }
    HandTable(const HandTable&) = delete;
    HandTable& operator=(const HandTable&) = delete;

    // The finder is the static find, which searches whatever s_current points at when it is
    // called.
    config::AssetTable table() const { return config::AssetTable(m_entries, &find, {}); }

private:
    // A linear search, so with duplicate keys the first one wins.
    static const config::AssetEntry* find(std::string_view key)
    {
        for (const auto& entry : s_current->m_entries)
            if (entry.key == key)
                return &entry;
        return nullptr;
    }

    std::vector<File> m_files;
    std::vector<config::AssetEntry> m_entries;
    static inline const HandTable* s_current = nullptr;
};

inline std::vector<std::uint8_t> bytes_of(std::string_view text)
{
    return {text.begin(), text.end()};
}

} // namespace velmora::test
