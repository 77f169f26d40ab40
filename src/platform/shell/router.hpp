#pragma once

#include "common/try.hpp"
#include "platform/shell/command_hook.hpp"
#include "platform/shell/facility.hpp"
#include "platform/shell/page_message.hpp"
#include "platform/shell/reply.hpp"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::shell {

// The permission check of one facility command: nothing, or the refusal text.
using FacilityAuthorizer =
    std::function<Result<void>(std::string_view key, std::string_view window_label, std::string_view page_url)>;

inline constexpr std::string_view facility_prefix = "plugin:";
inline constexpr std::string_view wrong_key_text = "the call does not carry this run's invocation key";

std::string not_found_text(std::string_view name);
std::string not_implemented_text(std::string_view name);
std::string foreign_origin_text(std::string_view name);
std::string bytes_payload_text(std::string_view name);

// Where one page call goes: a facility command through the permission check to its facility,
// anything else to the command hook; each call gets exactly one answer.
class Router {
public:
    Router(std::string invoke_key, std::string own_origin, FacilityAuthorizer authorize, CommandHook hook,
           const std::vector<Facility>& facilities, std::size_t message_limit = message_size_limit);

    void route(CallContext& context, std::string_view window_label, std::string_view page_url, std::string_view message,
               Reply reply) const;

private:
    void route_facility(CallContext& context, std::string_view window_label, std::string_view page_url,
                        const CommandRequest& request, Reply reply) const;
    bool is_own_origin(std::string_view page_url) const;

    std::string m_key;
    std::string m_own_origin;
    FacilityAuthorizer m_authorize;
    CommandHook m_hook;
    const std::vector<Facility>& m_facilities;
    std::size_t m_message_limit;
};

} // namespace velmora::shell
