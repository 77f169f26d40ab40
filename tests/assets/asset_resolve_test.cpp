/*
 * Tests resolve_asset, which maps a request path to a served key, a MIME type and decoded bytes.
 * Lookups run against the generated fixture table and against HandTables built for edge cases. The
 * cases pin down path normalisation, percent decoding, the order of fallbacks, the error text when
 * even the page is absent, and what happens to a stream that does not decode. The last two tests
 * check mime_type_for and percent_decode, the helpers the resolver relies on.
 */
#include "asset_gen.hpp"
#include "config/asset_resolve.hpp"
#include "fixture_table.hpp"

#include <gtest/gtest.h>

namespace velmora::config {
namespace {

using test::bytes_of;
using test::HandTable;

// One request with the key it must resolve to and the MIME type expected for it.
struct ServeCase {
    std::string_view request;
    std::string_view key;
    std::string_view mime;
};

TEST(AssetResolve, ServesTheFirstKeyThatTheTableHolds)
{
    // Matching is case sensitive: "/ASSETS/style.css" and "/assets/Style.css" miss and fall back
    // to /index.html. A percent-escape that decodes to invalid UTF-8, as in "%FF", also ends on
    // the page.
    const ServeCase cases[] = {
        {"/", "/index.html", "text/html"},
        {"", "/index.html", "text/html"},
        {"/index.html", "/index.html", "text/html"},
        {"/assets/style.css", "/assets/style.css", "text/css"},
        // One trailing "/" is dropped.
        {"/assets/style.css/", "/assets/style.css", "text/css"},
        {"/assets/app-x1.js", "/assets/app-x1.js", "text/javascript"},
        {"/logo.svg", "/logo.svg", "image/svg+xml"},
        {"/assets/photo.jpg", "/assets/photo.jpg", "image/jpeg"},
        // Empty and "." parts do not count.
        {"//assets///style.css", "/assets/style.css", "text/css"},
        {"/./assets/./style.css", "/assets/style.css", "text/css"},
        // Percent-escapes decode before the lookup.
        {"/assets/app%2Dx1.js", "/assets/app-x1.js", "text/javascript"},
        {"/assets/a%20b.txt", "/assets/a b.txt", "text/plain"},
        {"%2Findex.html", "/index.html", "text/html"},
        // Then key + ".html", key + "/index.html", and last the page.
        {"/about", "/about.html", "text/html"},
        {"/docs", "/docs/index.html", "text/html"},
        {"/docs/", "/docs/index.html", "text/html"},
        {"/nothing/here.css", "/index.html", "text/html"},
        {"/ASSETS/style.css", "/index.html", "text/html"},
        {"/assets/Style.css", "/index.html", "text/html"},
        {"/assets/style.css//", "/assets/style.css", "text/css"},
        {"/assets/../index.html", "/index.html", "text/html"},
        {"/assets/%FF.css", "/index.html", "text/html"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        // Every case must succeed, because the fixture table holds /index.html, the final
        // fallback.
        auto served = resolve_asset(fixture_asset_table(), c.request);
        ASSERT_TRUE(served.has_value()) << served.error();
        EXPECT_EQ(served->key, c.key);
        EXPECT_EQ(served->mime_type, c.mime);
        // The served bytes are the decoded content of the chosen key, not its stored stream.
        EXPECT_EQ(served->bytes, fixture_asset_table().get(c.key));
    }
}

TEST(AssetResolve, FailsWhenNotEvenThePageIsThere)
{
    // This table lacks /index.html, so a request that finds nothing has no page to fall back to
    // and fails.
    HandTable hand({{"/app.js", asset_gen::compress(bytes_of("x")).value()}});
    auto table = hand.table();
    // The error names the normalised request without its leading slash, not the page it last
    // tried; "/" reports index.html. Invalid UTF-8 appears as the replacement character.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"/", "asset not found: index.html"},
        {"", "asset not found: index.html"},
        {"/missing.css", "asset not found: missing.css"},
        {"/missing.css/", "asset not found: missing.css"},
        {"/a%20b", "asset not found: a b"},
        {"/bad%E4%B8", "asset not found: bad\xEF\xBF\xBD"},
    };
    for (const auto& [request, error] : cases) {
        auto served = resolve_asset(table, request);
        ASSERT_FALSE(served.has_value()) << request;
        EXPECT_EQ(served.error(), error);
    }
    // A key that the table holds is still served from the same table.
    EXPECT_EQ(resolve_asset(table, "/app.js").value().bytes, bytes_of("x"));
}

TEST(AssetResolve, FallsBackToThePageWhenAStreamDoesNotDecode)
{
    auto page = asset_gen::compress(bytes_of("<p>page</p>")).value();
    // The second entry is not a valid compressed stream, so its lookup fails and the resolver
    // serves the page, just as it would for a key that is missing.
    HandTable hand({{"/index.html", page}, {"/broken.css", bytes_of("\x01\x02\x03")}});
    auto served = resolve_asset(hand.table(), "/broken.css");
    ASSERT_TRUE(served.has_value());
    EXPECT_EQ(served->key, "/index.html");
    EXPECT_EQ(served->mime_type, "text/html");
    EXPECT_EQ(served->bytes, bytes_of("<p>page</p>"));
}

TEST(AssetResolve, ChoosesTheTypeByExtension)
{
    // The extension is matched without regard to case ("B.HTML"). A dot in a folder name, or a dot
    // at the very end, gives no extension, so those fall to application/octet-stream.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"/index.html", "text/html"},
        {"/a/B.HTML", "text/html"},
        {"/x.mjs", "text/javascript"},
        {"/x.css", "text/css"},
        {"/x.svg", "image/svg+xml"},
        {"/x.jpeg", "image/jpeg"},
        {"/x.png", "image/png"},
        {"/x.webp", "image/webp"},
        {"/x.woff2", "font/woff2"},
        {"/x.json", "application/json"},
        {"/x.unknown", "application/octet-stream"},
        {"/no-extension", "application/octet-stream"},
        {"/dotted.dir/file", "application/octet-stream"},
        {"/trailing.", "application/octet-stream"},
    };
    for (const auto& [key, mime] : cases)
        EXPECT_EQ(mime_type_for(key), mime) << key;
}

TEST(PercentDecode, DecodesUtf8AndReplacesInvalidSequences)
{
    // Hex digits may be upper or lower case, and a '%' not followed by two hex digits stays as it
    // is. In "%%41" the first '%' is copied literally and "%41" decodes to "A". For invalid UTF-8,
    // a truncated sequence such as "%E4%B8" gives one replacement character. Bytes that can never
    // start a valid sequence get one each: the overlong "%C0%80" gives two, the surrogate
    // "%ED%A0%80" three, and "%F4%90%80%80" four. "%00" decodes to a NUL byte.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"plain", "plain"},
        {"%41%62%2d", "Ab-"},
        {"%e4%b8%ad%E6%96%87", "\xE4\xB8\xAD\xE6\x96\x87"},
        {"\xE4\xB8\xAD", "\xE4\xB8\xAD"}, // raw UTF-8 stays
        {"%F0%9F%93%B7", "\xF0\x9F\x93\xB7"},
        // Not escapes: left as they are.
        {"100%", "100%"},
        {"%4", "%4"},
        {"%zz%4g", "%zz%4g"},
        {"%%41", "%A"},
        // Invalid UTF-8: one replacement per maximal subpart.
        {"%FF", "\xEF\xBF\xBD"},
        {"%E4%B8", "\xEF\xBF\xBD"},
        {"%E4%B8x", "\xEF\xBF\xBDx"},
        {"%C3%28", "\xEF\xBF\xBD("},
        {"%C0%80", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"%ED%A0%80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"%F4%90%80%80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"%80", "\xEF\xBF\xBD"},
        {"%00", std::string_view("\0", 1)},
    };
    for (const auto& [text, decoded] : cases)
        EXPECT_EQ(percent_decode(text), decoded) << text;
}

} // namespace
} // namespace velmora::config
