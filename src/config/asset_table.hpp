#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::config {

// One embedded front-end file: its key ("/" + path inside the built front end) and its content as
// one complete Brotli stream (RFC 7932), nothing else stored with it.
struct AssetEntry {
    std::string_view key;
    std::span<const std::uint8_t> stored;
};

// Finds the single entry that could hold key (a build-time perfect hash); may return a candidate
// whose key differs, the table compares in full.
using AssetFinder = const AssetEntry* (*)(std::string_view key);

// The compressed front end, in read-only data and never copied.
class AssetTable {
public:
    constexpr AssetTable(std::span<const AssetEntry> entries, AssetFinder finder, std::span<const std::string_view> global_hashes)
        : m_entries(entries), m_finder(finder), m_global_hashes(global_hashes)
    {
    }

    // The plain bytes of key, freshly decompressed; nullopt for an unknown key or a stream that
    // does not decode.
    std::optional<std::vector<std::uint8_t>> get(std::string_view key) const;
    // The entry stored under exactly key, without decompressing.
    const AssetEntry* find(std::string_view key) const;
    // Every entry, in the generator's order (which means nothing).
    std::span<const AssetEntry> entries() const { return m_entries; }
    void for_each(const std::function<void(std::string_view key, std::span<const std::uint8_t> stored)>& visit) const;
    // Content-security hashes for a page: the global ones ("'sha256-...'") then the page's own (none).
    std::vector<std::string> csp_hashes(std::string_view page_key) const;

private:
    std::span<const AssetEntry> m_entries;
    AssetFinder m_finder;
    std::span<const std::string_view> m_global_hashes;
};

// Decompresses one Brotli stream; nullopt when it does not decode completely.
std::optional<std::vector<std::uint8_t>> decompress_asset(std::span<const std::uint8_t> stored);

// The front end built into this program (generated from ui/dist at build time).
const AssetTable& embedded_asset_table();

} // namespace velmora::config
