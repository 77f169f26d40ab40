#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velmora::shell {

// The name of the page's message handler: window.webkit.messageHandlers.<name>.
inline constexpr std::string_view message_handler_name = "velmora";

// The page's side of the transport, run first at document start in the top frame only. It keeps
// the invocation key in a closure and defines window.__VELMORA_IPC__ (invoke, callbacks, deliver).
// A call whose message is over message_limit bytes of UTF-8 is refused in the page, with the
// shell's own text.
std::string transport_script(std::string_view invoke_key, std::size_t message_limit);

} // namespace velmora::shell
