#pragma once

#include "common/try.hpp"
#include "config/asset_scope.hpp"
#include "config/asset_table.hpp"
#include "config/permission_gate.hpp"
#include "config/window_icon.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace velmora::config {

inline constexpr std::string_view product_name = "Velmora";
inline constexpr std::string_view product_version = "0.1.0";
// The web view's profile (and the page's local storage) lives in a folder named after this: it
// must never change, or every user starts again with empty settings.
inline constexpr std::string_view app_identifier = "io.velmora.rn";

struct WindowSettings {
    enum class TitleBarStyle { visible };

    std::string label;
    std::string url; // a page of the application's own origin
    std::string title;
    double width = 0;
    double height = 0;
    std::optional<double> min_width;
    std::optional<double> min_height;
    std::optional<double> max_width;
    std::optional<double> max_height;
    std::optional<double> x;
    std::optional<double> y;
    bool center = false;
    bool create = true;
    bool drag_drop_enabled = true;
    bool resizable = true;
    bool maximizable = true;
    bool minimizable = true;
    bool closable = true;
    bool fullscreen = false;
    bool maximized = false;
    bool focus = true;
    bool visible = true;
    bool decorations = true;
    bool shadow = true;
    bool transparent = false;
    bool always_on_top = false;
    bool always_on_bottom = false;
    bool visible_on_all_workspaces = false;
    bool content_protected = false;
    bool skip_taskbar = false;
    std::optional<std::string> theme; // none: follow the system's light or dark setting
    TitleBarStyle title_bar_style = TitleBarStyle::visible;
    bool hidden_title = false;
    bool accept_first_mouse = false;
    std::optional<std::string> tabbing_identifier;
    std::optional<std::string> additional_browser_args;
    std::optional<std::string> user_agent;
    std::optional<std::string> proxy_url;
    std::optional<std::string> parent;
    bool incognito = false;
    bool zoom_hotkeys_enabled = false;
};

struct SecuritySettings {
    std::optional<std::string> content_security_policy;     // none: no header, pages served unchanged
    std::optional<std::string> dev_content_security_policy; // none
    bool freeze_prototype = false;
    bool disable_csp_modification = false;
    bool asset_protocol_enabled = true;
};

struct DevServerUrl {
    std::string scheme;
    std::string host;
    std::uint16_t port = 0;
    std::string path;

    std::string text() const; // "http://localhost:1420/"
};

struct BuildSettings {
    DevServerUrl dev_url;      // development builds only
    std::string frontend_dist; // relative to the configuration
};

struct SemanticVersion {
    std::uint64_t major = 0;
    std::uint64_t minor = 0;
    std::uint64_t patch = 0;
    std::string pre_release;
    std::string build_metadata;

    std::string text() const;
};

struct PackageInfo {
    std::string name;
    SemanticVersion version;
    std::string authors;
    std::string description;
    std::string package_name;
};

struct AppConfig {
    std::string product_name;
    std::string version;
    std::string identifier;
    std::optional<std::string> main_binary_name; // shell default
    std::vector<WindowSettings> windows;
    SecuritySettings security;
    bool tray_icon = false;
    bool global_script_object = false;
    BuildSettings build;
    std::vector<std::string> icons; // packaging icon list, in order
    std::unordered_map<std::string, nlohmann::json> plugins; // empty
};

// Everything start-up hands to the shell. The shell owns it; only asset_scope grows, by each file
// that a listing answers with.
struct AppContext {
    AppConfig config;
    const AssetTable* assets = nullptr;
    WindowIcon window_icon;
    PackageInfo package;
    PermissionGate permissions;
    AssetScope asset_scope;
};

// All values are compiled in; the only failure is a label pattern that does not compile.
Result<AppContext> build_app_context();

} // namespace velmora::config
