// A drag source for the window tests. It shows a small window in the bottom right corner of the
// screen that offers the files named on its command line as a text/uri-list drag, and moves the
// pointer through the X test extension, so a drag reaches the program by the same XDND and GTK
// path as a drag from a file manager. It prints "ready" once its window is on the screen, then
// takes one command a line on standard input and prints "ok" when the command is done:
//   over X Y   starts the drag here unless one is under way, then moves the pointer to X,Y
//   drop       releases the button where the pointer is; done when the drag has ended
//   away       moves the pointer back here and releases it: the drag ends without a drop
#include <X11/extensions/XTest.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int window_size = 80;
constexpr int corner_gap = 20;
constexpr guint step_ms = 15;
constexpr int path_steps = 12;
// The drag starts once the pointer has moved past GTK's threshold (8 px by default).
constexpr int start_steps = 4;
constexpr int start_step_px = 5;
// No end of the drag in this time: the program never asked for the data or never finished.
constexpr guint end_timeout_ms = 5000;

struct Source {
    GtkWidget* window = nullptr;
    Display* display = nullptr;
    std::vector<std::string> uris;
    std::deque<std::function<void()>> steps;
    guint step_source = 0;
    guint end_source = 0;
    bool dragging = false;
    bool awaiting_end = false;
    int x = 0;
    int y = 0;
    int home_x = 0;
    int home_y = 0;
};

void answer(const char* text)
{
    std::printf("%s\n", text);
    std::fflush(stdout);
}

void move_pointer(Source& source, int x, int y)
{
    source.x = x;
    source.y = y;
    XTestFakeMotionEvent(source.display, -1, x, y, CurrentTime);
    XFlush(source.display);
}

void press_button(Source& source, bool down)
{
    XTestFakeButtonEvent(source.display, 1, down ? True : False, CurrentTime);
    XFlush(source.display);
}

gboolean run_step(gpointer data)
{
    auto& source = *static_cast<Source*>(data);
    if (source.steps.empty()) {
        source.step_source = 0;
        return G_SOURCE_REMOVE;
    }
    auto step = std::move(source.steps.front());
    source.steps.pop_front();
    step();
    return G_SOURCE_CONTINUE;
}

void schedule(Source& source, std::function<void()> step)
{
    source.steps.push_back(std::move(step));
    if (!source.step_source)
        source.step_source = g_timeout_add(step_ms, run_step, &source);
}

// Glides from wherever the pointer will be when the glide starts, one step per tick.
void glide(Source& source, int to_x, int to_y)
{
    auto from = std::make_shared<std::pair<int, int>>();
    schedule(source, [&source, from] { *from = {source.x, source.y}; });
    for (int i = 1; i <= path_steps; ++i)
        schedule(source, [&source, from, to_x, to_y, i] {
            move_pointer(source, from->first + (to_x - from->first) * i / path_steps,
                         from->second + (to_y - from->second) * i / path_steps);
        });
}

gboolean on_end_timeout(gpointer data)
{
    auto& source = *static_cast<Source*>(data);
    source.end_source = 0;
    source.awaiting_end = false;
    answer("error: the drag did not end");
    return G_SOURCE_REMOVE;
}

void await_end(Source& source)
{
    schedule(source, [&source] {
        if (!source.dragging) {
            answer("ok");
            return;
        }
        source.awaiting_end = true;
        source.end_source = g_timeout_add(end_timeout_ms, on_end_timeout, &source);
    });
}

void over(Source& source, int x, int y)
{
    if (!source.dragging) {
        schedule(source, [&source] { move_pointer(source, source.home_x, source.home_y); });
        schedule(source, [&source] { press_button(source, true); });
        for (int i = 1; i <= start_steps; ++i)
            schedule(source, [&source, i] { move_pointer(source, source.home_x - i * start_step_px, source.home_y); });
    }
    glide(source, x, y);
    // A last move once the target has answered the first position, so it sees where the pointer
    // rests whatever it made of the moves before.
    schedule(source, [&source, x, y] { move_pointer(source, x + 1, y); });
    schedule(source, [&source, x, y] { move_pointer(source, x, y); });
    schedule(source, [] { answer("ok"); });
}

void run_command(Source& source, const std::string& line)
{
    std::istringstream words(line);
    std::string command;
    words >> command;
    if (command == "over") {
        int x = 0;
        int y = 0;
        if (words >> x >> y) {
            over(source, x, y);
            return;
        }
    } else if (command == "drop") {
        schedule(source, [&source] { press_button(source, false); });
        await_end(source);
        return;
    } else if (command == "away") {
        glide(source, source.home_x, source.home_y);
        schedule(source, [&source] { press_button(source, false); });
        await_end(source);
        return;
    }
    answer(("error: unknown command: " + line).c_str());
}

gboolean on_input(GIOChannel* channel, GIOCondition condition, gpointer data)
{
    auto& source = *static_cast<Source*>(data);
    gchar* line = nullptr;
    gsize length = 0;
    GIOStatus status = G_IO_STATUS_NORMAL;
    if (condition & G_IO_IN)
        status = g_io_channel_read_line(channel, &line, &length, nullptr, nullptr);
    if (line) {
        std::string text(line, length);
        g_free(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        if (!text.empty())
            run_command(source, text);
        return G_SOURCE_CONTINUE;
    }
    if (status == G_IO_STATUS_EOF || (condition & (G_IO_HUP | G_IO_ERR))) {
        gtk_main_quit();
        return G_SOURCE_REMOVE;
    }
    return G_SOURCE_CONTINUE;
}

void on_drag_begin(GtkWidget*, GdkDragContext*, gpointer data) { static_cast<Source*>(data)->dragging = true; }

void on_drag_end(GtkWidget*, GdkDragContext*, gpointer data)
{
    auto& source = *static_cast<Source*>(data);
    source.dragging = false;
    if (!source.awaiting_end)
        return;
    source.awaiting_end = false;
    if (source.end_source) {
        g_source_remove(source.end_source);
        source.end_source = 0;
    }
    answer("ok");
}

// A drag dropped nowhere ends at once, without the animation back to its start.
gboolean on_drag_failed(GtkWidget*, GdkDragContext*, GtkDragResult, gpointer) { return TRUE; }

void on_data_get(GtkWidget*, GdkDragContext*, GtkSelectionData* selection, guint, guint, gpointer data)
{
    auto& source = *static_cast<Source*>(data);
    std::vector<gchar*> uris;
    for (auto& uri : source.uris)
        uris.push_back(uri.data());
    uris.push_back(nullptr);
    gtk_selection_data_set_uris(selection, uris.data());
}

gboolean on_mapped(GtkWidget* widget, GdkEvent*, gpointer data)
{
    auto& source = *static_cast<Source*>(data);
    int x = 0;
    int y = 0;
    gdk_window_get_origin(gtk_widget_get_window(widget), &x, &y);
    source.home_x = x + window_size / 2;
    source.home_y = y + window_size / 2;
    source.x = source.home_x;
    source.y = source.home_y;
    answer("ready");
    return FALSE;
}

} // namespace

int main(int argc, char** argv)
{
    gdk_set_allowed_backends("x11");
    gtk_init(&argc, &argv);
    Source source;
    source.display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
    int event_base = 0;
    int error_base = 0;
    int major = 0;
    int minor = 0;
    if (!XTestQueryExtension(source.display, &event_base, &error_base, &major, &minor)) {
        std::fprintf(stderr, "drag source: the X server has no XTEST extension\n");
        return 1;
    }
    for (int i = 1; i < argc; ++i) {
        gchar* uri = g_filename_to_uri(argv[i], nullptr, nullptr);
        if (!uri) {
            std::fprintf(stderr, "drag source: not an absolute path: %s\n", argv[i]);
            return 1;
        }
        source.uris.emplace_back(uri);
        g_free(uri);
    }

    source.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(source.window), "drag source");
    gtk_window_set_default_size(GTK_WINDOW(source.window), window_size, window_size);
    gtk_window_set_resizable(GTK_WINDOW(source.window), FALSE);
    Display* display = source.display;
    int screen = DefaultScreen(display);
    gtk_window_move(GTK_WINDOW(source.window), DisplayWidth(display, screen) - window_size - corner_gap,
                    DisplayHeight(display, screen) - window_size - corner_gap);
    GtkWidget* box = gtk_event_box_new();
    gtk_container_add(GTK_CONTAINER(box), gtk_label_new("files"));
    gtk_container_add(GTK_CONTAINER(source.window), box);
    gtk_drag_source_set(box, GDK_BUTTON1_MASK, nullptr, 0, GDK_ACTION_COPY);
    gtk_drag_source_add_uri_targets(box);
    g_signal_connect(box, "drag-begin", G_CALLBACK(on_drag_begin), &source);
    g_signal_connect(box, "drag-end", G_CALLBACK(on_drag_end), &source);
    g_signal_connect(box, "drag-failed", G_CALLBACK(on_drag_failed), &source);
    g_signal_connect(box, "drag-data-get", G_CALLBACK(on_data_get), &source);
    g_signal_connect(source.window, "map-event", G_CALLBACK(on_mapped), &source);
    g_signal_connect(source.window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);

    GIOChannel* input = g_io_channel_unix_new(0);
    g_io_add_watch(input, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR), on_input, &source);
    gtk_widget_show_all(source.window);
    gtk_main();
    g_io_channel_unref(input);
    return 0;
}
