/*
 * Holds fixed permission data: each facility's commands and default group, the members of the core
 * default group, the grants of the window "main" and the shell facility's scope schema. Every
 * table is a constexpr array at namespace scope, and the accessors hand out spans over them, which
 * stay valid for the whole run. FacilityVocabulary entries point into the command arrays rather
 * than copying them.
 */
#include "config/permission_data.hpp"

#include <array>

namespace velmora::config {

namespace {

using namespace std::string_view_literals;

// The default keeps version, name and shell_version and leaves out app_hide, app_show and
// default_window_icon; default lists keep their own order, not the command list's.
constexpr std::array app_commands {"app_hide"sv, "app_show"sv, "default_window_icon"sv, "name"sv, "shell_version"sv, "version"sv};
constexpr std::array app_default {"version"sv, "name"sv, "shell_version"sv};

// There is no separate default array: the event vocabulary names this list as both its commands
// and its default.
constexpr std::array event_commands {"emit"sv, "emit_to"sv, "listen"sv, "unlisten"sv};

constexpr std::array image_commands {"from_bytes"sv, "from_path"sv, "new"sv, "rgba"sv, "size"sv};

constexpr std::array menu_commands {
    "append"sv, "create_default"sv, "get"sv, "insert"sv, "is_checked"sv, "is_enabled"sv, "items"sv, "new"sv,
    "popup"sv, "prepend"sv, "remove"sv, "remove_at"sv, "set_accelerator"sv, "set_as_app_menu"sv,
    "set_as_help_menu_for_nsapp"sv, "set_as_window_menu"sv, "set_as_windows_menu_for_nsapp"sv, "set_checked"sv,
    "set_enabled"sv, "set_icon"sv, "set_text"sv, "text"sv,
};

constexpr std::array path_commands {
    "basename"sv, "dirname"sv, "extname"sv, "is_absolute"sv, "join"sv, "normalize"sv, "resolve"sv, "resolve_directory"sv,
};

constexpr std::array resources_commands {"close"sv};

constexpr std::array tray_commands {
    "get_by_id"sv, "new"sv, "remove_by_id"sv, "set_icon"sv, "set_icon_as_template"sv, "set_menu"sv,
    "set_show_menu_on_left_click"sv, "set_temp_dir_path"sv, "set_title"sv, "set_tooltip"sv, "set_visible"sv,
};

constexpr std::array webview_commands {
    "create_webview"sv, "create_webview_window"sv, "get_all_webviews"sv, "internal_toggle_devtools"sv, "print"sv,
    "reparent"sv, "set_webview_focus"sv, "set_webview_position"sv, "set_webview_size"sv, "set_webview_zoom"sv,
    "webview_close"sv, "webview_position"sv, "webview_size"sv,
};
// Only the three queries and internal_toggle_devtools are in the default; create, reparent, print
// and the setters are not.
constexpr std::array webview_default {"get_all_webviews"sv, "webview_position"sv, "webview_size"sv, "internal_toggle_devtools"sv};

constexpr std::array window_commands {
    "available_monitors"sv, "center"sv, "close"sv, "create"sv, "current_monitor"sv, "cursor_position"sv,
    "destroy"sv, "get_all_windows"sv, "hide"sv, "inner_position"sv, "inner_size"sv, "internal_toggle_maximize"sv,
    "is_closable"sv, "is_decorated"sv, "is_focused"sv, "is_fullscreen"sv, "is_maximizable"sv, "is_maximized"sv,
    "is_minimizable"sv, "is_minimized"sv, "is_resizable"sv, "is_visible"sv, "maximize"sv, "minimize"sv,
    "monitor_from_point"sv, "outer_position"sv, "outer_size"sv, "primary_monitor"sv, "request_user_attention"sv,
    "scale_factor"sv, "set_always_on_bottom"sv, "set_always_on_top"sv, "set_closable"sv, "set_content_protected"sv,
    "set_cursor_grab"sv, "set_cursor_icon"sv, "set_cursor_position"sv, "set_cursor_visible"sv, "set_decorations"sv,
    "set_effects"sv, "set_focus"sv, "set_fullscreen"sv, "set_icon"sv, "set_ignore_cursor_events"sv,
    "set_max_size"sv, "set_maximizable"sv, "set_min_size"sv, "set_minimizable"sv, "set_position"sv,
    "set_progress_bar"sv, "set_resizable"sv, "set_shadow"sv, "set_size"sv, "set_size_constraints"sv,
    "set_skip_taskbar"sv, "set_title"sv, "set_title_bar_style"sv, "set_visible_on_all_workspaces"sv, "show"sv,
    "start_dragging"sv, "start_resize_dragging"sv, "theme"sv, "title"sv, "toggle_maximize"sv, "unmaximize"sv,
    "unminimize"sv,
};
// Each entry names one of window_commands: the getters and monitor queries plus
// internal_toggle_maximize, with no set_, show, hide, close or destroy command.
constexpr std::array window_default {
    "get_all_windows"sv, "scale_factor"sv, "inner_position"sv, "outer_position"sv, "inner_size"sv, "outer_size"sv,
    "is_fullscreen"sv, "is_minimized"sv, "is_maximized"sv, "is_focused"sv, "is_decorated"sv, "is_resizable"sv,
    "is_maximizable"sv, "is_minimizable"sv, "is_closable"sv, "is_visible"sv, "title"sv, "current_monitor"sv,
    "primary_monitor"sv, "monitor_from_point"sv, "available_monitors"sv, "cursor_position"sv, "theme"sv,
    "internal_toggle_maximize"sv,
};

// Dialog has no default array; its vocabulary names all five commands as its default, while grants
// holds only allow-open and allow-message.
constexpr std::array dialog_commands {"ask"sv, "confirm"sv, "message"sv, "open"sv, "save"sv};

constexpr std::array shell_commands {"execute"sv, "kill"sv, "open"sv, "spawn"sv, "stdin_write"sv};
// Only open is in shell's default group; execute, kill, spawn and stdin_write each have only their
// own allow- permission.
constexpr std::array shell_default {"open"sv};

// The event, image, menu, path, resources and tray facilities grant everything by default.
constexpr std::array vocabularies {
    FacilityVocabulary {"core:app", app_commands, app_default},
    FacilityVocabulary {"core:event", event_commands, event_commands},
    FacilityVocabulary {"core:image", image_commands, image_commands},
    FacilityVocabulary {"core:menu", menu_commands, menu_commands},
    FacilityVocabulary {"core:path", path_commands, path_commands},
    FacilityVocabulary {"core:resources", resources_commands, resources_commands},
    FacilityVocabulary {"core:tray", tray_commands, tray_commands},
    FacilityVocabulary {"core:webview", webview_commands, webview_default},
    FacilityVocabulary {"core:window", window_commands, window_default},
    FacilityVocabulary {"dialog", dialog_commands, dialog_commands},
    FacilityVocabulary {"shell", shell_commands, shell_default, true},
};

// Only core: facilities appear here, each by its default group; dialog and shell are not members.
constexpr std::array core_members {
    "core:path:default"sv, "core:event:default"sv, "core:window:default"sv, "core:webview:default"sv, "core:app:default"sv,
    "core:image:default"sv, "core:resources:default"sv, "core:menu:default"sv, "core:tray:default"sv,
};

// Only the folder picker and the message box of the dialog facility; its default would add
// ask, confirm and save.
constexpr std::array grants {
    GrantedPermission {"core", "default"},
    GrantedPermission {"dialog", "allow-open"},
    GrantedPermission {"dialog", "allow-message"},
    GrantedPermission {"shell", "allow-open"},
};

// A raw string literal, so the JSON stays as written; an entry needs only "name", and "args" is
// either a boolean or a list whose items are fixed strings or objects with a "validator" string.
constexpr std::string_view scope_schema = R"({
  "$schema": "http://json-schema.org/draft-07/schema#",
  "title": "ShellScopeEntry",
  "description": "A program that the shell facility may run, by name, with the arguments it accepts.",
  "type": "object",
  "required": ["name"],
  "properties": {
    "name": {"description": "The name that the page uses for the program.", "type": "string"},
    "cmd": {"description": "The program to run.", "type": "string"},
    "args": {"description": "The arguments the program accepts.", "$ref": "#/definitions/ShellScopeEntryAllowedArgs"},
    "sidecar": {"description": "Whether the program ships beside the executable.", "type": "boolean"}
  },
  "definitions": {
    "ShellScopeEntryAllowedArg": {
      "description": "One argument: a fixed text, or a value checked against a pattern.",
      "anyOf": [
        {"type": "string"},
        {"type": "object", "required": ["validator"], "properties": {"validator": {"type": "string"}, "raw": {"type": "boolean"}}}
      ]
    },
    "ShellScopeEntryAllowedArgs": {
      "description": "Every argument allowed, or the exact list of arguments.",
      "anyOf": [
        {"type": "boolean"},
        {"type": "array", "items": {"$ref": "#/definitions/ShellScopeEntryAllowedArg"}}
      ]
    }
  }
})";

} // namespace

std::span<const FacilityVocabulary> facility_vocabularies()
{
    // The array converts to a span of its whole length, and it lives at namespace scope, so the
    // span never dangles.
    return vocabularies;
}

std::span<const std::string_view> core_default_members()
{
    return core_members;
}

std::span<const GrantedPermission> main_window_grants()
{
    return grants;
}

std::string_view shell_scope_schema()
{
    // A view of the literal, which has static storage.
    return scope_schema;
}

} // namespace velmora::config
