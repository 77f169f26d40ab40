#pragma once

#include "common/try.hpp"
#include "platform/shell/application.hpp"
#include "platform/shell/drag_drop.hpp"
#include "platform/shell/event_hub.hpp"
#include "platform/shell/facility.hpp"
#include "platform/shell/gobject_ptr.hpp"
#include "platform/shell/router.hpp"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velmora::shell {

// What every window of one application shares.
struct WindowServices {
    WebKitWebContext* context = nullptr;
    const Router* router = nullptr;
    std::vector<std::string> start_scripts; // the transport first, then each facility's
    GdkPixbuf* icon = nullptr;
    std::function<void()> on_first_call;
    bool close_after_load = false;
    std::function<void()> on_closed;
};

// One top-level window with its web view on a page of the application's own origin.
class Window final : public CallContext {
public:
    static Result<std::unique_ptr<Window>> create(const WindowConfig& config, WindowServices& services);
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    GtkWindow* window() override { return GTK_WINDOW(m_window); }
    EventHub& events() override { return m_events; }
    const std::string& label() const { return m_config.label; }

#ifdef VELMORA_TEST_BUILD
    // WebDriver sessions need a view made for automation: it takes the place of the current one.
    WebKitWebView* replace_view_for_automation();
#endif

private:
    Window(const WindowConfig& config, WindowServices& services);
    void attach_view(bool automation);
    void detach_view();
    void run_script(const std::string& script);
    void route(std::string_view message, Reply answer);

    static gboolean on_message(WebKitUserContentManager*, JSCValue*, WebKitScriptMessageReply*, gpointer);
    static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision*, WebKitPolicyDecisionType, gpointer);
    static GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction*, gpointer);
    static void on_view_close(WebKitWebView*, gpointer);
    static void on_load_changed(WebKitWebView*, WebKitLoadEvent, gpointer);
    static gboolean on_load_failed(WebKitWebView*, WebKitLoadEvent, const char*, GError*, gpointer);
    static void on_zoom_changed(WebKitWebView*, GParamSpec*, gpointer);
    static void on_destroy(GtkWidget*, gpointer);

    WindowConfig m_config;
    WindowServices& m_services;
    GtkWidget* m_window = nullptr; // owned by GTK's toplevel list until destroyed
    WebKitWebView* m_view = nullptr;
    GObjectPtr<WebKitUserContentManager> m_content;
    EventHub m_events;
    std::unique_ptr<DragDrop> m_drag_drop;
    bool m_first_call_seen = false;
};

} // namespace velmora::shell
