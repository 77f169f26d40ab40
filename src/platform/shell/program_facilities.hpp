#pragma once

#include "common/try.hpp"
#include "platform/shell/facility.hpp"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::shell {

// Checks an address before it is opened: nothing, or the refusal text.
using AddressValidator = std::function<Result<void>(std::string_view address)>;
// Opens an address; answers the reply when done.
using AddressOpener = std::function<void(const std::string& address, Reply reply)>;

// Opens through the desktop's default handler for the address's scheme.
void open_with_default_handler(const std::string& address, Reply reply);

// "open" of checked addresses; its start-up script hands clicks on links that open in a new
// window to it.
Facility shell_facility(AddressValidator validate, AddressOpener open);

// What the page asked of a file or folder chooser.
struct ChooserRequest {
    std::optional<std::string> title;
    std::optional<std::string> start_folder;
    bool directory = false;
    bool multiple = false;
};
// Answers the chosen path (a list of paths when multiple), or null when the user cancels.
using Chooser = std::function<void(CallContext& context, const ChooserRequest& request, Reply reply)>;

// What the page asked of a message box.
struct MessageRequest {
    std::string message;
    std::optional<std::string> title;
    std::optional<std::string> kind;
    std::optional<std::string> ok_label;
};
// Answers null once the box is closed.
using MessageBox = std::function<void(CallContext& context, const MessageRequest& request, Reply reply)>;

// The chooser's answer for the chosen paths: a list when multiple, else the first path or null.
std::string chooser_answer(const std::vector<std::string>& paths, bool multiple);

// GTK's native chooser and a modal message box over the calling window.
void show_native_chooser(CallContext& context, const ChooserRequest& request, Reply reply);
void show_message_box(CallContext& context, const MessageRequest& request, Reply reply);

// "open" (a file or folder chooser) and "message" (a message box); its start-up script routes
// the page's alert and confirm to them.
Facility dialog_facility(Chooser choose = show_native_chooser, MessageBox show = show_message_box);

} // namespace velmora::shell
