#pragma once

#include "common/try.hpp"
#include "main/dispatch_command.hpp"

#include <string>
#include <string_view>

namespace velmora::shell {

// One call as the page's transport script posts it: a JSON object with the command name "cmd",
// the run's invocation key "key", and either "args" (any JSON value) or "bytes" (Base64, RFC 4648).
struct PageMessage {
    main::CommandRequest request;
    std::string key;
};

inline constexpr std::string_view malformed_message_text = "malformed IPC message";

Result<PageMessage> parse_page_message(std::string_view text);

// The text the transport script turns back into a resolution or a rejection:
// {"ok":true,"value":<json>} or {"ok":false,"error":<json>}.
std::string write_reply_envelope(const main::CommandAnswer& answer);

} // namespace velmora::shell
