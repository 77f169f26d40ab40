#pragma once

#include "common/try.hpp"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

typedef struct _WebKitWebContext WebKitWebContext;

namespace velmora::shell {

// The application's own origin, and the origin of the asset protocol (previews of listed files).
inline constexpr std::string_view app_scheme = "velmora";
inline constexpr std::string_view app_origin = "velmora://localhost";
inline constexpr std::string_view asset_scheme = "asset";

struct ServedAsset {
    std::string mime_type;
    std::vector<std::uint8_t> bytes;
};

// path: the request's path, still percent-encoded.
using AssetServer = std::function<Result<ServedAsset>(std::string_view path)>;
// path: an absolute file path, decoded; true when the page may load it.
using AssetScopeCheck = std::function<bool(std::string_view path)>;

std::string asset_refused_text(std::string_view path);

// The file path an asset-protocol request names: the address path without its leading "/",
// percent-decoded (RFC 3986, section 2.1); nothing when the escapes are malformed or decode to NUL.
Result<std::string> asset_request_file(std::string_view request_path);

// Registers both schemes on the context; every request gets a response or an error.
void register_schemes(WebKitWebContext* context, AssetServer serve, AssetScopeCheck allowed);

} // namespace velmora::shell
