/*
 * Builds the start-up context from compiled-in values: the application configuration with its one
 * main window and development server address, the package description, the embedded asset table,
 * the default window icon and the permission gate. build_app_context gathers these in that order.
 * Only the permission gate can fail, and its error leaves at once through TRY. The two text()
 * methods turn a server address and a semantic version into strings.
 */
#include "config/app_context.hpp"

namespace velmora::config {

namespace {

constexpr std::string_view main_label = "main";
constexpr std::string_view main_url = "index.html";
constexpr std::string_view package_name = "velmora";
constexpr std::string_view authors = "you";
constexpr std::string_view description = "Renames photos and videos after their capture metadata.";
constexpr std::uint16_t dev_server_port = 1420;

WindowSettings main_window()
{
    WindowSettings window;
    window.label = main_label;
    window.url = main_url;
    window.title = product_name;
    window.width = 1000;
    window.height = 640;
    window.min_width = 900;
    window.min_height = 620;
    // Only read by another system's title bars.
    window.hidden_title = true;
    return window;
}

AppConfig configuration()
{
    AppConfig config;
    config.product_name = product_name;
    config.version = product_version;
    config.identifier = app_identifier;
    config.windows.push_back(main_window());
    config.build.dev_url = {"http", "localhost", dev_server_port, "/"};
    config.build.frontend_dist = "../dist";
    config.icons = {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png", "icons/icon.icns", "icons/icon.ico"};
    return config;
}

PackageInfo package_info()
{
    // The version here is a separate number triple; its text() gives "0.1.0", so it must be kept
    // in step with product_version by hand.
    return {std::string(product_name), {0, 1, 0, {}, {}}, std::string(authors), std::string(description), std::string(package_name)};
}

} // namespace

std::string DevServerUrl::text() const
{
    return scheme + "://" + host + ":" + std::to_string(port) + path;
}

std::string SemanticVersion::text() const
{
    // With pre_release "beta" and build_metadata "7" this gives "0.1.0-beta+7"; either part is
    // left out, with its sign, when empty.
    std::string out = std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
    if (!pre_release.empty())
        out += "-" + pre_release;
    if (!build_metadata.empty())
        out += "+" + build_metadata;
    return out;
}

Result<AppContext> build_app_context()
{
    AppConfig config = configuration();
    const AssetTable& assets = embedded_asset_table();
    PackageInfo package = package_info();
    // A failed gate returns its error text from this function before any context is made; the
    // asset scope below starts empty.
    PermissionGate permissions = TRY(build_permission_gate());
    return AppContext {std::move(config), &assets, default_window_icon(), std::move(package), std::move(permissions), {}};
}

} // namespace velmora::config
