/*
 * Builds the "dialog" facility: a start-up script that routes the page's alert to its "message"
 * command, plus the "open" and "message" commands themselves. Each command checks its JSON
 * arguments into a ChooserRequest or MessageRequest and hands it, with the call's Reply, to a
 * replaceable Chooser or MessageBox function. The GTK versions show a modal dialog and return at
 * once. The Reply then moves into heap state tied to the dialog and is answered later from the
 * dialog's "response" signal.
 */
#include "platform/shell/program_facilities.hpp"

#include "platform/shell/facility_args.hpp"
#include "platform/shell/gobject_ptr.hpp"

#include <gtk/gtk.h>

#include <memory>

namespace velmora::shell {

namespace {

// alert answers at once while the box stays open; confirm becomes a promise of the command.
constexpr std::string_view dialog_script = R"js((function () {
  "use strict";
  // As in a browser, a call without an argument shows an empty text.
  var text = function (args) { return args.length ? String(args[0]) : ""; };
  window.alert = function () {
    window.__VELMORA_IPC__.invoke("plugin:dialog|message", { message: text(arguments) }).catch(function () {});
  };
  window.confirm = function () {
    return window.__VELMORA_IPC__.invoke("plugin:dialog|confirm", { message: text(arguments) });
  };
})();
)js";

// Heap state of one open chooser, owned by its "response" handler. Its reference to the chooser
// keeps the dialog alive after show_native_chooser's local pointer goes out of scope.
struct PendingChooser {
    GObjectPtr<GtkFileChooserNative> chooser;
    Reply reply;
    bool multiple;
};

void on_chooser_response(GtkNativeDialog*, gint response, gpointer data)
{
    // Takes back ownership of the PendingChooser allocated in show_native_chooser, so it is freed
    // on every path out of this handler.
    std::unique_ptr<PendingChooser> pending(static_cast<PendingChooser*>(data));
    // Disconnected first, so that a further response signal cannot reach the PendingChooser being
    // freed here.
    g_signal_handlers_disconnect_by_data(pending->chooser.get(), data);
    if (response != GTK_RESPONSE_ACCEPT) {
        pending->reply.resolve("null");
        return;
    }
    GSList* files = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(pending->chooser.get()));
    std::vector<std::string> paths;
    for (GSList* item = files; item; item = item->next)
        paths.emplace_back(static_cast<const char*>(item->data));
    g_slist_free_full(files, g_free);
    pending->reply.resolve(chooser_answer(paths, pending->multiple));
}

// Only a JSON true counts: a missing key, the string "true" or the number 1 all give false.
bool flag(const nlohmann::json& options, const char* key)
{
    auto found = options.find(key);
    return found != options.end() && found->is_boolean() && found->get<bool>();
}

Result<ChooserRequest> chooser_request(const nlohmann::json& args)
{
    static const nlohmann::json no_options = nlohmann::json::object();
    auto options_member = args.is_object() ? args.find("options") : args.end();
    // Args that are not an object, or an "options" that is missing or not an object, fall back to
    // an empty object, so every field takes its default.
    const auto& options = options_member != args.end() && options_member->is_object() ? *options_member : no_options;
    auto title = TRY(optional_string_arg(options, "title", "open"));
    auto start = TRY(optional_string_arg(options, "defaultPath", "open"));
    return ChooserRequest {
        .title = std::move(title), .start_folder = std::move(start), .directory = flag(options, "directory"), .multiple = flag(options, "multiple")};
}

void open_chooser(const Chooser& choose, CallContext& context, const nlohmann::json& args, Reply reply)
{
    auto request = chooser_request(args);
    if (!request) {
        reply.reject(request.error());
        return;
    }
    choose(context, *request, std::move(reply));
}

// An absent kind compares unequal to both strings, so it gives an information box, as does any
// unknown kind.
GtkMessageType message_type(const std::optional<std::string>& kind)
{
    if (kind == "error")
        return GTK_MESSAGE_ERROR;
    if (kind == "warning")
        return GTK_MESSAGE_WARNING;
    return GTK_MESSAGE_INFO;
}

constexpr const char* pending_reply_key = "velmora-reply";

void on_message_response(GtkDialog* dialog, gint, gpointer)
{
    // Stealing the reply removes it from the dialog without running its destroy notifier, so the
    // destroy below does not free it and it resolves once.
    std::unique_ptr<Reply> reply(static_cast<Reply*>(g_object_steal_data(G_OBJECT(dialog), pending_reply_key)));
    gtk_widget_destroy(GTK_WIDGET(dialog));
    if (reply)
        reply->resolve("null");
}

Result<MessageRequest> message_request(const nlohmann::json& args)
{
    auto message = TRY(string_arg(args, "message", "message"));
    auto title = TRY(optional_string_arg(args, "title", "message"));
    auto kind = TRY(optional_string_arg(args, "kind", "message"));
    auto ok_label = TRY(optional_string_arg(args, "okButtonLabel", "message"));
    return MessageRequest {.message = std::move(message), .title = std::move(title), .kind = std::move(kind), .ok_label = std::move(ok_label)};
}

void message(const MessageBox& show, CallContext& context, const nlohmann::json& args, Reply reply)
{
    auto request = message_request(args);
    if (!request) {
        reply.reject(request.error());
        return;
    }
    show(context, *request, std::move(reply));
}

} // namespace

std::string chooser_answer(const std::vector<std::string>& paths, bool multiple)
{
    // For example, paths {"/a","/b"} give ["/a","/b"] when multiple, and "/a" otherwise; no paths
    // give null, or [] when multiple.
    nlohmann::json answer = multiple ? nlohmann::json(paths) : (paths.empty() ? nlohmann::json() : nlohmann::json(paths.front()));
    // File names need not be UTF-8, so invalid bytes are replaced rather than made to throw.
    return answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void show_native_chooser(CallContext& context, const ChooserRequest& request, Reply reply)
{
    auto action = request.directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN;
    auto chooser = GObjectPtr<GtkFileChooserNative>::adopt(gtk_file_chooser_native_new(
        request.title.value_or(request.directory ? "Select Folder" : "Open File").c_str(), context.window(), action, nullptr,
        nullptr));
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(chooser.get()), TRUE);
    gtk_file_chooser_set_select_multiple(GTK_FILE_CHOOSER(chooser.get()), request.multiple);
    // With no defaultPath the chooser starts in the user's home folder.
    gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(chooser.get()), request.start_folder.value_or(g_get_home_dir()).c_str());

    // Freed in on_chooser_response; until then it holds both the Reply and a second reference to
    // the chooser.
    auto* pending = new PendingChooser {chooser, std::move(reply), request.multiple};
    g_signal_connect(chooser.get(), "response", G_CALLBACK(on_chooser_response), pending);
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(chooser.get()));
}

void show_message_box(CallContext& context, const MessageRequest& request, Reply reply)
{
    GtkWidget* dialog = gtk_message_dialog_new(context.window(), static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                                               message_type(request.kind), GTK_BUTTONS_NONE, "%s", request.message.c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), request.title.value_or("").c_str());
    gtk_dialog_add_button(GTK_DIALOG(dialog), request.ok_label.value_or("Ok").c_str(), GTK_RESPONSE_OK);
    // The box owns the call's reply: a box destroyed with its window, without a response, still
    // answers the call (as dropped) and frees it.
    g_object_set_data_full(G_OBJECT(dialog), pending_reply_key, new Reply(std::move(reply)),
                           [](gpointer data) { delete static_cast<Reply*>(data); });
    g_signal_connect(dialog, "response", G_CALLBACK(on_message_response), nullptr);
    gtk_widget_show(dialog);
}

Facility dialog_facility(Chooser choose, MessageBox show)
{
    Facility facility {.name = "dialog", .start_script = std::string(dialog_script), .commands = {}};
    // The page reaches these as "plugin:dialog|open" and "plugin:dialog|message"; each lambda owns
    // its moved-in function.
    facility.commands.emplace("open", [choose = std::move(choose)](CallContext& context, const nlohmann::json& args, Reply reply) {
        open_chooser(choose, context, args, std::move(reply));
    });
    facility.commands.emplace("message", [show = std::move(show)](CallContext& context, const nlohmann::json& args, Reply reply) {
        message(show, context, args, std::move(reply));
    });
    return facility;
}

} // namespace velmora::shell
