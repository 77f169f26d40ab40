/*
 * Builds the "shell" facility: a single "open" command that reads a "path" string argument, passes
 * it through the supplied validator and then hands it to the supplied opener. Its start script
 * turns clicks on new-window links to web, mail or phone addresses into that same command.
 * open_with_default_handler is one such opener: it starts the system's default handler
 * asynchronously and answers the reply only when the launch has finished.
 */
#include "platform/shell/program_facilities.hpp"

#include "platform/shell/facility_args.hpp"

#include <gio/gio.h>

#include <memory>

namespace velmora::shell {

namespace {

// The nearest anchor of a click, if it opens in a new window with a web, mail or phone address,
// goes to the default handler instead of the web view.
constexpr std::string_view link_script = R"js((function () {
  "use strict";
  function onClick(event) {
    let element = event.target;
    while (element && !(element instanceof Element)) element = element.parentNode;
    const anchor = element ? element.closest("a") : null;
    if (!anchor) return;
    const address = typeof anchor.href === "string" ? anchor.href : "";
    const opensOutside = /^(https?:\/\/|mailto:|tel:)/.test(address);
    if (address !== "" && opensOutside && anchor.target === "_blank") {
      window.__VELMORA_IPC__.invoke("plugin:shell|open", { path: address }).catch(function () {});
      event.preventDefault();
    }
  }
  function attach() {
    if (document.body) document.body.addEventListener("click", onClick);
  }
  if (document.readyState === "complete" || document.readyState === "interactive") attach();
  else window.addEventListener("DOMContentLoaded", attach, true);
})();
)js";

void on_launched(GObject*, GAsyncResult* result, gpointer data)
{
    // Takes back ownership of the Reply that open_with_default_handler put on the heap, so it is
    // freed whether the launch succeeds or fails.
    std::unique_ptr<Reply> reply(static_cast<Reply*>(data));
    GError* error = nullptr;
    if (!g_app_info_launch_default_for_uri_finish(result, &error)) {
        // GLib's own message is used when there is one, with a fixed text as the fallback.
        reply->reject(error ? error->message : "cannot open the address");
        g_clear_error(&error);
        return;
    }
    // A successful launch carries no value, so the page's promise resolves with JSON null.
    reply->resolve("null");
}

} // namespace

void open_with_default_handler(const std::string& address, Reply reply)
{
    // The Reply must outlive this call, since it is answered from on_launched after the launch
    // finishes.
    auto* pending = new Reply(std::move(reply));
    g_app_info_launch_default_for_uri_async(address.c_str(), nullptr, nullptr, on_launched, pending);
}

Facility shell_facility(AddressValidator validate, AddressOpener open)
{
    // The command map starts empty, and "open" is the only command this function adds.
    Facility facility {.name = "shell", .start_script = std::string(link_script), .commands = {}};
    facility.commands.emplace("open", [validate = std::move(validate), open = std::move(open)](
                                          CallContext&, const nlohmann::json& args, Reply reply) {
        auto address = string_arg(args, "path", "open");
        // When the argument cannot be read, its error text becomes the rejection, and neither the
        // validator nor the opener runs.
        if (!address) {
            reply.reject(address.error());
            return;
        }
        if (auto valid = validate(*address); !valid) {
            reply.reject(valid.error());
            return;
        }
        // The reply moves into the opener, which must answer it from then on.
        open(*address, std::move(reply));
    });
    return facility;
}

} // namespace velmora::shell
