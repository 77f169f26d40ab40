#pragma once

#include <gtk/gtk.h>

#include <string>
#include <vector>

namespace velmora::shell {

class EventHub;

// Paths of a text/uri-list drop (RFC 2483): local file URIs only, others passed over.
std::vector<std::string> paths_from_uris(const char* const* uris);

// Raises the window's file drag-and-drop events from GTK's drag signals on the web view. Its
// handlers run before WebKit's own and take over only drags that offer files.
class DragDrop {
public:
    DragDrop(GtkWidget* view, EventHub& events);
    ~DragDrop();
    DragDrop(const DragDrop&) = delete;
    DragDrop& operator=(const DragDrop&) = delete;

private:
    bool offers_files(GdkDragContext* context) const;
    static gboolean on_motion(GtkWidget*, GdkDragContext*, gint, gint, guint, gpointer);
    static void on_leave(GtkWidget*, GdkDragContext*, guint, gpointer);
    static gboolean on_drop(GtkWidget*, GdkDragContext*, gint, gint, guint, gpointer);
    static void on_data(GtkWidget*, GdkDragContext*, gint, gint, GtkSelectionData*, guint, guint, gpointer);
    static gboolean on_leave_settled(gpointer);

    GtkWidget* m_view;
    EventHub& m_events;
    GtkTargetList* m_targets;
    bool m_inside = false;
    bool m_dropping = false;
    gint m_x = 0;
    gint m_y = 0;
    guint m_leave_source = 0;
};

} // namespace velmora::shell
