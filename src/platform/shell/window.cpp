/*
 * Window owns a GTK toplevel and one WebKit view, which is built on a user content manager that
 * carries the start scripts and the "velmora" reply-capable message handler. create validates the
 * config first, then builds the window, attaches the view and shows everything. on_message wraps
 * WebKit's reply object in a Reply and passes the message to the shared router, together with the
 * window label and the view's current address. Navigation is held to the app origin and new
 * windows are refused. on_destroy clears m_view and m_window, so later callbacks and the
 * destructor see a window that is already closed.
 */
#include "platform/shell/window.hpp"

#include "platform/shell/ascii_json.hpp"
#include "platform/shell/page_message.hpp"
#include "platform/shell/schemes.hpp"
#include "platform/shell/transport_script.hpp"

namespace velmora::shell {

namespace {

bool on_own_origin(std::string_view uri)
{
    if (!uri.starts_with(app_origin))
        return false;
    auto rest = uri.substr(app_origin.size());
    return rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#';
}

// A resolution goes as the result's JSON text, one string that the page parses once. Against it,
// for a listing of 10,000 files (3 MB): a value built from the JSON here (jsc_value_new_from_json)
// took several times as long to be cloned into the web process, and a body that the page fetched
// from the app's scheme came no sooner, WebKit passing it on 8 KB at a time. A text beyond ASCII
// is escaped first, so that JSC holds one byte a character rather than two: half as much to
// convert, to clone across the processes and to parse. JSC reads the text where it lies.
GObjectPtr<JSCValue> page_reply_value(JSCContext* context, CommandAnswer answer)
{
    // A rejection is built as a JavaScript object, whose error the page script throws. Any other
    // answer is a string that the script parses.
    if (answer.kind == CommandAnswer::Kind::reject)
        return GObjectPtr<JSCValue>::adopt(
            jsc_value_new_from_json(context, write_rejection_reply(answer.json).c_str()));
    if (holds_non_ascii(answer.json))
        answer.json = ascii_json(answer.json);
    GBytes* bytes = g_bytes_new_static(answer.json.data(), answer.json.size());
    auto string = GObjectPtr<JSCValue>::adopt(jsc_value_new_string_from_bytes(context, bytes));
    g_bytes_unref(bytes);
    return string;
}

Result<void> check_config(const WindowConfig& config)
{
    auto where = "window " + config.label + ": ";
    // The label is checked first, because the "where" prefix would otherwise name no window.
    if (config.label.empty())
        return fail("a window needs a label");
    if (config.width <= 0 || config.height <= 0)
        return fail(where + "its size must be positive");
    if (config.url.find("://") != std::string::npos || config.url.starts_with("//"))
        return fail(where + "the address " + config.url + " is not a page of the application's origin");
    return {};
}

} // namespace

Result<std::unique_ptr<Window>> Window::create(const WindowConfig& config, WindowServices& services)
{
    // Validation runs before any widget or view exists.
    TRY(check_config(config));
    std::unique_ptr<Window> window(new Window(config, services));
    // Only replace_view_for_automation passes true.
    window->attach_view(false);
    gtk_widget_show_all(window->m_window);
    return window;
}

// m_events runs its scripts in whichever view is attached at the time, and does nothing while none
// is.
Window::Window(const WindowConfig& config, WindowServices& services)
    : m_config(config)
    , m_services(services)
    , m_content(GObjectPtr<WebKitUserContentManager>::adopt(webkit_user_content_manager_new()))
    , m_events([this](const std::string& script) { run_script(script); })
{
    std::string handler(message_handler_name);
    // The content manager outlives any single view, so the handler and the start scripts survive a
    // view replacement.
    webkit_user_content_manager_register_script_message_handler_with_reply(m_content.get(), handler.c_str(), nullptr);
    // The signal detail names the handler, so only messages posted to this handler reach
    // on_message.
    g_signal_connect(m_content.get(), ("script-message-with-reply-received::" + handler).c_str(), G_CALLBACK(on_message),
                     this);
    for (const auto& source : services.start_scripts) {
        // An empty source is skipped instead of being injected as an empty script.
        if (source.empty())
            continue;
        // Top frame only and at document start, so these scripts run before the page's own
        // scripts.
        WebKitUserScript* script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                          WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
        webkit_user_content_manager_add_script(m_content.get(), script);
        webkit_user_script_unref(script);
    }

    m_window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(m_window), config.title.c_str());
    gtk_window_set_default_size(GTK_WINDOW(m_window), config.width, config.height);
    gtk_window_set_resizable(GTK_WINDOW(m_window), config.resizable);
    gtk_window_set_decorated(GTK_WINDOW(m_window), config.decorations);
    // Hints are set only when a minimum is given; otherwise GTK keeps its own minimum.
    if (config.min_width > 0 || config.min_height > 0) {
        GdkGeometry hints {};
        hints.min_width = config.min_width;
        hints.min_height = config.min_height;
        gtk_window_set_geometry_hints(GTK_WINDOW(m_window), nullptr, &hints, GDK_HINT_MIN_SIZE);
    }
    if (services.icon)
        gtk_window_set_icon(GTK_WINDOW(m_window), services.icon);
    g_signal_connect(m_window, "destroy", G_CALLBACK(on_destroy), this);
}

Window::~Window()
{
    // Handlers are disconnected before any destruction, so destroying the widgets cannot call
    // on_destroy or on_view_close on an object that is being torn down. When on_destroy has
    // already run, m_window is null and only this step remains.
    g_signal_handlers_disconnect_by_data(m_content.get(), this);
    if (m_window) {
        g_signal_handlers_disconnect_by_data(m_window, this);
        detach_view();
        gtk_widget_destroy(m_window);
    }
}

void Window::attach_view(bool automation)
{
    m_view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", m_services.context, "user-content-manager",
                                          m_content.get(), "is-controlled-by-automation", automation, nullptr));
    WebKitSettings* settings = webkit_web_view_get_settings(m_view);
    // This works together with on_create, which returns null, and decide-policy, which ignores
    // new-window actions, so the page cannot open windows.
    webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
#ifdef VELMORA_TEST_BUILD
    webkit_settings_set_enable_write_console_messages_to_stdout(settings, TRUE);
    g_signal_connect(m_view, "load-failed", G_CALLBACK(on_load_failed), this);
#endif
    if (m_config.drag_drop)
        m_drag_drop = std::make_unique<DragDrop>(GTK_WIDGET(m_view), m_events);
    g_signal_connect(m_view, "decide-policy", G_CALLBACK(on_decide_policy), this);
    g_signal_connect(m_view, "create", G_CALLBACK(on_create), this);
    g_signal_connect(m_view, "close", G_CALLBACK(on_view_close), this);
    g_signal_connect(m_view, "load-changed", G_CALLBACK(on_load_changed), this);
    if (!m_config.zoom_hotkeys)
        g_signal_connect(m_view, "notify::zoom-level", G_CALLBACK(on_zoom_changed), this);
    gtk_container_add(GTK_CONTAINER(m_window), GTK_WIDGET(m_view));
    gtk_widget_show(GTK_WIDGET(m_view));
    webkit_web_view_load_uri(m_view, (std::string(app_origin) + "/" + m_config.url).c_str());
}

void Window::detach_view()
{
    if (!m_view)
        return;
    // The order matters: drag-drop goes first because it holds the widget, signals next so
    // destruction fires no callbacks, and events last because they target the old page.
    m_drag_drop.reset();
    g_signal_handlers_disconnect_by_data(m_view, this);
    m_events.clear();
    // m_view is nulled before the destroy, so run_script and route treat the window as having no
    // view from then on.
    gtk_widget_destroy(GTK_WIDGET(std::exchange(m_view, nullptr)));
}

#ifdef VELMORA_TEST_BUILD
WebKitWebView* Window::replace_view_for_automation()
{
    detach_view();
    attach_view(true);
    return m_view;
}
#endif

void Window::run_script(const std::string& script)
{
    if (m_view)
        webkit_web_view_evaluate_javascript(m_view, script.c_str(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                            nullptr, nullptr, nullptr);
}

gboolean Window::on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer data)
{
    auto& self = *static_cast<Window*>(data);
    // The flag is never reset here, so on_first_call fires once per Window, even across view
    // replacements.
    if (!self.m_first_call_seen) {
        self.m_first_call_seen = true;
        if (self.m_services.on_first_call)
            self.m_services.on_first_call();
    }
    // A boxed type, not a GObject: held by its own reference count.
    std::shared_ptr<WebKitScriptMessageReply> held_reply(webkit_script_message_reply_ref(reply),
                                                         webkit_script_message_reply_unref);
    // The answer is made in the message's own context, which WebKit keeps.
    auto js_context = GObjectPtr<JSCContext>::retain(jsc_value_get_context(value));
    // The captured references keep WebKit's reply and context alive, so an answer can arrive after
    // on_message has returned, as with an asynchronous launch.
    Reply answer([held_reply, js_context](Answer result) {
        auto reply_value = page_reply_value(js_context.get(), std::move(result));
        webkit_script_message_reply_return_value(held_reply.get(), reply_value.get());
    });
    if (!jsc_value_is_string(value)) {
        // A non-string message is routed as an empty message, so it still gets the router's one
        // answer.
        self.route(std::string_view {}, std::move(answer));
        return TRUE;
    }
    // The page's script refuses an oversize call before posting it; this guards the shell
    // against any other poster. A string's length counts UTF-16 units, each at least one byte of
    // UTF-8: one past the limit is refused before it is copied out of the page.
    auto length = GObjectPtr<JSCValue>::adopt(jsc_value_object_get_property(value, "length"));
    // With a limit of N, a string of N+1 units is at least N+1 bytes and is refused here. A string
    // of up to N units can still pass N bytes; it is passed on.
    if (jsc_value_is_number(length.get()) && jsc_value_to_double(length.get()) > static_cast<double>(message_size_limit)) {
        answer.reject(message_too_large_text(message_size_limit));
        return TRUE;
    }
    // jsc_value_to_string returns an allocated copy, which g_free releases. A null result is
    // routed as an empty message.
    std::unique_ptr<char, decltype(&g_free)> text(jsc_value_to_string(value), g_free);
    self.route(text ? std::string_view(text.get()) : std::string_view {}, std::move(answer));
    return TRUE;
}

void Window::route(std::string_view message, Reply answer)
{
    // With no view or no address, an empty page address goes to the router.
    const char* uri = m_view ? webkit_web_view_get_uri(m_view) : nullptr;
    m_services.router->route(*this, m_config.label, uri ? uri : "", message, std::move(answer));
}

gboolean Window::on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer)
{
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    // Response and other decisions keep WebKit's default handling.
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION)
        return FALSE;
    auto* action = webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    // Navigation within the app origin proceeds; any other address is ignored in the view, and
    // external links reach the default handler through the shell facility's "open" instead.
    if (uri && on_own_origin(uri))
        return FALSE;
    webkit_policy_decision_ignore(decision);
    return TRUE;
}

// Returning null refuses to create the new view the page asked for.
GtkWidget* Window::on_create(WebKitWebView*, WebKitNavigationAction*, gpointer) { return nullptr; }

void Window::on_view_close(WebKitWebView*, gpointer data)
{
    auto& self = *static_cast<Window*>(data);
    // A close from the page destroys the toplevel, and that destruction runs on_destroy.
    if (self.m_window)
        gtk_widget_destroy(self.m_window);
}

void Window::on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data)
{
    auto& self = *static_cast<Window*>(data);
    // Events bound to the previous document are dropped once a new load commits.
    if (event == WEBKIT_LOAD_COMMITTED)
        self.m_events.clear();
    // The close runs at low idle priority, after the work that is already pending. It checks
    // m_window because the window may have closed in the meantime.
    if (event == WEBKIT_LOAD_FINISHED && self.m_services.close_after_load)
        g_idle_add_full(
            G_PRIORITY_LOW,
            [](gpointer window) -> gboolean {
                auto& closing = *static_cast<Window*>(window);
                if (closing.m_window)
                    gtk_window_close(GTK_WINDOW(closing.m_window));
                return G_SOURCE_REMOVE;
            },
            &self, nullptr);
}

gboolean Window::on_load_failed(WebKitWebView*, WebKitLoadEvent, const char* uri, GError* error, gpointer)
{
    // This handler is connected only in test builds; returning FALSE leaves WebKit's own error
    // handling in place.
    g_printerr("velmora: loading %s failed: %s\n", uri, error ? error->message : "");
    return FALSE;
}

void Window::on_zoom_changed(WebKitWebView* view, GParamSpec*, gpointer)
{
    // The comparison stops the reset's own notification from setting the zoom level again.
    if (webkit_web_view_get_zoom_level(view) != 1.0)
        webkit_web_view_set_zoom_level(view, 1.0);
}

void Window::on_destroy(GtkWidget*, gpointer data)
{
    auto& self = *static_cast<Window*>(data);
    self.m_drag_drop.reset();
    if (self.m_view)
        g_signal_handlers_disconnect_by_data(self.m_view, &self);
    // With these pointers nulled, the destructor skips gtk_widget_destroy, and run_script and
    // route see no view. on_closed is called last, after this state has been cleared.
    self.m_view = nullptr;
    self.m_window = nullptr;
    if (self.m_services.on_closed)
        self.m_services.on_closed();
}

} // namespace velmora::shell
