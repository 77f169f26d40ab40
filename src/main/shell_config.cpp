/*
 * Builds the shell's settings from the application context. It copies the identity and window
 * settings, and wraps the asset table, preview scope and permission gate in callbacks that hold
 * pointers into the context, so the context must stay alive for as long as the shell may call
 * them.
 */
#include "main/shell_config.hpp"

#include "config/asset_resolve.hpp"

#include <cmath>

namespace velmora::main {

namespace {

int logical_pixels(double value) { return static_cast<int>(std::lround(value)); }

shell::WindowConfig window_config(const config::WindowSettings& settings)
{
    // A window without a minimum width or height gets 0 for it.
    return {.label = settings.label,
            .url = settings.url,
            .title = settings.title,
            .width = logical_pixels(settings.width),
            .height = logical_pixels(settings.height),
            .min_width = logical_pixels(settings.min_width.value_or(0)),
            .min_height = logical_pixels(settings.min_height.value_or(0)),
            .create = settings.create,
            .resizable = settings.resizable,
            .decorations = settings.decorations,
            .drag_drop = settings.drag_drop_enabled,
            .zoom_hotkeys = settings.zoom_hotkeys_enabled};
}

} // namespace

shell::ShellConfig make_shell_config(config::AppContext& context)
{
    shell::ShellConfig shell_config;
    shell_config.identifier = context.config.identifier;
    shell_config.product_name = context.package.name;
    shell_config.version = context.package.version.text();
    for (const auto& settings : context.config.windows)
        shell_config.windows.push_back(window_config(settings));

    const config::AssetTable* assets = context.assets;
    // Captures the table pointer, not the table; a failed lookup's error passes out through TRY
    // unchanged.
    shell_config.serve_asset = [assets](std::string_view path) -> Result<shell::ServedAsset> {
        auto asset = TRY(config::resolve_asset(*assets, path));
        return shell::ServedAsset {std::move(asset.mime_type), std::move(asset.bytes)};
    };
    bool asset_protocol = context.config.security.asset_protocol_enabled;
    config::AssetScope* scope = &context.asset_scope;
    // The flag is copied when the settings are made, so with the asset protocol off every path is
    // refused, whatever the scope admits.
    shell_config.asset_allowed = [scope, asset_protocol](std::string_view path) {
        return asset_protocol && scope->allows(path);
    };
    const config::PermissionGate* gate = &context.permissions;
    shell_config.authorize = [gate](std::string_view key, std::string_view window_label,
                                    std::string_view page_url) -> Result<void> {
        // The page's URL is classified against the app's own origin before the gate decides.
        auto origin = config::classify_origin(page_url, shell::app_origin);
        // This shell gives each window one web view, labelled like its window.
        TRY(gate->authorize(key, window_label, window_label, origin));
        return {};
    };
    shell_config.icon_rgba = context.window_icon.rgba;
    shell_config.icon_width = static_cast<int>(context.window_icon.width);
    shell_config.icon_height = static_cast<int>(context.window_icon.height);
    return shell_config;
}

} // namespace velmora::main
