/*
 * Builds the facilities the shell supplies itself. Each facility is a name, an optional start-up
 * script and a map from command name to handler. A handler reads its JSON arguments and answers
 * once through its Reply, resolving with JSON text or rejecting.
 */
#include "platform/shell/core_facilities.hpp"

#include "platform/shell/event_hub.hpp"
#include "platform/shell/facility_args.hpp"

namespace velmora::shell {

Facility app_facility(AppInfo info)
{
    Facility facility {.name = "app", .start_script = {}, .commands = {}};
    // The name and version are captured by value, so the handlers do not depend on info after this
    // function returns.
    facility.commands.emplace("version", [version = info.version](CallContext&, const nlohmann::json&, Reply reply) {
        reply.resolve(json_string(version));
    });
    facility.commands.emplace("name", [name = info.name](CallContext&, const nlohmann::json&, Reply reply) {
        reply.resolve(json_string(name));
    });
    facility.commands.emplace("shell_version", [](CallContext&, const nlohmann::json&, Reply reply) {
        reply.resolve(json_string(shell_version));
    });
    return facility;
}

Facility event_facility()
{
    Facility facility {.name = "event", .start_script = {}, .commands = {}};
    facility.commands.emplace("listen", [](CallContext& context, const nlohmann::json& args, Reply reply) {
        auto event = string_arg(args, "event", "listen");
        // The handler number is read only once the event name is valid, so a rejection names the
        // first bad argument; the 0 only fills the other branch.
        auto handler = event ? unsigned_arg(args, "handler", "listen") : Result<std::uint64_t>(0);
        if (!event || !handler) {
            reply.reject(!event ? event.error() : handler.error());
            return;
        }
        context.events().listen(std::move(*event), *handler);
        // Resolves with the handler number as JSON number text, so handler 7 resolves with 7.
        reply.resolve(std::to_string(*handler));
    });
    facility.commands.emplace("unlisten", [](CallContext& context, const nlohmann::json& args, Reply reply) {
        auto event = string_arg(args, "event", "unlisten");
        // unlisten takes its handler number under the key eventId, not handler.
        auto handler = event ? unsigned_arg(args, "eventId", "unlisten") : Result<std::uint64_t>(0);
        if (!event || !handler) {
            reply.reject(!event ? event.error() : handler.error());
            return;
        }
        context.events().unlisten(*event, *handler);
        reply.resolve("null");
    });
    auto emit = [](CallContext& context, const nlohmann::json& args, Reply reply) {
        auto event = string_arg(args, "event", "emit");
        if (!event) {
            reply.reject(event.error());
            return;
        }
        auto payload = args.find("payload");
        // When payload is absent, the event is sent with JSON null.
        context.events().emit(*event, payload == args.end() ? nlohmann::json() : *payload);
        reply.resolve("null");
    };
    facility.commands.emplace("emit", emit);
    // One window only: an emission to a target reaches the same listeners.
    facility.commands.emplace("emit_to", emit);
    return facility;
}

Facility path_facility()
{
    // defineProperty with only a value makes the property read-only and not enumerable, and
    // Object.freeze keeps sep and delimiter fixed.
    return {.name = "path",
            .start_script = R"(Object.defineProperty(window, "__VELMORA_PATH__", {)"
                            R"(value: Object.freeze({ sep: "/", delimiter: ":" })});)",
            .commands = {}};
}

Facility empty_facility(std::string name) { return {.name = std::move(name), .start_script = {}, .commands = {}}; }

} // namespace velmora::shell
