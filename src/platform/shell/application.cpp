/*
 * Builds and runs the GTK and WebKitGTK shell. AppBuilder draws the invocation key, and build adds
 * the shell's core facilities after the program's own; build fails if GTK cannot open a display.
 * GtkApplicationImpl owns the facilities, the router and one web context, and gathers the start-up
 * scripts into services that every window shares. It creates the configured windows from a
 * high-priority idle callback and quits the GTK loop once every window it made has closed. In test
 * builds a WebDriver session may take over the first window's view.
 */
#include "platform/shell/application.hpp"

#include "platform/shell/core_facilities.hpp"
#include "platform/shell/invoke_key.hpp"
#include "platform/shell/transport_script.hpp"
#include "platform/shell/web_process_env.hpp"
#include "platform/shell/window.hpp"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>

namespace velmora::shell {

namespace {

constexpr std::string_view no_display_text = "cannot open the display: GTK could not be initialised";

class GtkApplicationImpl final : public Application {
public:
    // The router is given m_facilities after it has been moved in; this depends on m_facilities
    // being declared before m_router.
    GtkApplicationImpl(ShellConfig config, std::string key, std::vector<Facility> facilities, CommandHook hook)
        : m_config(std::move(config))
        , m_facilities(std::move(facilities))
        , m_router(key, std::string(app_origin), m_config.authorize, std::move(hook), m_facilities)
    {
        m_services.router = &m_router;
        // Start-up scripts are added in this order: the transport first, then each facility's own,
        // then the test script last.
        m_services.start_scripts.push_back(transport_script(key, message_size_limit));
        for (const auto& facility : m_facilities)
            m_services.start_scripts.push_back(facility.start_script);
        m_services.start_scripts.push_back(m_config.test_start_script);
        m_services.on_first_call = m_config.on_first_call;
        m_services.close_after_load = m_config.close_after_load;
        // The callback captures this, so it must not run after this object is destroyed.
        m_services.on_closed = [this] { window_closed(); };
        set_up_context();
        set_up_icon();
    }

    ~GtkApplicationImpl() override
    {
        // The windows are destroyed first; disconnecting afterwards keeps the context and the
        // automation session from calling back into a destroyed object.
        m_windows.clear();
        if (m_automation)
            g_signal_handlers_disconnect_by_data(m_automation.get(), this);
        if (m_context)
            g_signal_handlers_disconnect_by_data(m_context.get(), this);
    }

    Result<int> run() override
    {
        // Ahead of every other source: a WebDriver request for the view that came first would
        // find no window yet.
        g_idle_add_full(G_PRIORITY_HIGH, on_loop_ready, this, nullptr);
        gtk_main();
        // A failed window creation quits the loop and leaves its error here.
        if (!m_setup_error.empty())
            return fail("Failed to setup app: " + m_setup_error);
        return 0;
    }

private:
    void set_up_context()
    {
        // Before the context can start a web process.
        set_web_process_environment(has_render_node());
        // The profile, and with it the page's local storage, lives under the XDG data home in a
        // folder named after the application's identifier, so it outlasts each run.
        char* data_dir = g_build_filename(g_get_user_data_dir(), m_config.identifier.c_str(), nullptr);
        char* cache_dir = g_build_filename(g_get_user_cache_dir(), m_config.identifier.c_str(), nullptr);
        // With identifier "org.example.app" and XDG_DATA_HOME unset, the data folder is
        // ~/.local/share/org.example.app.
        auto data = GObjectPtr<WebKitWebsiteDataManager>::adopt(webkit_website_data_manager_new(
            "base-data-directory", data_dir, "base-cache-directory", cache_dir, nullptr));
        g_free(data_dir);
        g_free(cache_dir);
        m_context = GObjectPtr<WebKitWebContext>::adopt(webkit_web_context_new_with_website_data_manager(data.get()));
        register_schemes(m_context.get(), m_config.serve_asset, m_config.asset_allowed);
#ifdef VELMORA_TEST_BUILD
        // WebDriver sessions; the shipped program has no automation at all.
        if (m_config.allow_automation) {
            webkit_web_context_set_automation_allowed(m_context.get(), TRUE);
            g_signal_connect(m_context.get(), "automation-started", G_CALLBACK(on_automation_started), this);
        }
#endif
        m_services.context = m_context.get();
    }

    void set_up_icon()
    {
        // Each RGBA pixel takes four bytes: a 32×32 icon needs a stride of 128 and at least 4096
        // bytes, or no icon is set.
        auto stride = m_config.icon_width * 4;
        if (m_config.icon_width <= 0 || m_config.icon_height <= 0 ||
            m_config.icon_rgba.size() < static_cast<std::size_t>(stride) * static_cast<std::size_t>(m_config.icon_height))
            return;
        // The pixels stay in read-only data; the pixbuf only refers to them.
        m_icon = GObjectPtr<GdkPixbuf>::adopt(gdk_pixbuf_new_from_data(m_config.icon_rgba.data(), GDK_COLORSPACE_RGB, TRUE,
                                                                       8, m_config.icon_width, m_config.icon_height,
                                                                       stride, nullptr, nullptr));
        m_services.icon = m_icon.get();
    }

    static gboolean on_loop_ready(gpointer data)
    {
        auto& self = *static_cast<GtkApplicationImpl*>(data);
        for (const auto& config : self.m_config.windows) {
            // A window whose config has create set to false is not made.
            if (!config.create)
                continue;
            auto window = Window::create(config, self.m_services);
            if (!window) {
                self.m_setup_error = window.error();
                gtk_main_quit();
                return G_SOURCE_REMOVE;
            }
            self.m_windows.push_back(std::move(*window));
        }
        // With no window made, no close would ever end the loop, so it ends at once.
        if (self.m_windows.empty())
            gtk_main_quit();
        return G_SOURCE_REMOVE;
    }

    void window_closed()
    {
        // Closes are counted against the windows created, so with two windows the second close
        // quits the loop.
        if (++m_closed == m_windows.size())
            gtk_main_quit();
    }

#ifdef VELMORA_TEST_BUILD
    static void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data)
    {
        auto& self = *static_cast<GtkApplicationImpl*>(data);
        auto* info = webkit_application_info_new();
        webkit_application_info_set_name(info, self.m_config.product_name.c_str());
        webkit_automation_session_set_application_info(session, info);
        webkit_application_info_unref(info);
        // A new session replaces the previous one, whose handlers for this object are removed
        // first.
        if (self.m_automation)
            g_signal_handlers_disconnect_by_data(self.m_automation.get(), &self);
        self.m_automation = GObjectPtr<WebKitAutomationSession>::retain(session);
        g_signal_connect(session, "create-web-view", G_CALLBACK(on_create_web_view), &self);
    }

    static WebKitWebView* on_create_web_view(WebKitAutomationSession*, gpointer data)
    {
        auto& self = *static_cast<GtkApplicationImpl*>(data);
        // With no window there is no view to give, so the session gets nullptr.
        if (self.m_windows.empty())
            return nullptr;
        return self.m_windows.front()->replace_view_for_automation();
    }
#endif

    ShellConfig m_config;
    std::vector<Facility> m_facilities;
    Router m_router;
    WindowServices m_services;
    GObjectPtr<WebKitWebContext> m_context;
    GObjectPtr<GdkPixbuf> m_icon;
    GObjectPtr<WebKitAutomationSession> m_automation;
    std::vector<std::unique_ptr<Window>> m_windows;
    std::size_t m_closed = 0;
    std::string m_setup_error;
};

} // namespace

Result<AppBuilder> AppBuilder::create() { return AppBuilder(TRY(draw_invoke_key())); }

Result<std::unique_ptr<Application>> AppBuilder::build(ShellConfig config) &&
{
    // gtk_init_check returns false instead of aborting when no display can be opened.
    if (!gtk_init_check(nullptr, nullptr))
        return fail(std::string(no_display_text));
    // The shell's core facilities follow the program's own, in the shell's order.
    m_facilities.push_back(path_facility());
    m_facilities.push_back(event_facility());
    m_facilities.push_back(empty_facility("window"));
    m_facilities.push_back(empty_facility("webview"));
    m_facilities.push_back(app_facility({config.product_name, config.version}));
    // These three names are answered only through empty facilities.
    for (auto name : {"resources", "image", "menu"})
        m_facilities.push_back(empty_facility(name));
    return std::unique_ptr<Application>(
        new GtkApplicationImpl(std::move(config), std::move(m_key), std::move(m_facilities), std::move(m_hook)));
}

} // namespace velmora::shell
