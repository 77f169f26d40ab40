/*
 * Maps a request path from the web view to an embedded asset and its MIME type. resolve_asset
 * drops one trailing slash and percent-decodes the path. It turns the result into a key with
 * asset_key, then tries the key itself, the key plus ".html", the key as a folder's index page and
 * last the root index page. A path with no asset of its own thus gets /index.html when the table
 * holds it. mime_type_for takes the type from the extension of whichever candidate matched.
 */
#include "config/asset_resolve.hpp"

#include <array>
#include <utility>

namespace velmora::config {

namespace {

constexpr std::string_view index_page = "index.html";
constexpr std::string_view index_key = "/index.html";
constexpr std::string_view unknown_type = "application/octet-stream";

constexpr std::array<std::pair<std::string_view, std::string_view>, 16> mime_by_extension {{
    {"html", "text/html"},
    {"htm", "text/html"},
    {"js", "text/javascript"},
    {"mjs", "text/javascript"},
    {"css", "text/css"},
    {"svg", "image/svg+xml"},
    {"jpg", "image/jpeg"},
    {"jpeg", "image/jpeg"},
    {"png", "image/png"},
    {"gif", "image/gif"},
    {"webp", "image/webp"},
    {"ico", "image/vnd.microsoft.icon"},
    {"json", "application/json"},
    {"woff2", "font/woff2"},
    {"woff", "font/woff"},
    {"txt", "text/plain"},
}};

// "/" followed by the path's non-empty parts joined with "/" ("." parts mean the same folder).
std::string asset_key(std::string_view path)
{
    std::string key;
    std::size_t pos = 0;
    // The bound is <= so that the part after the last slash is taken too: "a//./b/" splits into
    // "a", "", ".", "b", "" and gives "/a/b".
    while (pos <= path.size()) {
        std::size_t end = path.find('/', pos);
        if (end == std::string_view::npos)
            end = path.size();
        std::string_view part = path.substr(pos, end - pos);
        if (!part.empty() && part != ".") {
            key.push_back('/');
            key.append(part);
        }
        pos = end + 1;
    }
    return key.empty() ? std::string("/") : key;
}

} // namespace

std::string_view mime_type_for(std::string_view key)
{
    std::size_t slash = key.rfind('/');
    std::size_t dot = key.rfind('.');
    // A dot before the last slash belongs to a folder name: "/v1.2/app" has no extension and gets
    // the octet-stream type.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return unknown_type;
    std::string extension(key.substr(dot + 1));
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    for (const auto& [known, type] : mime_by_extension)
        if (extension == known)
            return type;
    return unknown_type;
}

Result<ResolvedAsset> resolve_asset(const AssetTable& table, std::string_view request_path)
{
    // "/docs/" becomes "/docs", whose key then reaches "/docs/index.html" as its third candidate;
    // a bare "/" becomes empty and is served as index.html.
    if (request_path.ends_with('/'))
        request_path.remove_suffix(1);
    std::string path = percent_decode(request_path);
    if (path.empty())
        path = index_page;
    else if (path.starts_with('/'))
        path.erase(0, 1);

    std::string key = asset_key(path);
    // Order decides ties: an exact key wins over its ".html" form, and the root index page comes
    // only when all three others are absent.
    std::array<std::string, 4> candidates {key, key + ".html", key + "/index.html", std::string(index_key)};
    for (auto& candidate : candidates) {
        auto bytes = table.get(candidate);
        if (!bytes)
            continue;
        std::string mime(mime_type_for(candidate));
        // Pages go out unchanged: there is no content security policy to add to them.
        return ResolvedAsset {std::move(candidate), std::move(mime), std::move(*bytes)};
    }
    return fail(std::string(asset_not_found_text) + path);
}

} // namespace velmora::config
