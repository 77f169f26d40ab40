#pragma once

#include "common/try.hpp"
#include "config/asset_table.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::config {

inline constexpr std::string_view asset_not_found_text = "asset not found: ";

// What the application's own origin answers for one request.
struct ResolvedAsset {
    std::string key;       // the key that was found, e.g. "/index.html" after a fallback
    std::string mime_type; // e.g. "text/html"
    std::vector<std::uint8_t> bytes;
};

// Serves one request path of the application's own origin (the path part of the address, still
// percent-encoded, e.g. "/assets/index.css"): one trailing "/" dropped, percent-escapes decoded as
// UTF-8 (invalid sequences replaced by U+FFFD), "" meaning index.html, then the key, key + ".html",
// key + "/index.html" and "/index.html" tried in turn. Fails with "asset not found: " + path, the
// decoded path without its leading "/".
Result<ResolvedAsset> resolve_asset(const AssetTable& table, std::string_view request_path);

// The MIME type for a key by its extension ("application/octet-stream" when unknown).
std::string_view mime_type_for(std::string_view key);

// Percent-decoding (RFC 3986, section 2.1) as UTF-8, invalid sequences becoming U+FFFD.
std::string percent_decode(std::string_view text);

} // namespace velmora::config
