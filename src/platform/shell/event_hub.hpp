#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace velmora::shell {

// The file drag-and-drop events of a window, as the page listens for them.
inline constexpr std::string_view drag_enter_event = "velmora://drag-enter";
inline constexpr std::string_view drag_drop_event = "velmora://drag-drop";
inline constexpr std::string_view drag_leave_event = "velmora://drag-leave";

// The page's event listeners, by the handler ids its transport script gave them. Delivery runs a
// script in the page that calls the handler with {event, id, payload}.
class EventHub {
public:
    using ScriptRunner = std::function<void(const std::string& script)>;

    explicit EventHub(ScriptRunner run_script) : m_run_script(std::move(run_script)) {}

    void listen(std::string event, std::uint64_t handler) { m_listeners.emplace(handler, std::move(event)); }
    void unlisten(std::string_view event, std::uint64_t handler);
    void emit(std::string_view event, const nlohmann::json& payload) const;
    // A new page starts without listeners.
    void clear() { m_listeners.clear(); }

private:
    ScriptRunner m_run_script;
    std::map<std::uint64_t, std::string> m_listeners;
};

} // namespace velmora::shell
