#pragma once

#include <span>
#include <string_view>

namespace velmora::config {

// One facility's vocabulary: the commands its manifest defines (an allow- and a deny- permission
// for each) and the commands whose allow- permissions make up its default group.
struct FacilityVocabulary {
    std::string_view manifest_key;
    std::span<const std::string_view> commands;
    std::span<const std::string_view> default_commands;
    bool has_scope_schema = false;
};

// Every facility manifest but "core", in key order.
std::span<const FacilityVocabulary> facility_vocabularies();

// Members of the "core" manifest's default group, in order.
std::span<const std::string_view> core_default_members();

// What the window "main" is granted: manifest key and permission or group identifier.
struct GrantedPermission {
    std::string_view manifest_key;
    std::string_view identifier;
};
std::span<const GrantedPermission> main_window_grants();

// The JSON Schema of the shell facility's scope entries (programs it could run); no grant uses it.
std::string_view shell_scope_schema();

} // namespace velmora::config
