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

struct PendingChooser {
    GObjectPtr<GtkFileChooserNative> chooser;
    Reply reply;
    bool multiple;
};

void on_chooser_response(GtkNativeDialog*, gint response, gpointer data)
{
    std::unique_ptr<PendingChooser> pending(static_cast<PendingChooser*>(data));
    g_signal_handlers_disconnect_by_data(pending->chooser.get(), data);
    if (response != GTK_RESPONSE_ACCEPT) {
        pending->reply.resolve("null");
        return;
    }
    GSList* files = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(pending->chooser.get()));
    nlohmann::json paths = nlohmann::json::array();
    for (GSList* item = files; item; item = item->next)
        paths.push_back(static_cast<const char*>(item->data));
    g_slist_free_full(files, g_free);
    nlohmann::json answer = pending->multiple ? paths : (paths.empty() ? nlohmann::json() : paths.front());
    pending->reply.resolve(answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

bool flag(const nlohmann::json& options, const char* key)
{
    auto found = options.find(key);
    return found != options.end() && found->is_boolean() && found->get<bool>();
}

void open_chooser(CallContext& context, const nlohmann::json& args, Reply reply)
{
    static const nlohmann::json no_options = nlohmann::json::object();
    auto options_member = args.is_object() ? args.find("options") : args.end();
    const auto& options = options_member != args.end() && options_member->is_object() ? *options_member : no_options;
    auto title = optional_string_arg(options, "title", "open");
    auto start = optional_string_arg(options, "defaultPath", "open");
    if (!title || !start) {
        reply.reject(!title ? title.error() : start.error());
        return;
    }
    bool directory = flag(options, "directory");
    bool multiple = flag(options, "multiple");
    auto action = directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN;
    auto chooser = GObjectPtr<GtkFileChooserNative>::adopt(gtk_file_chooser_native_new(
        title->value_or(directory ? "Select Folder" : "Open File").c_str(), context.window(), action, nullptr, nullptr));
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(chooser.get()), TRUE);
    gtk_file_chooser_set_select_multiple(GTK_FILE_CHOOSER(chooser.get()), multiple);
    gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(chooser.get()), start->value_or(g_get_home_dir()).c_str());

    auto* pending = new PendingChooser {chooser, std::move(reply), multiple};
    g_signal_connect(chooser.get(), "response", G_CALLBACK(on_chooser_response), pending);
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(chooser.get()));
}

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
    std::unique_ptr<Reply> reply(static_cast<Reply*>(g_object_steal_data(G_OBJECT(dialog), pending_reply_key)));
    gtk_widget_destroy(GTK_WIDGET(dialog));
    if (reply)
        reply->resolve("null");
}

void show_message(CallContext& context, const nlohmann::json& args, Reply reply)
{
    auto message = string_arg(args, "message", "message");
    auto title = message ? optional_string_arg(args, "title", "message") : Result<std::optional<std::string>> {};
    auto kind = title ? optional_string_arg(args, "kind", "message") : Result<std::optional<std::string>> {};
    auto ok_label = kind ? optional_string_arg(args, "okButtonLabel", "message") : Result<std::optional<std::string>> {};
    if (!message || !title || !kind || !ok_label) {
        reply.reject(!message ? message.error() : !title ? title.error() : !kind ? kind.error() : ok_label.error());
        return;
    }
    GtkWidget* dialog = gtk_message_dialog_new(context.window(), static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                                               message_type(*kind), GTK_BUTTONS_NONE, "%s", message->c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), title->value_or("").c_str());
    gtk_dialog_add_button(GTK_DIALOG(dialog), ok_label->value_or("Ok").c_str(), GTK_RESPONSE_OK);
    // The box owns the call's reply: a box destroyed with its window, without a response, still
    // answers the call (as dropped) and frees it.
    g_object_set_data_full(G_OBJECT(dialog), pending_reply_key, new Reply(std::move(reply)),
                           [](gpointer data) { delete static_cast<Reply*>(data); });
    g_signal_connect(dialog, "response", G_CALLBACK(on_message_response), nullptr);
    gtk_widget_show(dialog);
}

} // namespace

Facility dialog_facility()
{
    Facility facility {.name = "dialog", .start_script = std::string(dialog_script), .commands = {}};
    facility.commands.emplace("open", open_chooser);
    facility.commands.emplace("message", show_message);
    return facility;
}

} // namespace velmora::shell
