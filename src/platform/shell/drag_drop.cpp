#include "platform/shell/drag_drop.hpp"

#include "platform/shell/event_hub.hpp"

#include <nlohmann/json.hpp>

namespace velmora::shell {

namespace {

nlohmann::json drag_payload(const std::vector<std::string>& paths, gint x, gint y)
{
    return {{"paths", paths}, {"position", {{"x", x}, {"y", y}}}};
}

} // namespace

std::vector<std::string> paths_from_uris(const char* const* uris)
{
    std::vector<std::string> paths;
    for (; uris && *uris; ++uris) {
        char* path = g_filename_from_uri(*uris, nullptr, nullptr);
        if (!path)
            continue;
        paths.emplace_back(path);
        g_free(path);
    }
    return paths;
}

DragDrop::DragDrop(GtkWidget* view, EventHub& events)
    : m_view(view)
    , m_events(events)
    , m_targets(gtk_target_list_new(nullptr, 0))
{
    gtk_target_list_add_uri_targets(m_targets, 0);
    // Connected now, before any later handler and ahead of WebKit's class handlers.
    g_signal_connect(view, "drag-motion", G_CALLBACK(on_motion), this);
    g_signal_connect(view, "drag-leave", G_CALLBACK(on_leave), this);
    g_signal_connect(view, "drag-drop", G_CALLBACK(on_drop), this);
    g_signal_connect(view, "drag-data-received", G_CALLBACK(on_data), this);
}

DragDrop::~DragDrop()
{
    g_signal_handlers_disconnect_by_data(m_view, this);
    if (m_leave_source)
        g_source_remove(m_leave_source);
    gtk_target_list_unref(m_targets);
}

bool DragDrop::offers_files(GdkDragContext* context) const
{
    // A drag that starts inside this program (a link or picture of the page, which WebKit offers
    // as a URI list too) is the page's own business.
    if (gtk_drag_get_source_widget(context))
        return false;
    return gtk_drag_dest_find_target(m_view, context, m_targets) != GDK_NONE;
}

gboolean DragDrop::on_motion(GtkWidget*, GdkDragContext* context, gint x, gint y, guint time, gpointer data)
{
    auto& self = *static_cast<DragDrop*>(data);
    if (!self.offers_files(context))
        return FALSE;
    if (self.m_leave_source) {
        g_source_remove(self.m_leave_source);
        self.m_leave_source = 0;
    }
    self.m_x = x;
    self.m_y = y;
    if (!self.m_inside) {
        self.m_inside = true;
        // A new drag: a drop of an earlier one whose data never came is over.
        self.m_dropping = false;
        self.m_events.emit(drag_enter_event, drag_payload({}, x, y));
    }
    gdk_drag_status(context, GDK_ACTION_COPY, time);
    return TRUE;
}

// GTK sends drag-leave before drag-drop too, so a leave counts only when no drop follows it
// within the same round of the loop.
void DragDrop::on_leave(GtkWidget* widget, GdkDragContext*, guint, gpointer data)
{
    auto& self = *static_cast<DragDrop*>(data);
    if (!self.m_inside)
        return;
    g_signal_stop_emission_by_name(widget, "drag-leave");
    if (!self.m_leave_source)
        self.m_leave_source = g_idle_add(on_leave_settled, &self);
}

gboolean DragDrop::on_leave_settled(gpointer data)
{
    auto& self = *static_cast<DragDrop*>(data);
    self.m_leave_source = 0;
    if (self.m_dropping || !self.m_inside)
        return G_SOURCE_REMOVE;
    self.m_inside = false;
    self.m_events.emit(drag_leave_event, nlohmann::json::object());
    return G_SOURCE_REMOVE;
}

gboolean DragDrop::on_drop(GtkWidget* widget, GdkDragContext* context, gint x, gint y, guint time, gpointer data)
{
    auto& self = *static_cast<DragDrop*>(data);
    if (!self.offers_files(context))
        return FALSE;
    self.m_dropping = true;
    self.m_x = x;
    self.m_y = y;
    gtk_drag_get_data(widget, context, gtk_drag_dest_find_target(widget, context, self.m_targets), time);
    return TRUE;
}

void DragDrop::on_data(GtkWidget* widget, GdkDragContext* context, gint, gint, GtkSelectionData* selection, guint,
                       guint time, gpointer data)
{
    auto& self = *static_cast<DragDrop*>(data);
    if (!self.m_dropping)
        return;
    g_signal_stop_emission_by_name(widget, "drag-data-received");
    self.m_dropping = false;
    self.m_inside = false;
    gchar** uris = gtk_selection_data_get_uris(selection);
    auto paths = paths_from_uris(uris);
    g_strfreev(uris);
    gtk_drag_finish(context, !paths.empty(), FALSE, time);
    // Web addresses alone are no files: the drag just ends, so the page keeps its list.
    if (paths.empty())
        self.m_events.emit(drag_leave_event, nlohmann::json::object());
    else
        self.m_events.emit(drag_drop_event, drag_payload(paths, self.m_x, self.m_y));
}

} // namespace velmora::shell
