#pragma once

#include "platform/shell/reply.hpp"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <string>

typedef struct _GtkWindow GtkWindow;

namespace velmora::shell {

class EventHub;

// What a facility command may use of the running shell.
class CallContext {
public:
    virtual ~CallContext() = default;
    virtual GtkWindow* window() = 0; // the calling page's window, the parent of its dialogs
    virtual EventHub& events() = 0;
};

using CommandHandler = std::function<void(CallContext& context, const nlohmann::json& args, Reply reply)>;

// A named set of commands the page reaches as "plugin:<name>|<command>", with a script run at
// document start in every page of the window.
struct Facility {
    std::string name;
    std::string start_script;
    std::map<std::string, CommandHandler, std::less<>> commands;
};

} // namespace velmora::shell
