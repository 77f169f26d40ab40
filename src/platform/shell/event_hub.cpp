#include "platform/shell/event_hub.hpp"

namespace velmora::shell {

void EventHub::unlisten(std::string_view event, std::uint64_t handler)
{
    auto found = m_listeners.find(handler);
    // An id registered under another event is left in place.
    if (found != m_listeners.end() && found->second == event)
        m_listeners.erase(found);
}

void EventHub::emit(std::string_view event, const nlohmann::json& payload) const
{
    for (const auto& [handler, name] : m_listeners) {
        if (name != event)
            continue;
        nlohmann::json message = {{"event", name}, {"id", handler}, {"payload", payload}};
        auto text = message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        m_run_script("window.__VELMORA_IPC__.deliver(" + std::to_string(handler) + "," + text + ");");
    }
}

} // namespace velmora::shell
