/*
 * Routes one raw page message to an answer. It checks size, then key, parses the message and
 * checks the key again. Facility calls ("plugin:" style names) go to the authorizer and then a
 * facility command. Every other call needs the application's own origin and is passed to the
 * command hook. Each refusal rejects the Reply with a text naming the command, so every path
 * answers the call once.
 */
#include "platform/shell/router.hpp"

#include "platform/shell/page_message.hpp"

#include <algorithm>

namespace velmora::shell {

std::string not_found_text(std::string_view name) { return "Command " + std::string(name) + " not found"; }

std::string not_implemented_text(std::string_view name)
{
    return "Command " + std::string(name) + " is not implemented by this shell";
}

std::string foreign_origin_text(std::string_view name)
{
    return "Command " + std::string(name) + " not allowed from a page outside the application's origin";
}

std::string bytes_payload_text(std::string_view name)
{
    return "command " + std::string(name) + " expected JSON arguments but the IPC call used a bytes payload";
}

// The facilities are copied, so later changes to the caller's vector do not reach the router.
Router::Router(std::string invoke_key, std::string own_origin, FacilityAuthorizer authorize, CommandHook hook,
               const std::vector<Facility>& facilities, std::size_t message_limit)
    : m_key(std::move(invoke_key))
    , m_own_origin(std::move(own_origin))
    , m_authorize(std::move(authorize))
    , m_hook(std::move(hook))
    , m_facilities(facilities)
    , m_message_limit(message_limit)
{
}

bool Router::is_own_origin(std::string_view page_url) const
{
    // The origin is scheme and host (RFC 6454); the next character must end the authority.
    if (!page_url.starts_with(m_own_origin))
        return false;
    auto rest = page_url.substr(m_own_origin.size());
    return rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#';
}

void Router::route(CallContext& context, std::string_view window_label, std::string_view page_url,
                   std::string_view message, Reply reply) const
{
    // Size and key before any decoding: neither a huge message nor one from outside this run may
    // hold the main thread.
    if (message.size() > m_message_limit) {
        reply.reject(message_too_large_text(m_message_limit));
        return;
    }
    if (!carries_key(message, m_key)) {
        reply.reject(wrong_key_text);
        return;
    }
    auto parsed = parse_page_message(message);
    if (!parsed) {
        reply.reject(parsed.error());
        return;
    }
    // A second "key" member must not stand in for the first.
    if (parsed->key != m_key) {
        reply.reject(wrong_key_text);
        return;
    }
    const auto& request = parsed->request;
    // Facility calls skip the origin check below; the authorizer decides for them from the window
    // label and the page URL.
    if (request.name.starts_with(facility_prefix)) {
        route_facility(context, window_label, page_url, request, std::move(reply));
        return;
    }
    if (!is_own_origin(page_url)) {
        reply.reject(foreign_origin_text(request.name));
        return;
    }
    // No hook, or a hook that returns nullopt, leaves the command unknown.
    auto answer = m_hook ? m_hook(request) : std::nullopt;
    if (!answer) {
        reply.reject(not_found_text(request.name));
        return;
    }
    reply.send(std::move(*answer));
}

void Router::route_facility(CallContext& context, std::string_view window_label, std::string_view page_url,
                            const CommandRequest& request, Reply reply) const
{
    if (auto allowed = m_authorize(request.name, window_label, page_url); !allowed) {
        reply.reject(allowed.error());
        return;
    }
    // "plugin:<facility>|<command>", a second bar ending the command name.
    std::string_view rest = std::string_view(request.name).substr(facility_prefix.size());
    auto bar = rest.find('|');
    auto facility_name = rest.substr(0, bar);
    auto command_name = bar == std::string_view::npos ? std::string_view {} : rest.substr(bar + 1);
    // For example, "plugin:dialog|open|x" gives facility "dialog" and command "open". A name
    // without a bar gives an empty command name.
    command_name = command_name.substr(0, command_name.find('|'));

    // The first facility whose name matches wins.
    auto facility = std::ranges::find(m_facilities, facility_name, &Facility::name);
    if (facility == m_facilities.end()) {
        reply.reject(not_implemented_text(request.name));
        return;
    }
    auto command = facility->commands.find(command_name);
    if (command == facility->commands.end()) {
        reply.reject(not_implemented_text(request.name));
        return;
    }
    // Facility commands take only JSON arguments; a call sent as Base64 bytes is rejected here.
    const auto* args = std::get_if<nlohmann::json>(&request.arguments);
    if (!args) {
        reply.reject(bytes_payload_text(request.name));
        return;
    }
    command->second(context, *args, std::move(reply));
}

} // namespace velmora::shell
