/*
 * Checks the application context that build_app_context() produces: the config identity, the
 * single main window, the security and build settings, the embedded front-end assets, the window
 * icon and the permission gate. Every test reads one context that is built once and shared, and no
 * test changes it.
 */
#include "config/app_context.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

namespace velmora::config {
namespace {

// Builds the context on the first call and returns the same object after that, since a
// function-local static is initialised only once, even across threads. If the build fails,
// EXPECT_TRUE reports the error and value() then throws in whichever test asked first.
const AppContext& context()
{
    static const AppContext built = [] {
        auto result = build_app_context();
        EXPECT_TRUE(result.has_value()) << result.error();
        return std::move(result).value();
    }();
    return built;
}

TEST(AppContext, CarriesTheIdentityAndPackage)
{
    const auto& config = context().config;
    EXPECT_EQ(config.product_name, "Velmora");
    EXPECT_EQ(config.version, "0.1.0");
    EXPECT_EQ(config.main_binary_name, std::nullopt);

    // A 13-character reverse-domain identifier: dot-separated labels of letters, digits, hyphens.
    const std::string& id = config.identifier;
    // Only the shape of the identifier is checked, never its text: 13 characters, at least two
    // dots, no empty label, and only ASCII letters, digits, dots and hyphens. The cast to unsigned
    // char keeps std::isalnum defined for bytes above 127.
    EXPECT_EQ(id.size(), 13u);
    EXPECT_GE(std::count(id.begin(), id.end(), '.'), 2);
    EXPECT_FALSE(id.starts_with('.') || id.ends_with('.') || id.find("..") != std::string::npos);
    EXPECT_TRUE(std::all_of(id.begin(), id.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-'; }));

    const auto& package = context().package;
    EXPECT_EQ(package.name, "Velmora");
    // The version is held both as text and as parsed numbers, so "0.1.0" must read back as major
    // 0, minor 1, patch 0.
    EXPECT_EQ(package.version.text(), "0.1.0");
    EXPECT_EQ(package.version.major, 0u);
    EXPECT_EQ(package.version.minor, 1u);
    EXPECT_EQ(package.version.patch, 0u);
    EXPECT_EQ(package.authors, "you");
    EXPECT_EQ(package.package_name, "velmora");
    EXPECT_FALSE(package.description.empty());
}

TEST(AppContext, HasOneMainWindowWithItsSettings)
{
    ASSERT_EQ(context().config.windows.size(), 1u);
    const auto& w = context().config.windows[0];
    EXPECT_EQ(w.label, "main");
    EXPECT_EQ(w.url, "index.html");
    EXPECT_EQ(w.title, "Velmora");
    // Exact equality on doubles holds here because these sizes are whole numbers that a double
    // stores exactly.
    EXPECT_EQ(w.width, 1000.0);
    EXPECT_EQ(w.height, 640.0);
    EXPECT_EQ(w.min_width, 900.0);
    EXPECT_EQ(w.min_height, 620.0);
    EXPECT_EQ(w.max_width, std::nullopt);
    EXPECT_EQ(w.max_height, std::nullopt);
    EXPECT_EQ(w.x, std::nullopt);
    EXPECT_EQ(w.y, std::nullopt);
    EXPECT_EQ(w.theme, std::nullopt);
    EXPECT_EQ(w.title_bar_style, WindowSettings::TitleBarStyle::visible);
    EXPECT_EQ(w.user_agent, std::nullopt);
    EXPECT_EQ(w.additional_browser_args, std::nullopt);
    EXPECT_EQ(w.proxy_url, std::nullopt);
    EXPECT_EQ(w.parent, std::nullopt);
    EXPECT_EQ(w.tabbing_identifier, std::nullopt);

    // Each row pairs a window flag with its expected value; the string only labels a failing row
    // in the message.
    const std::pair<const char*, std::pair<bool, bool>> switches[] = {
        {"center", {w.center, false}},
        {"create", {w.create, true}},
        {"dragDropEnabled", {w.drag_drop_enabled, true}},
        {"resizable", {w.resizable, true}},
        {"maximizable", {w.maximizable, true}},
        {"minimizable", {w.minimizable, true}},
        {"closable", {w.closable, true}},
        {"fullscreen", {w.fullscreen, false}},
        {"maximized", {w.maximized, false}},
        {"focus", {w.focus, true}},
        {"visible", {w.visible, true}},
        {"decorations", {w.decorations, true}},
        {"shadow", {w.shadow, true}},
        {"transparent", {w.transparent, false}},
        {"alwaysOnTop", {w.always_on_top, false}},
        {"alwaysOnBottom", {w.always_on_bottom, false}},
        {"visibleOnAllWorkspaces", {w.visible_on_all_workspaces, false}},
        {"contentProtected", {w.content_protected, false}},
        {"skipTaskbar", {w.skip_taskbar, false}},
        {"hiddenTitle", {w.hidden_title, true}},
        {"acceptFirstMouse", {w.accept_first_mouse, false}},
        {"incognito", {w.incognito, false}},
        {"zoomHotkeysEnabled", {w.zoom_hotkeys_enabled, false}},
    };
    for (const auto& [name, values] : switches)
        EXPECT_EQ(values.first, values.second) << name;
}

TEST(AppContext, HasNoContentSecurityPolicyAndAnEmptyAssetScope)
{
    const auto& security = context().config.security;
    EXPECT_EQ(security.content_security_policy, std::nullopt);
    EXPECT_EQ(security.dev_content_security_policy, std::nullopt);
    EXPECT_FALSE(security.freeze_prototype);
    EXPECT_FALSE(security.disable_csp_modification);
    EXPECT_TRUE(security.asset_protocol_enabled);
    // An empty asset scope refuses every path, so even a file that exists on most systems is not
    // admitted.
    EXPECT_FALSE(context().asset_scope.allows("/etc/hostname"));
    EXPECT_FALSE(context().config.tray_icon);
    EXPECT_FALSE(context().config.global_script_object);
    EXPECT_TRUE(context().config.plugins.empty());
}

TEST(AppContext, CarriesBuildAndPackagingSettings)
{
    const auto& config = context().config;
    EXPECT_EQ(config.build.dev_url.text(), "http://localhost:1420/");
    EXPECT_EQ(config.build.dev_url.port, 1420);
    EXPECT_EQ(config.build.frontend_dist, "../dist");
    // Compared as vectors, so both the order and the count of the icons must match.
    std::vector<std::string> icons {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png", "icons/icon.icns", "icons/icon.ico"};
    EXPECT_EQ(config.icons, icons);
}

TEST(AppContext, RefersToTheEmbeddedFrontEndAndIconInPlace)
{
    // Compared by address: the context points at the embedded table itself rather than at a
    // separate table.
    EXPECT_EQ(context().assets, &embedded_asset_table());
    auto page = context().assets->get("/index.html");
    ASSERT_TRUE(page.has_value());
    EXPECT_NE(std::string(page->begin(), page->end()).find("<html"), std::string::npos);
    for (const auto& entry : context().assets->entries())
        EXPECT_TRUE(context().assets->get(entry.key).has_value()) << entry.key;

    // One hash per script, each "'sha256-" + 44 Base64 characters + "'".
    auto hashes = context().assets->csp_hashes("/index.html");
    auto scripts = std::count_if(context().assets->entries().begin(), context().assets->entries().end(),
                                 [](const AssetEntry& e) { return e.key.ends_with(".js"); });
    EXPECT_EQ(static_cast<std::ptrdiff_t>(hashes.size()), scripts);
    for (const auto& hash : hashes) {
        // 53 = 8 for the opening quote and sha256- prefix, + 44, + 1 for the closing quote. A
        // 32-byte SHA-256 digest is ten 3-byte groups plus 2 bytes, which Base64 writes as 44
        // characters ending in one '=', hence the "='" ending.
        EXPECT_EQ(hash.size(), 53u);
        EXPECT_TRUE(hash.starts_with("'sha256-") && hash.ends_with("='")) << hash;
    }

    const WindowIcon& icon = context().window_icon;
    EXPECT_EQ(icon.width, 32u);
    EXPECT_EQ(icon.height, 32u);
    // 32 x 32 pixels x 4 bytes of RGBA = 4096 bytes.
    EXPECT_EQ(icon.rgba.size(), 4096u);
    // The data pointers are equal, so the context's icon shares the default icon's pixel buffer.
    EXPECT_EQ(icon.rgba.data(), default_window_icon().rgba.data());
}

TEST(AppContext, HoldsThePermissionGate)
{
    // 85 is the same total that the permission gate tests list key by key. Without an application
    // manifest, application commands are passed through ungated.
    EXPECT_EQ(context().permissions.allowed_commands().size(), 85u);
    EXPECT_FALSE(context().permissions.has_app_manifest());
}

} // namespace
} // namespace velmora::config
