/*
 * Builds the shell's command permission set and answers, for each call, whether it may run.
 * all_manifests makes one manifest per facility, with an allow- and a deny- permission for each
 * command and a default group, and resolve_permission expands groups down to their allowed
 * commands. build_permission_gate resolves the main window's grants and files each command under a
 * "plugin:<facility>|<command>" key holding one grant for the window "main". PermissionGate::check
 * looks up a call's key and keeps the grants whose origin and labels fit, and authorize turns that
 * into a route or a refusal.
 */
#include "config/permission_gate.hpp"

#include "config/permission_data.hpp"

#include <algorithm>

namespace velmora::config {

namespace {

constexpr std::string_view facility_prefix = "plugin:";
constexpr std::string_view core_prefix = "core:";
constexpr std::string_view default_group_id = "default";
constexpr std::string_view main_window_label = "main";
// Grants start at depth 0 and each group level adds one, so an identifier first reached at depth 9
// fails the whole resolution.
constexpr std::size_t max_group_depth = 8;

constexpr std::string_view not_allowed_prefix = "Command ";
constexpr std::string_view not_allowed_suffix = " not allowed by ACL";
constexpr std::string_view unknown_permission_text = "unknown permission ";
constexpr std::string_view group_depth_text = "permission groups nested too deeply at ";

std::string permission_name(std::string_view verb, std::string_view command)
{
    std::string name = std::string(verb) + "-" + std::string(command);
    // Only the command part has underscores turned into dashes, since the replace starts at the
    // joining dash: "allow" and "read_text_file" give "allow-read-text-file".
    std::replace(name.begin() + static_cast<std::ptrdiff_t>(verb.size()), name.end(), '_', '-');
    return name;
}

std::string_view facility_name(std::string_view manifest_key)
{
    // "core:path" gives "path"; a key without the prefix comes back unchanged.
    if (manifest_key.starts_with(core_prefix))
        manifest_key.remove_prefix(core_prefix.size());
    return manifest_key;
}

// emplace keeps the first entry, so two commands that yield the same name (e.g. "a_b" and "a-b")
// share the first one's permission. The default group names only allow- permissions of
// default_commands, which resolve_permission then finds in this same manifest.
AccessManifest manifest_for(const FacilityVocabulary& vocabulary)
{
    AccessManifest manifest;
    std::string facility(facility_name(vocabulary.manifest_key));
    for (std::string_view command : vocabulary.commands) {
        PermissionEntry allow {permission_name("allow", command),
                               "Enables the " + std::string(command) + " command without any pre-configured scope.",
                               {std::string(command)},
                               {}};
        PermissionEntry deny {permission_name("deny", command),
                              "Denies the " + std::string(command) + " command without any pre-configured scope.",
                              {},
                              {std::string(command)}};
        manifest.permissions.emplace(allow.identifier, std::move(allow));
        manifest.permissions.emplace(deny.identifier, std::move(deny));
    }
    PermissionGroup group {std::string(default_group_id), "Default permissions for the " + facility + " facility.", {}};
    for (std::string_view command : vocabulary.default_commands)
        group.members.push_back(permission_name("allow", command));
    manifest.default_group = std::move(group);
    if (vocabulary.has_scope_schema)
        manifest.scope_schema = nlohmann::json::parse(shell_scope_schema());
    return manifest;
}

std::map<std::string, AccessManifest> all_manifests()
{
    std::map<std::string, AccessManifest> manifests;
    AccessManifest core;
    // Core has only a default group and no permissions, so a member without a colon would be
    // looked up in core itself and fail unless it names "default".
    core.default_group = PermissionGroup {std::string(default_group_id), "The default set of the core facilities.", {}};
    for (std::string_view member : core_default_members())
        core.default_group->members.emplace_back(member);
    manifests.emplace("core", std::move(core));
    for (const auto& vocabulary : facility_vocabularies())
        manifests.emplace(std::string(vocabulary.manifest_key), manifest_for(vocabulary));
    return manifests;
}

struct ResolvedCommand {
    std::string manifest_key;
    std::string command;
};

// A group stands for its members; a member with a colon names another manifest's group
// ("core:path:default"), one without a permission or group of the same manifest.
Result<void> resolve_permission(const std::map<std::string, AccessManifest>& manifests, std::string_view manifest_key,
                                std::string_view identifier, std::size_t depth, std::vector<ResolvedCommand>& out)
{
    // Built first so every failure names the manifest and identifier being resolved.
    std::string where = std::string(manifest_key) + ":" + std::string(identifier);
    if (depth > max_group_depth)
        return fail(std::string(group_depth_text) + where);
    auto manifest = manifests.find(std::string(manifest_key));
    if (manifest == manifests.end())
        return fail(std::string(unknown_permission_text) + where);

    const PermissionGroup* group = nullptr;
    // The optional default group wins for "default"; a named group called "default" is reached
    // only when the manifest has no default group.
    if (identifier == default_group_id && manifest->second.default_group)
        group = &*manifest->second.default_group;
    else if (auto named = manifest->second.groups.find(std::string(identifier)); named != manifest->second.groups.end())
        group = &named->second;

    if (group) {
        for (std::string_view member : group->members) {
            // Splitting at the last colon lets manifest keys hold colons: "core:path:default"
            // gives manifest "core:path" and identifier "default".
            std::size_t colon = member.rfind(':');
            if (colon == std::string_view::npos)
                TRY(resolve_permission(manifests, manifest_key, member, depth + 1, out));
            else
                TRY(resolve_permission(manifests, member.substr(0, colon), member.substr(colon + 1), depth + 1, out));
        }
        // A group contributes only through its members; an empty group adds nothing and succeeds.
        return {};
    }
    auto permission = manifest->second.permissions.find(std::string(identifier));
    if (permission == manifest->second.permissions.end())
        return fail(std::string(unknown_permission_text) + where);
    // Only allowed_commands are collected, so a deny- permission resolves without error but adds
    // no command. Repeats are pushed as they come; build_permission_gate merges them.
    for (const auto& command : permission->second.allowed_commands)
        out.push_back({std::string(manifest_key), command});
    return {};
}

std::string command_key(std::string_view manifest_key, std::string_view command)
{
    // "core:path" and "read_text_file" give "plugin:path|read_text_file", the form
    // split_facility_command takes apart again.
    return std::string(facility_prefix) + std::string(facility_name(manifest_key)) + "|" + std::string(command);
}

bool origin_fits(const CommandGrant& grant, const PageOrigin& origin)
{
    if (grant.origin != origin.kind)
        return false;
    if (origin.kind == PageOrigin::Kind::local)
        return true;
    // A remote grant's pattern is compiled on every call; a pattern that fails to compile fits no
    // address.
    auto pattern = LabelPattern::compile(grant.remote_pattern);
    return pattern && pattern->matches(origin.url);
}

bool any_matches(const std::vector<LabelPattern>& patterns, std::string_view label)
{
    return std::any_of(patterns.begin(), patterns.end(), [&](const LabelPattern& pattern) { return pattern.matches(label); });
}

// The scheme and host of an address ("velmora://localhost/x" gives "velmora" and "localhost").
std::pair<std::string_view, std::string_view> scheme_and_host(std::string_view address)
{
    std::size_t colon = address.find(':');
    if (colon == std::string_view::npos)
        return {};
    std::string_view scheme = address.substr(0, colon);
    std::string_view rest = address.substr(colon + 1);
    if (!rest.starts_with("//"))
        return {scheme, {}};
    rest.remove_prefix(2);
    std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
    if (std::size_t at = host.rfind('@'); at != std::string_view::npos)
        host.remove_prefix(at + 1);
    if (std::size_t port = host.rfind(':'); port != std::string_view::npos && host.find(']', port) == std::string_view::npos)
        host = host.substr(0, port);
    return {scheme, host};
}

bool equal_ignoring_case(std::string_view a, std::string_view b)
{
    // ASCII-only folding; bytes outside A to Z must match exactly.
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

} // namespace

std::optional<FacilityCommand> split_facility_command(std::string_view key)
{
    if (!key.starts_with(facility_prefix))
        return std::nullopt;
    key.remove_prefix(facility_prefix.size());
    // "plugin:fs|read|x" gives facility "fs" and command "read"; without a bar the command is
    // empty. The views point into key, which must outlive the result.
    std::size_t bar = key.find('|');
    if (bar == std::string_view::npos)
        return FacilityCommand {key, {}};
    std::string_view command = key.substr(bar + 1);
    return FacilityCommand {key.substr(0, bar), command.substr(0, command.find('|'))};
}

PageOrigin classify_origin(std::string_view page_url, std::string_view own_origin)
{
    // A page without a scheme is always remote. Two empty hosts compare equal, so "velmora:x" is
    // local to "velmora:y".
    auto [page_scheme, page_host] = scheme_and_host(page_url);
    auto [own_scheme, own_host] = scheme_and_host(own_origin);
    // Schemes and hosts compare without case (RFC 3986, sections 3.1 and 3.2.2).
    if (!page_scheme.empty() && equal_ignoring_case(page_scheme, own_scheme) && equal_ignoring_case(page_host, own_host))
        return PageOrigin::local();
    return PageOrigin::remote(std::string(page_url));
}

PermissionGate::PermissionGate(std::map<std::string, AccessManifest> manifests, std::map<std::string, std::vector<CommandGrant>> allowed)
    : m_manifests(std::move(manifests))
    , m_allowed(std::move(allowed))
{
}

std::vector<const CommandGrant*> PermissionGate::check(std::string_view key, std::string_view window_label,
                                                       std::string_view webview_label, const PageOrigin& origin) const
{
    std::vector<const CommandGrant*> passed;
    std::string owned_key(key);
    // A denied key refuses the call whatever grants it has.
    if (m_denied.contains(owned_key))
        return passed;
    auto grants = m_allowed.find(owned_key);
    if (grants == m_allowed.end())
        return passed;
    for (const auto& grant : grants->second)
        if (origin_fits(grant, origin) && (any_matches(grant.webviews, webview_label) || any_matches(grant.windows, window_label)))
            passed.push_back(&grant);
    return passed;
}

Result<PermissionGate::Route> PermissionGate::authorize(std::string_view key, std::string_view window_label,
                                                        std::string_view webview_label, const PageOrigin& origin) const
{
    bool granted = !check(key, window_label, webview_label, origin).empty();
    bool facility = key.starts_with(facility_prefix);
    // An ungranted call is refused only for facility keys, or for any key once an application
    // manifest exists; otherwise it goes to the application. The route depends on the prefix
    // alone.
    if (!granted && (facility || has_app_manifest()))
        return fail(std::string(not_allowed_prefix) + std::string(key) + std::string(not_allowed_suffix));
    return facility ? Route::facility : Route::application;
}

Result<PermissionGate> build_permission_gate()
{
    auto manifests = all_manifests();

    std::vector<ResolvedCommand> commands;
    // Every grant is resolved before any key is built, so one unknown permission fails the whole
    // build.
    for (const auto& granted : main_window_grants())
        TRY(resolve_permission(manifests, granted.manifest_key, granted.identifier, 0, commands));

    std::map<std::string, std::vector<CommandGrant>> allowed;
    for (const auto& command : commands) {
        // operator[] creates the key's list, so a command resolved a second time finds it
        // non-empty.
        auto& grants = allowed[command_key(command.manifest_key, command.command)];
        if (!grants.empty())
            continue; // granted twice over the same window: one grant serves
        CommandGrant grant;
        // The grant keeps the default local origin and has no webview patterns, so it fits local
        // pages in windows labelled "main"; a compile failure returns through TRY.
        grant.windows.push_back(TRY(LabelPattern::compile(main_window_label)));
        grants.push_back(std::move(grant));
    }
    return PermissionGate(std::move(manifests), std::move(allowed));
}

} // namespace velmora::config
