/*
 * Checks the permission gate that build_permission_gate() produces, and the helpers around it.
 * authorize() sends plugin:<facility>|<command> keys to the facility route and other keys to the
 * application route, and it refuses facility commands that have no matching grant. check() returns
 * the grants that match a key, a window label, a webview label and a page origin. The built gate
 * grants 85 facility commands to local pages in the window labelled main, and its manifests hold
 * allow and deny pairs for each facility. Hand-built gates cover application gating, remote grants
 * and webview patterns.
 */
#include "config/permission_gate.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace velmora::config {
namespace {

// Built once and shared by every test, as in the app context tests. A failed build reports its
// error, and value() then throws in the first test that asks.
const PermissionGate& gate()
{
    static const PermissionGate built = [] {
        auto result = build_permission_gate();
        EXPECT_TRUE(result.has_value()) << result.error();
        return std::move(result).value();
    }();
    return built;
}

// Turns a facility and its command names into full keys: keys("dialog", {"open"}) gives
// {"plugin:dialog|open"}.
std::set<std::string> keys(std::string_view facility, std::initializer_list<std::string_view> commands)
{
    std::set<std::string> out;
    for (auto command : commands)
        out.insert("plugin:" + std::string(facility) + "|" + std::string(command));
    return out;
}

// The 85 keys the built gate must grant: 3 app + 4 event + 5 image + 22 menu + 8 path + 1
// resources + 11 tray + 4 webview + 24 window + 2 dialog + 1 shell.
std::set<std::string> granted_keys()
{
    std::set<std::string> all;
    auto add = [&](std::set<std::string> more) { all.insert(more.begin(), more.end()); };
    add(keys("app", {"name", "version", "shell_version"}));
    add(keys("event", {"emit", "emit_to", "listen", "unlisten"}));
    add(keys("image", {"from_bytes", "from_path", "new", "rgba", "size"}));
    add(keys("menu", {"append", "create_default", "get", "insert", "is_checked", "is_enabled", "items", "new", "popup",
                      "prepend", "remove", "remove_at", "set_accelerator", "set_as_app_menu", "set_as_help_menu_for_nsapp",
                      "set_as_window_menu", "set_as_windows_menu_for_nsapp", "set_checked", "set_enabled", "set_icon",
                      "set_text", "text"}));
    add(keys("path", {"basename", "dirname", "extname", "is_absolute", "join", "normalize", "resolve", "resolve_directory"}));
    add(keys("resources", {"close"}));
    add(keys("tray", {"get_by_id", "new", "remove_by_id", "set_icon", "set_icon_as_template", "set_menu",
                      "set_show_menu_on_left_click", "set_temp_dir_path", "set_title", "set_tooltip", "set_visible"}));
    add(keys("webview", {"get_all_webviews", "internal_toggle_devtools", "webview_position", "webview_size"}));
    add(keys("window", {"available_monitors", "current_monitor", "cursor_position", "get_all_windows", "inner_position",
                        "inner_size", "internal_toggle_maximize", "is_closable", "is_decorated", "is_focused",
                        "is_fullscreen", "is_maximizable", "is_maximized", "is_minimizable", "is_minimized",
                        "is_resizable", "is_visible", "monitor_from_point", "outer_position", "outer_size",
                        "primary_monitor", "scale_factor", "theme", "title"}));
    add(keys("dialog", {"message", "open"}));
    add(keys("shell", {"open"}));
    return all;
}

// Keys from the same facilities that carry no grant; each one must be refused.
std::set<std::string> refused_keys()
{
    std::set<std::string> all;
    auto add = [&](std::set<std::string> more) { all.insert(more.begin(), more.end()); };
    add(keys("app", {"app_hide", "app_show", "default_window_icon"}));
    add(keys("webview", {"create_webview", "create_webview_window", "print", "reparent", "set_webview_focus",
                         "set_webview_position", "set_webview_size", "set_webview_zoom", "webview_close"}));
    add(keys("window", {"center", "close", "create", "destroy", "hide", "maximize", "minimize", "request_user_attention",
                        "set_always_on_bottom", "set_always_on_top", "set_closable", "set_content_protected",
                        "set_cursor_grab", "set_cursor_icon", "set_cursor_position", "set_cursor_visible",
                        "set_decorations", "set_effects", "set_focus", "set_fullscreen", "set_icon",
                        "set_ignore_cursor_events", "set_max_size", "set_maximizable", "set_min_size",
                        "set_minimizable", "set_position", "set_progress_bar", "set_resizable", "set_shadow",
                        "set_size", "set_size_constraints", "set_skip_taskbar", "set_title", "set_title_bar_style",
                        "set_visible_on_all_workspaces", "show", "start_dragging", "start_resize_dragging",
                        "toggle_maximize", "unmaximize", "unminimize"}));
    add(keys("dialog", {"ask", "confirm", "save"}));
    add(keys("shell", {"execute", "kill", "spawn", "stdin_write"}));
    return all;
}

TEST(PermissionGate, GrantsExactlyTheEightyFiveCommandsOnceEachToLocalMainPages)
{
    std::set<std::string> allowed;
    for (const auto& [key, grants] : gate().allowed_commands()) {
        allowed.insert(key);
        // Each allowed key carries exactly one grant, with a local origin, the single window
        // pattern main, no webview patterns and no scope.
        ASSERT_EQ(grants.size(), 1u) << key;
        const CommandGrant& grant = grants[0];
        EXPECT_EQ(grant.origin, PageOrigin::Kind::local) << key;
        ASSERT_EQ(grant.windows.size(), 1u) << key;
        EXPECT_EQ(grant.windows[0].text(), "main");
        EXPECT_TRUE(grant.webviews.empty()) << key;
        EXPECT_EQ(grant.scope_id, std::nullopt) << key;
    }
    // Set equality checks both ways, so no key may be missing and none may be extra.
    EXPECT_EQ(allowed, granted_keys());
    EXPECT_EQ(allowed.size(), 85u);
    // The gate holds no deny entries, command scopes or global scopes, only plain grants.
    EXPECT_TRUE(gate().denied_commands().empty());
    EXPECT_TRUE(gate().command_scopes().empty());
    EXPECT_TRUE(gate().global_scopes().empty());
    EXPECT_FALSE(gate().has_app_manifest());
}

TEST(PermissionGate, CarriesEveryFacilityManifestWithAllowAndDenyPairs)
{
    struct ManifestCase {
        std::string_view key;
        std::size_t permissions;
        std::size_t default_members;
    };
    const ManifestCase cases[] = {
        {"core", 0, 9},        {"core:app", 12, 3},  {"core:event", 8, 4},      {"core:image", 10, 5},
        {"core:menu", 44, 22}, {"core:path", 16, 8}, {"core:resources", 2, 1},  {"core:tray", 22, 11},
        {"core:webview", 26, 4}, {"core:window", 132, 24}, {"dialog", 10, 5},   {"shell", 10, 1},
    };
    // There must be exactly twelve manifests: core, the nine core: facilities, dialog and shell.
    ASSERT_EQ(gate().manifests().size(), std::size(cases));
    std::size_t total = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        auto found = gate().manifests().find(std::string(c.key));
        ASSERT_NE(found, gate().manifests().end());
        const AccessManifest& manifest = found->second;
        EXPECT_EQ(manifest.permissions.size(), c.permissions);
        ASSERT_TRUE(manifest.default_group.has_value());
        EXPECT_EQ(manifest.default_group->identifier, "default");
        EXPECT_EQ(manifest.default_group->members.size(), c.default_members);
        EXPECT_TRUE(manifest.groups.empty());
        // Only the shell manifest carries a scope schema.
        EXPECT_EQ(manifest.scope_schema.has_value(), c.key == "shell");
        // Every permission count is even because each command has one allow entry and one deny
        // entry; for example, core:window's 132 is 66 such pairs.
        total += manifest.permissions.size();
        // Each permission is named after its one command with underscores turned into hyphens, so
        // set_icon_as_template gives allow-set-icon-as-template, and the twin with the other
        // prefix must also exist.
        for (const auto& [id, permission] : manifest.permissions) {
            EXPECT_EQ(permission.identifier, id);
            ASSERT_TRUE(permission.description.has_value());
            bool allow = id.starts_with("allow-");
            const auto& commands = allow ? permission.allowed_commands : permission.denied_commands;
            ASSERT_EQ(commands.size(), 1u) << id;
            EXPECT_TRUE((allow ? permission.denied_commands : permission.allowed_commands).empty()) << id;
            std::string name = commands[0];
            std::replace(name.begin(), name.end(), '_', '-');
            EXPECT_EQ(id, (allow ? "allow-" : "deny-") + name);
            EXPECT_TRUE(manifest.permissions.contains((allow ? "deny-" : "allow-") + name)) << id;
        }
    }
    // 0 + 12 + 8 + 10 + 44 + 16 + 2 + 22 + 26 + 132 + 10 + 10 = 292.
    EXPECT_EQ(total, 292u);

    const auto& core = gate().manifests().at("core").default_group->members;
    std::vector<std::string> core_members {"core:path:default", "core:event:default", "core:window:default",
                                           "core:webview:default", "core:app:default", "core:image:default",
                                           "core:resources:default", "core:menu:default", "core:tray:default"};
    // Compared as vectors, so the nine members must appear in this order.
    EXPECT_EQ(core, core_members);
    EXPECT_TRUE(gate().manifests().at("core:tray").permissions.contains("allow-set-icon-as-template"));
    EXPECT_EQ(gate().manifests().at("shell").default_group->members, std::vector<std::string> {"allow-open"});
    const auto& schema = *gate().manifests().at("shell").scope_schema;
    // Only the presence of these top-level keys is checked, not their contents.
    for (const char* field : {"$schema", "title", "description", "type", "required", "definitions"})
        EXPECT_TRUE(schema.contains(field)) << field;
}

TEST(PermissionGate, RoutesGrantedFacilityCommandsFromLocalMainPages)
{
    for (const auto& key : granted_keys()) {
        // The second call, with webview "whatever", still finds the one grant, because a grant
        // with no webview patterns does not test the webview label.
        auto route = gate().authorize(key, "main", "main", PageOrigin::local());
        ASSERT_TRUE(route.has_value()) << route.error();
        EXPECT_EQ(*route, PermissionGate::Route::facility);
        EXPECT_EQ(gate().check(key, "main", "whatever", PageOrigin::local()).size(), 1u);
    }
}

TEST(PermissionGate, RefusesCommandsWithoutAGrant)
{
    std::set<std::string> refused = refused_keys();
    // These extra keys test the key format: unknown facilities, a missing command or facility,
    // changed case, a trailing space, an extra core: prefix, and a third bar-separated part. The
    // last is refused even though its first two parts name a granted command.
    refused.insert({"plugin:clipboard|read_text", "plugin:fs|read_file", "plugin:dialog", "plugin:dialog|", "plugin:|open",
                    "plugin:window|title|extra", "plugin:Window|title", "plugin:window|Title", "plugin:core:window|title",
                    "plugin:window|title ", "plugin:"});
    for (const auto& key : refused) {
        auto route = gate().authorize(key, "main", "main", PageOrigin::local());
        ASSERT_FALSE(route.has_value()) << key;
        // The refusal message quotes the key unchanged.
        EXPECT_EQ(route.error(), "Command " + key + " not allowed by ACL");
        EXPECT_TRUE(gate().check(key, "main", "main", PageOrigin::local()).empty()) << key;
    }
}

TEST(PermissionGate, RefusesOtherWindowsAndRemotePages)
{
    struct CallCase {
        std::string_view window;
        std::string_view webview;
        PageOrigin origin;
    };
    // The window label must equal main exactly, including case, and the webview label is ignored.
    // Every built grant is local, so any remote origin is refused, even one under the
    // application's own scheme.
    const CallCase cases[] = {
        {"main2", "main", PageOrigin::local()},
        {"Main", "main", PageOrigin::local()},
        {"", "main", PageOrigin::local()},
        {"mai", "main", PageOrigin::local()},
        {" main", "main", PageOrigin::local()},
        {"other", "main", PageOrigin::local()}, // the webview label plays no part
        {"main", "main", PageOrigin::remote("https://example.com/")},
        {"main", "main", PageOrigin::remote("velmora://evil/index.html")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.window) + " " + c.origin.url);
        auto route = gate().authorize("plugin:dialog|message", c.window, c.webview, c.origin);
        ASSERT_FALSE(route.has_value());
        EXPECT_EQ(route.error(), "Command plugin:dialog|message not allowed by ACL");
    }
}

TEST(PermissionGate, HandsApplicationCommandsToTheBridgeUnchecked)
{
    // While the gate has no application manifest, keys without the plugin: prefix go to the
    // application route from any window and any origin, unknown and empty keys included.
    for (std::string_view key : {"get_files_from_dir", "get_files_from_paths", "rename_files", "no_such_command", ""}) {
        for (const auto& origin : {PageOrigin::local(), PageOrigin::remote("https://example.com/")}) {
            auto route = gate().authorize(key, "other", "other", origin);
            ASSERT_TRUE(route.has_value()) << key;
            EXPECT_EQ(*route, PermissionGate::Route::application);
        }
    }
}

TEST(PermissionGate, WithAnApplicationManifestRefusesUngrantedApplicationCommands)
{
    // A manifest stored under app_manifest_key turns on checking of application commands. A
    // granted command still goes to the application route, and an ungranted one gets the same ACL
    // refusal as a facility command.
    std::map<std::string, AccessManifest> manifests;
    manifests.emplace(std::string(app_manifest_key), AccessManifest {});
    std::map<std::string, std::vector<CommandGrant>> allowed;
    CommandGrant grant;
    grant.windows.push_back(LabelPattern::compile("main").value());
    allowed["rename_files"].push_back(grant);
    PermissionGate with_app(std::move(manifests), std::move(allowed));
    EXPECT_TRUE(with_app.has_app_manifest());
    // The empty webview label passes because this grant lists no webview patterns.
    EXPECT_EQ(with_app.authorize("rename_files", "main", "", PageOrigin::local()), PermissionGate::Route::application);
    auto refused = with_app.authorize("get_files_from_dir", "main", "", PageOrigin::local());
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error(), "Command get_files_from_dir not allowed by ACL");
}

TEST(PermissionGate, MatchesRemoteGrantsAndWebviewPatterns)
{
    // A remote grant matches only remote origins whose URL fits remote_pattern: a.example.com
    // fits, while example.org and any local page do not.
    std::map<std::string, std::vector<CommandGrant>> allowed;
    CommandGrant remote;
    remote.origin = PageOrigin::Kind::remote;
    remote.remote_pattern = "https://*.example.com/*";
    remote.windows.push_back(LabelPattern::compile("main").value());
    allowed["plugin:event|emit"].push_back(remote);
    CommandGrant by_webview;
    // This grant has webview patterns but no window patterns, so any window label passes while the
    // webview label must match preview-*.
    by_webview.webviews.push_back(LabelPattern::compile("preview-*").value());
    allowed["plugin:event|listen"].push_back(by_webview);
    PermissionGate custom({}, std::move(allowed));

    EXPECT_EQ(custom.check("plugin:event|emit", "main", "", PageOrigin::remote("https://a.example.com/x")).size(), 1u);
    EXPECT_TRUE(custom.check("plugin:event|emit", "main", "", PageOrigin::remote("https://example.org/x")).empty());
    EXPECT_TRUE(custom.check("plugin:event|emit", "main", "", PageOrigin::local()).empty());
    EXPECT_EQ(custom.check("plugin:event|listen", "any", "preview-1", PageOrigin::local()).size(), 1u);
    EXPECT_TRUE(custom.check("plugin:event|listen", "any", "main", PageOrigin::local()).empty());
}

TEST(FacilityCommand, SplitsAtThePrefixAndTheBars)
{
    struct SplitCase {
        std::string_view key;
        bool facility;
        std::string_view name;
        std::string_view command;
    };
    // split_facility_command needs the exact, case-sensitive plugin: prefix. The facility runs up
    // to the first bar and the command up to the next bar or the end. Either part may be empty,
    // and anything after a second bar is dropped.
    const SplitCase cases[] = {
        {"plugin:dialog|open", true, "dialog", "open"},
        {"plugin:window|title|extra", true, "window", "title"},
        {"plugin:dialog", true, "dialog", ""},
        {"plugin:|open", true, "", "open"},
        {"plugin:", true, "", ""},
        {"rename_files", false, "", ""},
        {"Plugin:dialog|open", false, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        auto split = split_facility_command(c.key);
        ASSERT_EQ(split.has_value(), c.facility);
        if (!split)
            continue;
        EXPECT_EQ(split->facility, c.name);
        EXPECT_EQ(split->command, c.command);
    }
}

TEST(PageOrigins, AreLocalOnlyUnderTheApplicationsOwnSchemeAndHost)
{
    // A URL is local only when its scheme and host equal the application's base, compared without
    // regard to case. A port is allowed, but a longer host or one with text before @ is not.
    // Non-local URLs keep their text unchanged in origin.url.
    const std::pair<std::string_view, bool> cases[] = {
        {"velmora://localhost/index.html", true},
        {"velmora://localhost", true},
        {"VELMORA://LocalHost/assets/x.js", true},
        {"velmora://localhost:8080/", true},
        {"velmora://other/index.html", false},
        {"velmora://localhost.example.com/", false},
        {"velmora://localhost@example.com/", false},
        {"https://localhost/", false},
        {"http://localhost:1420/", false},
        {"about:blank", false},
        {"", false},
        {"localhost/index.html", false},
    };
    for (const auto& [url, local] : cases) {
        PageOrigin origin = classify_origin(url, "velmora://localhost");
        EXPECT_EQ(origin.kind == PageOrigin::Kind::local, local) << url;
        if (!local) {
            EXPECT_EQ(origin.url, url);
        }
    }
}

} // namespace
} // namespace velmora::config
