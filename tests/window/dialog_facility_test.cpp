// The dialog facility's reading of its commands' arguments: each field is checked in turn and the
// first fault is the answer; a well-formed call reaches the chooser or the box with every field.
#include "platform/shell/program_facilities.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace velmora::shell {
namespace {

// A call context for commands that need no window or events: window() gives null, and events()
// aborts the process, so a dialog command that reached for the event hub would stop the test at
// once.
struct NoContext final : CallContext {
    GtkWindow* window() override { return nullptr; }
    EventHub& events() override { std::abort(); }
};

// Runs one command of a facility whose chooser and box record what reached them.
struct Dialogs {
    std::vector<ChooserRequest> chosen;
    std::vector<MessageRequest> shown;
    // Both handlers record the request and resolve at once with JSON null, so an answer of resolve
    // means that the request got through to a handler.
    Facility facility = dialog_facility(
        [this](CallContext&, const ChooserRequest& request, Reply reply) {
            chosen.push_back(request);
            reply.resolve("null");
        },
        [this](CallContext&, const MessageRequest& request, Reply reply) {
            shown.push_back(request);
            reply.resolve("null");
        });

    CommandAnswer call(const std::string& command, const std::string& args)
    {
        std::optional<CommandAnswer> answer;
        NoContext context;
        // The reply's callback stores the answer. answer.value() throws std::bad_optional_access
        // when no answer came before the command returned, and that fails the test.
        facility.commands.at(command)(context, nlohmann::json::parse(args), Reply([&](const CommandAnswer& a) { answer = a; }));
        return answer.value();
    }
};

// The rejection text as a JSON string. For example, key title and command message give invalid
// args `title` for command `message`: expected a string.
std::string rejection(std::string_view key, std::string_view command, std::string_view reason)
{
    return json_string("invalid args `" + std::string(key) + "` for command `" + std::string(command) + "`: " + std::string(reason));
}

TEST(DialogFacilityTest, RefusesTheFirstFaultyArgument)
{
    struct Case {
        const char* command;
        const char* args;
        std::string error;
    };
    // The cases fix the order of the checks: for message it is message, then title, kind and
    // okButtonLabel, so with message and title both wrong only message is named; for open it is
    // title, then defaultPath inside options.
    for (const auto& [command, args, error] : std::vector<Case> {
             {"message", R"({})", rejection("message", "message", "missing required key message")},
             {"message", R"({"message":1,"title":2})", rejection("message", "message", "expected a string")},
             {"message", R"({"message":"m","title":2,"kind":3})", rejection("title", "message", "expected a string")},
             {"message", R"({"message":"m","kind":3,"okButtonLabel":4})", rejection("kind", "message", "expected a string")},
             {"message", R"({"message":"m","okButtonLabel":4})", rejection("okButtonLabel", "message", "expected a string")},
             {"open", R"({"options":{"title":1,"defaultPath":2}})", rejection("title", "open", "expected a string")},
             {"open", R"({"options":{"defaultPath":2}})", rejection("defaultPath", "open", "expected a string")},
         }) {
        Dialogs dialogs;
        auto answer = dialogs.call(command, args);
        EXPECT_EQ(answer.kind, CommandAnswer::Kind::reject) << args;
        EXPECT_EQ(answer.json, error) << args;
        // A rejected call must reach neither handler.
        EXPECT_TRUE(dialogs.chosen.empty() && dialogs.shown.empty()) << args;
    }
}

TEST(DialogFacilityTest, HandsEveryFieldOfAWellFormedCallOn)
{
    Dialogs dialogs;
    EXPECT_EQ(dialogs.call("message", R"({"message":"Disk full","title":"Rename Files Error","kind":"error","okButtonLabel":"Ok"})").kind,
              CommandAnswer::Kind::resolve);
    // An empty message is accepted, and a null title counts as absent, so the request holds
    // nullopt for it.
    EXPECT_EQ(dialogs.call("message", R"({"message":"","title":null})").kind, CommandAnswer::Kind::resolve);
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].message, "Disk full");
    EXPECT_EQ(dialogs.shown[0].title, "Rename Files Error");
    EXPECT_EQ(dialogs.shown[0].kind, "error");
    EXPECT_EQ(dialogs.shown[0].ok_label, "Ok");
    EXPECT_EQ(dialogs.shown[1].title, std::nullopt);
    EXPECT_EQ(dialogs.shown[1].kind, std::nullopt);

    EXPECT_EQ(dialogs.call("open", R"({"options":{"title":"Pick","defaultPath":"/photos","directory":true}})").kind,
              CommandAnswer::Kind::resolve);
    // Options that are not an object count as none.
    EXPECT_EQ(dialogs.call("open", R"({"options":[1]})").kind, CommandAnswer::Kind::resolve);
    ASSERT_EQ(dialogs.chosen.size(), 2u);
    EXPECT_EQ(dialogs.chosen[0].title, "Pick");
    EXPECT_EQ(dialogs.chosen[0].start_folder, "/photos");
    EXPECT_TRUE(dialogs.chosen[0].directory);
    // multiple was not given and comes out false.
    EXPECT_FALSE(dialogs.chosen[0].multiple);
    EXPECT_EQ(dialogs.chosen[1].title, std::nullopt);
    EXPECT_FALSE(dialogs.chosen[1].directory);
}

} // namespace
} // namespace velmora::shell
