#pragma once

#include "common/try.hpp"
#include "platform/shell/command_hook.hpp"

#include <cstddef>
#include <string>
#include <string_view>

namespace velmora::shell {

// One call as the page's transport script posts it: a JSON object whose first member is the run's
// invocation key "key", then the command name "cmd", and either "args" (any JSON value) or "bytes"
// (Base64, RFC 4648).
struct PageMessage {
    CommandRequest request;
    std::string key;
};

inline constexpr std::string_view malformed_message_text = "malformed IPC message";

// Far above any real call: 100,000 renames of three 300-byte paths come to about 91 MB.
inline constexpr std::size_t message_size_limit = 256 * 1024 * 1024;

std::string message_too_large_text(std::size_t limit);

// Whether text begins with {"key":"<key>" followed by "," or "}", as the transport script writes
// it. Decides without reading the rest, so a call from outside the run costs nothing to refuse.
bool carries_key(std::string_view text, std::string_view key);

Result<PageMessage> parse_page_message(std::string_view text);

// A rejection as the transport script receives it: {"error":<json>}. A resolution goes as the
// result's own JSON text, a string, so the script tells the two apart by the reply's type and
// nothing is written around a large answer.
std::string write_rejection_reply(std::string_view error_json);

} // namespace velmora::shell
