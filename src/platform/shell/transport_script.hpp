#pragma once

#include <string>
#include <string_view>

namespace velmora::shell {

// The name of the page's message handler: window.webkit.messageHandlers.<name>.
inline constexpr std::string_view message_handler_name = "velmora";

// The page's side of the transport, run first at document start in the top frame only. It keeps
// the invocation key in a closure and defines window.__VELMORA_IPC__ (invoke, callbacks, deliver).
std::string transport_script(std::string_view invoke_key);

} // namespace velmora::shell
