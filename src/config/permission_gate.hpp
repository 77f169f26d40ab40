#pragma once

#include "common/try.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora::config {

inline constexpr std::string_view app_manifest_key = "__app-acl__";
inline constexpr std::string_view shell_open_pattern = R"(^((mailto:\w+)|(tel:\w+)|(https?://\w+)).+)";

// A window or webview label pattern: '*' any run, '?' one character, [...] a set ([!...] its
// complement), '\' escapes the next character.
class LabelPattern {
public:
    static Result<LabelPattern> compile(std::string_view pattern);
    bool matches(std::string_view label) const;
    const std::string& text() const { return m_text; }

private:
    explicit LabelPattern(std::string text) : m_text(std::move(text)) {}
    std::string m_text;
};

// Where the calling page comes from: the application's own origin, or a remote address.
struct PageOrigin {
    enum class Kind { local, remote } kind = Kind::local;
    std::string url; // the page's address when remote

    static PageOrigin local() { return {}; }
    static PageOrigin remote(std::string address) { return {Kind::remote, std::move(address)}; }
};

// local when page_url has the scheme and host of own_origin (e.g. "velmora://localhost").
PageOrigin classify_origin(std::string_view page_url, std::string_view own_origin);

struct CommandGrant {
    PageOrigin::Kind origin = PageOrigin::Kind::local;
    std::string remote_pattern; // address pattern of a remote grant ('*' and '?' as in labels)
    std::vector<LabelPattern> windows;
    std::vector<LabelPattern> webviews;
    std::optional<std::uint64_t> scope_id;
};

struct PermissionEntry {
    std::string identifier;
    std::optional<std::string> description;
    std::vector<std::string> allowed_commands;
    std::vector<std::string> denied_commands;
};

struct PermissionGroup {
    std::string identifier;
    std::string description;
    std::vector<std::string> members;
};

struct AccessManifest {
    std::optional<PermissionGroup> default_group;
    std::map<std::string, PermissionEntry> permissions;
    std::map<std::string, PermissionGroup> groups;
    std::optional<nlohmann::json> scope_schema;
};

using ScopeValues = std::pair<std::vector<nlohmann::json>, std::vector<nlohmann::json>>; // allowed, denied

// "plugin:<facility>|<command>" split at the prefix and the bars.
struct FacilityCommand {
    std::string_view facility;
    std::string_view command;
};
std::optional<FacilityCommand> split_facility_command(std::string_view key);

// The shell's permission set: which facility commands a page may call. Built once, never changed.
class PermissionGate {
public:
    enum class Route { facility, application };

    PermissionGate(std::map<std::string, AccessManifest> manifests, std::map<std::string, std::vector<CommandGrant>> allowed);

    // The grants that permit this call; empty means none.
    std::vector<const CommandGrant*> check(std::string_view key, std::string_view window_label, std::string_view webview_label,
                                           const PageOrigin& origin) const;
    // The shell's decision for one call: where it goes, or "Command <key> not allowed by ACL".
    Result<Route> authorize(std::string_view key, std::string_view window_label, std::string_view webview_label,
                            const PageOrigin& origin) const;
    bool has_app_manifest() const { return m_manifests.contains(std::string(app_manifest_key)); }

    const std::map<std::string, AccessManifest>& manifests() const { return m_manifests; }
    const std::map<std::string, std::vector<CommandGrant>>& allowed_commands() const { return m_allowed; }
    const std::map<std::string, std::vector<CommandGrant>>& denied_commands() const { return m_denied; }
    const std::map<std::uint64_t, ScopeValues>& command_scopes() const { return m_command_scopes; }
    const std::map<std::string, ScopeValues>& global_scopes() const { return m_global_scopes; }

private:
    std::map<std::string, AccessManifest> m_manifests;
    std::map<std::string, std::vector<CommandGrant>> m_allowed;
    std::map<std::string, std::vector<CommandGrant>> m_denied;
    std::map<std::uint64_t, ScopeValues> m_command_scopes;
    std::map<std::string, ScopeValues> m_global_scopes;
};

// The permission set of the window "main": 85 facility commands for local pages.
Result<PermissionGate> build_permission_gate();

// The shell facility checks every address it is asked to open; the refusal names the pattern.
Result<void> validate_shell_open(std::string_view address);

} // namespace velmora::config
