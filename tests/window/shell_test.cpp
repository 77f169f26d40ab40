/*
 * Tests the parts of the shell that carry calls between the web page and native code, and the file
 * and environment helpers around them. Messages are built as JSON text and fed to the parser or to
 * a Router, whose checks run in a fixed order: key, size, parse, origin, permission and then the
 * command. The Router fixture's authorizer, hook and facility command record what reached them, so
 * each test can check both the single answer and which stage ran. The transport script is run in a
 * bare JavaScriptCore context, to check on the page side the same size limit and answers the shell
 * gives.
 */
#include "platform/fs.hpp"
#include "platform/shell/ascii_json.hpp"
#include "platform/shell/drag_drop.hpp"
#include "platform/shell/event_hub.hpp"
#include "platform/shell/gobject_ptr.hpp"
#include "platform/shell/page_message.hpp"
#include "platform/shell/reply.hpp"
#include "platform/shell/router.hpp"
#include "platform/shell/schemes.hpp"
#include "platform/shell/transport_script.hpp"
#include "platform/shell/web_process_env.hpp"

#include <gtest/gtest.h>
#include <jsc/jsc.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <optional>
#include <string>
#include <vector>

namespace velmora::shell {

// Equality and printing let gtest compare whole answers and show kind and JSON on failure; they
// sit in the answer's namespace so that gtest finds them by argument-dependent lookup.
bool operator==(const CommandAnswer& a, const CommandAnswer& b) { return a.kind == b.kind && a.json == b.json; }

void PrintTo(const CommandAnswer& answer, std::ostream* out)
{
    *out << (answer.kind == CommandAnswer::Kind::resolve ? "resolve " : "reject ") << answer.json;
}

namespace {

// The run key that the routers in this file expect; message puts it in every call unless a test
// passes another key.
constexpr std::string_view key = "00112233445566778899aabbccddeeff";
constexpr std::string_view page = "velmora://localhost/index.html";

// Key first, then cmd and args, with args spliced in as raw JSON. For example, message("x", "{}")
// gives {"key":"<key>","cmd":"x","args":{}}.
std::string message(std::string_view cmd, std::string_view args, std::string_view with_key = key)
{
    return R"({"key":")" + std::string(with_key) + R"(","cmd":")" + std::string(cmd) + R"(","args":)" + std::string(args) + "}";
}

// Keeps every answer a Reply gives, so a test can count them: each call must get exactly one.
struct Recorder {
    std::vector<CommandAnswer> answers;
    Reply reply()
    {
        return Reply([this](const CommandAnswer& answer) { answers.push_back(answer); });
    }
};

TEST(JsonString, EscapesByRfc8259)
{
    struct Case {
        std::string text;
        std::string json;
    };
    for (const auto& [text, json] : std::vector<Case> {
             {"plain", R"("plain")"},
             {"say \"hi\"", R"("say \"hi\"")"},
             {"C:\\a\\b", R"("C:\\a\\b")"},
             {"line\nnext\ttab", R"("line\nnext\ttab")"},
             {std::string("nul\0x", 5), R"("nul\u0000x")"},
             {"\xE7\x85\xA7", "\"\xE7\x85\xA7\""},
             {"bad \xFF byte", "\"bad \xEF\xBF\xBD byte\""},
         })
        EXPECT_EQ(json_string(text), json) << text;
}

TEST(ReplyTest, AnswersExactlyOnce)
{
    Recorder recorder;
    {
        auto reply = recorder.reply();
        // The first answer wins: the later reject is ignored, and destroying the reply once it has
        // answered adds nothing.
        reply.resolve("[1]");
        reply.reject("late");
        EXPECT_TRUE(reply.answered());
    }
    ASSERT_EQ(recorder.answers.size(), 1u);
    EXPECT_EQ(recorder.answers[0].kind, CommandAnswer::Kind::resolve);
    EXPECT_EQ(recorder.answers[0].json, "[1]");
}

TEST(ReplyTest, DroppedReplyRejects)
{
    Recorder recorder;
    {
        auto reply = recorder.reply();
        auto moved = std::move(reply);
        Reply replaced = recorder.reply();
        // Two answers in all: replaced rejects when another reply is moved over it, and the reply
        // that moved rejects at the end of the scope; the moved-from reply adds none.
        replaced = std::move(moved); // the overwritten reply answers too
    }
    ASSERT_EQ(recorder.answers.size(), 2u);
    for (const auto& answer : recorder.answers) {
        EXPECT_EQ(answer.kind, CommandAnswer::Kind::reject);
        EXPECT_EQ(answer.json, json_string(dropped_call_text));
    }
}

TEST(PageMessageTest, ReadsNameKeyAndArguments)
{
    // The key is the run key, and args stays JSON when the message has it.
    auto parsed = parse_page_message(message("get_files_from_dir", R"({"dirPath":"/p"})"));
    ASSERT_TRUE(parsed) << parsed.error();
    EXPECT_EQ(parsed->request.name, "get_files_from_dir");
    EXPECT_EQ(parsed->key, key);
    EXPECT_EQ(std::get<nlohmann::json>(parsed->request.arguments), nlohmann::json({{"dirPath", "/p"}}));
}

TEST(PageMessageTest, KeepsArgumentsThatAreNotObjects)
{
    auto parsed = parse_page_message(message("rename_files", "[1,2]"));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(std::get<nlohmann::json>(parsed->request.arguments), nlohmann::json::array({1, 2}));
    // Without args the arguments are an empty object; args that are not an object, such as an
    // array, are kept as they are.
    auto without = parse_page_message(R"({"cmd":"x","key":"k"})");
    ASSERT_TRUE(without);
    EXPECT_EQ(std::get<nlohmann::json>(without->request.arguments), nlohmann::json::object());
}

TEST(PageMessageTest, DecodesBytePayloads)
{
    struct Case {
        std::string base64;
        std::vector<std::uint8_t> bytes;
    };
    for (const auto& [base64, bytes] : std::vector<Case> {
             {"", {}}, {"AQ==", {1}}, {"AQI=", {1, 2}}, {"AQID", {1, 2, 3}}, {"/+8A", {0xFF, 0xEF, 0x00}}}) {
        // A bytes field holds base64 and gives decoded bytes in place of JSON arguments; inputs of
        // 0 to 3 decoded bytes cover each amount of padding, and "/+8A" covers the two symbols
        // beyond letters and digits.
        auto parsed = parse_page_message(R"({"cmd":"c","key":"k","bytes":")" + base64 + R"("})");
        ASSERT_TRUE(parsed) << base64;
        EXPECT_EQ(std::get<std::vector<std::uint8_t>>(parsed->request.arguments), bytes) << base64;
    }
}

TEST(PageMessageTest, RefusesMalformedMessages)
{
    // Refused alike: empty or non-JSON text, a JSON value that is no object, a missing or
    // non-string cmd, a missing key, and base64 that is too short, padded in the middle, holds a
    // foreign symbol or is no string.
    for (std::string_view text : {"", "not json", "[]", R"({"key":"k"})", R"({"cmd":1,"key":"k"})", R"({"cmd":"c"})",
                                  R"({"cmd":"c","key":"k","bytes":"AQ="})", R"({"cmd":"c","key":"k","bytes":"A=AA"})",
                                  R"({"cmd":"c","key":"k","bytes":"AQ*="})", R"({"cmd":"c","key":"k","bytes":5})"}) {
        auto parsed = parse_page_message(text);
        ASSERT_FALSE(parsed) << text;
        EXPECT_EQ(parsed.error(), malformed_message_text);
    }
}

TEST(PageMessageTest, WritesTheRejectionReply)
{
    // The rejection goes under error as a JSON value: a string stays a string and an object stays
    // an object.
    EXPECT_EQ(write_rejection_reply("\"no\""), R"({"error":"no"})");
    EXPECT_EQ(write_rejection_reply(R"({"a":[1]})"), R"({"error":{"a":[1]}})");
}

class FakeContext final : public CallContext {
public:
    // The hub's scripts are collected here, so event tests could see what would run on the page.
    FakeContext() : m_events([this](const std::string& script) { scripts.push_back(script); }) {}
    GtkWindow* window() override { return nullptr; }
    EventHub& events() override { return m_events; }
    std::vector<std::string> scripts;

private:
    EventHub m_events;
};

class RouterTest : public ::testing::Test {
protected:
    // app has one command, version, which records its arguments and resolves; window is registered
    // with no commands at all, so a permitted command of window is reported as not implemented.
    RouterTest()
    {
        Facility app {.name = "app", .start_script = {}, .commands = {}};
        app.commands.emplace("version", [this](CallContext&, const nlohmann::json& args, Reply reply) {
            facility_args.push_back(args);
            reply.resolve("\"0.1.0\"");
        });
        facilities.push_back(std::move(app));
        facilities.push_back({.name = "window", .start_script = {}, .commands = {}});
    }

    Router router()
    {
        // Logs command, window and page URL for every check, and permits only app's version and
        // any window command; all else fails with the ACL message.
        auto authorize = [this](std::string_view command, std::string_view window, std::string_view url) -> Result<void> {
            authorized.push_back(std::string(command) + " " + std::string(window) + " " + std::string(url));
            if (command == "plugin:app|version" || command.starts_with("plugin:window|"))
                return {};
            return fail("Command " + std::string(command) + " not allowed by ACL");
        };
        // Plays the application's own commands: it logs each name it is asked about and answers
        // only get_files_from_dir; nullopt leaves the router to report the command as not found.
        auto hook = [this](const CommandRequest& request) -> std::optional<CommandAnswer> {
            hooked.push_back(request.name);
            if (request.name == "get_files_from_dir")
                return CommandAnswer {CommandAnswer::Kind::resolve, "[]"};
            return std::nullopt;
        };
        // A fresh router for each call, with the fixture's key and the page origin and with no
        // size limit given.
        return Router(std::string(key), "velmora://localhost", authorize, hook, facilities);
    }

    // Routes one message as coming from window main and returns its only answer; if none came, the
    // expectation has already failed and an empty answer is returned.
    CommandAnswer route(std::string_view text, std::string_view url = page)
    {
        Recorder recorder;
        router().route(context, "main", url, text, recorder.reply());
        EXPECT_EQ(recorder.answers.size(), 1u) << text;
        return recorder.answers.empty() ? CommandAnswer {} : recorder.answers.front();
    }

    static CommandAnswer rejected(std::string_view text) { return {CommandAnswer::Kind::reject, json_string(text)}; }

    std::vector<Facility> facilities;
    FakeContext context;
    std::vector<std::string> authorized;
    std::vector<std::string> hooked;
    std::vector<nlohmann::json> facility_args;
};

TEST_F(RouterTest, EveryCallGetsOneAnswer)
{
    struct Case {
        std::string message;
        std::string url;
        CommandAnswer answer;
    };
    // One case per stage. Command names are matched case by case; a plugin command needs the
    // authorizer's consent and then a command in its facility; a wrong or unreadable key gives
    // wrong_key_text, while the right key before a cut-off body gives malformed_message_text. A
    // page from another origin is refused even when its host only begins with localhost, and a
    // bytes payload is refused for a facility command that reads JSON.
    const std::vector<Case> cases {
        {message("get_files_from_dir", R"({"dirPath":"/"})"), std::string(page), {CommandAnswer::Kind::resolve, "[]"}},
        {message("get_files_from_DIR", "{}"), std::string(page), rejected("Command get_files_from_DIR not found")},
        {message("plugin:app|version", "{}"), std::string(page), {CommandAnswer::Kind::resolve, "\"0.1.0\""}},
        {message("plugin:dialog|confirm", "{}"), std::string(page), rejected("Command plugin:dialog|confirm not allowed by ACL")},
        {message("plugin:window|title", "{}"), std::string(page), rejected("Command plugin:window|title is not implemented by this shell")},
        {message("plugin:app|version", "{}", "ffffffffffffffffffffffffffffffff"), std::string(page), rejected(wrong_key_text)},
        {"garbage", std::string(page), rejected(wrong_key_text)},
        {R"({"key":")" + std::string(key) + R"(","cmd":)", std::string(page), rejected(malformed_message_text)},
        {message("get_files_from_dir", "{}"), "https://example.com/", rejected("Command get_files_from_dir not allowed from a page outside the application's origin")},
        {message("get_files_from_dir", "{}"), "velmora://localhost.example.com/", rejected("Command get_files_from_dir not allowed from a page outside the application's origin")},
        {R"({"key":")" + std::string(key) + R"(","cmd":"plugin:app|version","bytes":"AQ=="})", std::string(page),
         rejected("command plugin:app|version expected JSON arguments but the IPC call used a bytes payload")},
    };
    for (const auto& [text, url, answer] : cases)
        EXPECT_EQ(route(text, url), answer) << text << " from " << url;
}

// The key is read before anything else: a call from outside the run is refused whatever follows
// it, even a body that would not parse, so its size costs nothing to decode.
TEST_F(RouterTest, ChecksTheKeyBeforeDecoding)
{
    const std::string wrong(32, 'f');
    // One hundred thousand open brackets: a body that never closes, so only a key check made
    // before parsing refuses it as a wrong key.
    const std::string unparsable(100000, '[');
    struct Case {
        std::string message;
        CommandAnswer answer;
    };
    // The first two cases differ only in the key: with the wrong key the body is never parsed,
    // with the right key it is parsed and found malformed. A leading space before the object also
    // counts as a wrong key, so the key must open the message byte for byte.
    const std::vector<Case> cases {
        {R"({"key":")" + wrong + R"(","cmd":"x","args":)" + unparsable, rejected(wrong_key_text)},
        {R"({"key":")" + std::string(key) + R"(","cmd":"x","args":)" + unparsable, rejected(malformed_message_text)},
        // The right key anywhere but first, a longer key that begins with it, or a duplicate.
        {R"({"cmd":"get_files_from_dir","key":")" + std::string(key) + R"(","args":{}})", rejected(wrong_key_text)},
        {R"({"key":")" + std::string(key) + R"(0","cmd":"get_files_from_dir","args":{}})", rejected(wrong_key_text)},
        {R"({"key":")" + std::string(key) + R"(","cmd":"get_files_from_dir","key":")" + wrong + R"(","args":{}})",
         rejected(wrong_key_text)},
        {R"({"key":")" + std::string(key) + R"("})", rejected(malformed_message_text)},
        {R"( {"key":")" + std::string(key) + R"(","cmd":"get_files_from_dir","args":{}})", rejected(wrong_key_text)},
    };
    for (const auto& [text, answer] : cases)
        EXPECT_EQ(route(text), answer) << text.substr(0, 120);
    // No case reaches the hook, not even those whose body would parse.
    EXPECT_TRUE(hooked.empty());
}

TEST_F(RouterTest, RefusesAMessageOverTheSizeLimit)
{
    auto call = message("get_files_from_dir", R"({"dirPath":"/"})");
    // A limit equal to the message's size lets it through; one byte less refuses it with a text
    // naming that limit. The authorizer and hook here let everything through, so size is the only
    // thing tested.
    for (auto [limit, answer] : {std::pair {call.size(), CommandAnswer {CommandAnswer::Kind::resolve, "[]"}},
                                 std::pair {call.size() - 1, rejected(message_too_large_text(call.size() - 1))}}) {
        Recorder recorder;
        Router small(std::string(key), "velmora://localhost", [](auto, auto, auto) -> Result<void> { return {}; },
                     [](const CommandRequest&) -> std::optional<CommandAnswer> { return CommandAnswer {CommandAnswer::Kind::resolve, "[]"}; },
                     facilities, limit);
        small.route(context, "main", page, call, recorder.reply());
        ASSERT_EQ(recorder.answers.size(), 1u);
        EXPECT_EQ(recorder.answers[0], answer) << limit;
    }
    // The standard limit, 268435456 bytes, is 256 × 1024 × 1024.
    EXPECT_EQ(message_too_large_text(message_size_limit),
              "the call's message is larger than the transport's limit of 268435456 bytes");
}

TEST_F(RouterTest, FacilityCommandsAreCheckedWithTheWindowAndPage)
{
    // A facility command is checked under its full name, with the window name and page URL, never
    // reaches the hook, and gets its args unchanged.
    route(message("plugin:app|version", R"({"a":1})"));
    EXPECT_EQ(authorized, std::vector<std::string> {"plugin:app|version main velmora://localhost/index.html"});
    EXPECT_TRUE(hooked.empty());
    ASSERT_EQ(facility_args.size(), 1u);
    EXPECT_EQ(facility_args[0], nlohmann::json({{"a", 1}}));
}

TEST_F(RouterTest, ApplicationCommandsSkipThePermissionCheck)
{
    // A command without the plugin prefix goes to the hook without asking the authorizer.
    route(message("rename_files", "{}"));
    EXPECT_TRUE(authorized.empty());
    EXPECT_EQ(hooked, std::vector<std::string> {"rename_files"});
}

TEST_F(RouterTest, RefusedCallsRunNothing)
{
    // A wrong key, a refused permission and a foreign origin each stop the call before any handler
    // runs.
    route(message("get_files_from_dir", "{}", "wrong"));
    route(message("plugin:dialog|save", "{}"));
    route(message("get_files_from_dir", "{}"), "https://example.com/");
    EXPECT_TRUE(hooked.empty());
    EXPECT_TRUE(facility_args.empty());
}

TEST(EventHubTest, DeliversToListenersOfTheEventUntilRemoved)
{
    std::vector<std::string> scripts;
    EventHub hub([&](const std::string& script) { scripts.push_back(script); });
    hub.listen("velmora://drag-drop", 3);
    hub.listen("velmora://drag-enter", 4);
    hub.emit(drag_drop_event, {{"paths", {"/a \"b\".jpg"}}});
    ASSERT_EQ(scripts.size(), 1u);
    // Each listener gets a call to deliver with its own id, the event name and the payload as
    // JSON, with the quotes in the path escaped.
    EXPECT_EQ(scripts[0], R"(window.__VELMORA_IPC__.deliver(3,{"event":"velmora://drag-drop","id":3,"payload":{"paths":["/a \"b\".jpg"]}});)");

    hub.unlisten("velmora://drag-enter", 3); // another event's id: nothing removed
    hub.unlisten("velmora://drag-drop", 3);
    // Once id 3 is removed, drag-drop has no listener left, so only drag-enter's id 4 gives a
    // script.
    hub.emit(drag_drop_event, nullptr);
    hub.emit(drag_enter_event, nullptr);
    ASSERT_EQ(scripts.size(), 2u);
    EXPECT_TRUE(scripts[1].starts_with("window.__VELMORA_IPC__.deliver(4,")) << scripts[1];

    // clear removes every listener, so no script follows.
    hub.clear();
    hub.emit(drag_enter_event, nullptr);
    EXPECT_EQ(scripts.size(), 2u);
}

// Every character beyond ASCII as its \u escape, so that the page gets a one-byte string; bytes
// that are not UTF-8 become U+FFFD, one for each byte that starts no whole sequence.
TEST(AsciiJsonTest, EscapesEveryCharacterBeyondAscii)
{
    struct Case {
        std::string json;
        std::string ascii;
    };
    for (const auto& [json, ascii] : std::vector<Case> {
             {R"(["a\"b\\c"])", R"(["a\"b\\c"])"},
             {"[\"\xc3\xa9t\xc3\xa9\"]", R"(["\u00e9t\u00e9"])"},                   // two bytes
             {"[\"\xe7\x85\xa7\xe7\x89\x87\"]", R"(["\u7167\u7247"])"},             // three bytes
             {"[\"\xf0\x9f\x9a\x80\"]", R"(["\ud83d\ude80"])"},                      // a surrogate pair
             {"[\"\xef\xbf\xbf\xf4\x8f\xbf\xbf\"]", R"(["\uffff\udbff\udfff"])"}, // the last of each
             {"[\"a\xe2\x80\xae" "b\"]", R"(["a\u202eb"])"}, // "b" would be read as a hex digit
             {"[\"\x80\"]", R"(["\ufffd"])"},                         // a lone continuation byte
             {"[\"\xe7\x85\"]", R"(["\ufffd\ufffd"])"},             // cut short
             {"[\"\xe7\x85", R"(["\ufffd\ufffd)"},                    // cut short at the end
             {"[\"\xc0\xaf\"]", R"(["\ufffd\ufffd"])"},             // overlong
             {"[\"\xed\xa0\x80\"]", R"(["\ufffd\ufffd\ufffd"])"}, // a surrogate's own code
             {"[\"\xf4\x90\x80\x80\"]", R"(["\ufffd\ufffd\ufffd\ufffd"])"}, // beyond U+10FFFF
             {"[\"\xff\"]", R"(["\ufffd"])"},
         }) {
        SCOPED_TRACE(json);
        // holds_non_ascii must be true exactly when escaping changes the text, so all-ASCII JSON
        // comes back unchanged.
        EXPECT_EQ(holds_non_ascii(json), json != ascii);
        EXPECT_EQ(ascii_json(json), ascii);
    }
}

TEST(AsciiJsonTest, KeepsTheValue)
{
    const std::string json = "[{\"pathname\":\"/p/\xe7\x85\xa7 \\\"\xc3\xa9\\\\.jpg\",\"size\":1,"
                             "\"exifData\":{\"Lens\":\"\xf0\x9f\x9a\x80 \xc2\xb5\"}},null]";
    auto escaped = ascii_json(json);
    EXPECT_FALSE(holds_non_ascii(escaped));
    // Parsing the escaped text must give the same value as the original, with escaped quotes and
    // backslashes lying next to multibyte characters.
    EXPECT_EQ(nlohmann::json::parse(escaped), nlohmann::json::parse(json));
}

TEST(TransportScriptTest, CarriesTheKeyAndTheHandlerName)
{
    // The script holds the key as a string constant and posts through the named WebKit message
    // handler.
    auto script = transport_script(key, message_size_limit);
    EXPECT_NE(script.find("const key = \"" + std::string(key) + "\";"), std::string::npos);
    EXPECT_NE(script.find("window.webkit.messageHandlers." + std::string(message_handler_name)), std::string::npos);
}

// The transport script in a bare JavaScript context whose message handler is a native function
// that records every message it receives; the reply it gives is the page's nextReply.
class TransportScriptRun {
public:
    explicit TransportScriptRun(std::size_t limit) : m_context(GObjectPtr<JSCContext>::adopt(jsc_context_new()))
    {
        // The + turns the captureless lambda into a plain function pointer, which JavaScriptCore
        // calls with the posted string and with the address of posted as user data; a null text is
        // stored as empty.
        auto record = +[](char* text, gpointer messages) {
            static_cast<std::vector<std::string>*>(messages)->emplace_back(text ? text : "");
        };
        auto post = GObjectPtr<JSCValue>::adopt(jsc_value_new_function(m_context.get(), "nativePost", G_CALLBACK(record),
                                                                       &posted, nullptr, G_TYPE_NONE, 1, G_TYPE_STRING));
        jsc_context_set_value(m_context.get(), "nativePost", post.get());
        // A bare window whose velmora handler records each text and resolves with nextReply; it is
        // set up before the transport script runs, so the script finds the handler when it is
        // evaluated.
        evaluate("var window = globalThis; window.nextReply = '[]'; window.webkit = { messageHandlers: { velmora: {"
                 " postMessage(text) { nativePost(text); return Promise.resolve(window.nextReply); } } } };");
        evaluate(transport_script(key, limit));
    }

    // Calls get_files_from_dir with args (a script expression); gives how the call settled.
    std::string call(const std::string& args)
    {
        // The two handlers store how the promise ended in settled, and the second evaluation reads
        // it back; it stays 'pending' if the promise had not settled by then.
        evaluate("var settled = 'pending'; window.__VELMORA_IPC__.invoke('get_files_from_dir', " + args +
                 ").then((v) => { settled = 'resolved ' + JSON.stringify(v); },"
                 " (e) => { settled = 'rejected ' + JSON.stringify(e); });");
        return evaluate("settled");
    }

    std::string evaluate(const std::string& script)
    {
        auto result = GObjectPtr<JSCValue>::adopt(jsc_context_evaluate(m_context.get(), script.c_str(), -1));
        // A script exception fails the test, but the result's text is still returned.
        if (auto* error = jsc_context_get_exception(m_context.get()))
            ADD_FAILURE() << jsc_exception_get_message(error);
        // The string from jsc_value_to_string belongs to the caller and is released with g_free.
        std::unique_ptr<char, decltype(&g_free)> text(jsc_value_to_string(result.get()), g_free);
        return text ? text.get() : "";
    }

    std::vector<std::string> posted;

private:
    GObjectPtr<JSCContext> m_context;
};

TEST(TransportScriptTest, TurnsRepliesIntoAnswers)
{
    TransportScriptRun script(message_size_limit);
    script.evaluate(R"(window.nextReply = '[{"filename":"a.jpg"}]')");
    // A reply text is parsed as the resolved value, while a reply object with an error field
    // rejects with that error; the first posted text matches what message builds, key first.
    EXPECT_EQ(script.call("{ dirPath: '/p' }"), R"(resolved [{"filename":"a.jpg"}])");
    script.evaluate(R"(window.nextReply = { error: 'Command x not found' })");
    EXPECT_EQ(script.call("{ dirPath: '/p' }"), R"(rejected "Command x not found")");
    ASSERT_EQ(script.posted.size(), 2u);
    EXPECT_EQ(script.posted[0], message("get_files_from_dir", R"({"dirPath":"/p"})"));
}

// The page counts the UTF-8 the shell would receive and refuses exactly where the shell would,
// before anything is posted.
TEST(TransportScriptTest, RefusesAMessageOverTheLimitBeforePostingIt)
{
    // Twelve bytes of path: the limit is that message's size.
    const std::size_t limit = message("get_files_from_dir", R"({"dirPath":"aaaaaaaaaaaa"})").size();
    const auto refused = "rejected " + json_string(message_too_large_text(limit));
    struct Case {
        std::string path; // a script string literal
        bool crosses;
    };
    // crosses true expects the call to go through at exactly the limit. Each of these is 12 bytes
    // of path: 12 letters, 6 two-byte characters, 4 three-byte ones, 3 surrogate pairs of 4 bytes,
    // 6 backslashes escaped to 2 bytes each, and 2 lone surrogates escaped to 6 bytes each. Seven
    // newlines, escaped to 2 bytes each, make 14 and are refused.
    for (const auto& [path, crosses] : std::vector<Case> {
             {"'a'.repeat(12)", true},
             {"'a'.repeat(13)", false},                      // longer than the limit in UTF-16 units too
             {"'\\u00e9'.repeat(6)", true},                   // two bytes each
             {"'\\u00e9'.repeat(6) + 'a'", false},
             {"'\\u7167'.repeat(4)", true},                   // three bytes each
             {"'\\u7167'.repeat(3) + 'aaaa'", false},
             {"'\\ud83d\\ude80'.repeat(3)", true},           // a surrogate pair is four bytes, not six
             {"'\\ud83d\\ude80'.repeat(3) + 'a'", false},
             {"'\\\\'.repeat(6)", true},                     // escaped by JSON.stringify: two bytes each
             {"'\\\\'.repeat(6) + 'a'", false},
             {"'\\n'.repeat(7)", false},
             {"'\\ud800'.repeat(2)", true}, // a lone surrogate is escaped: six bytes
         }) {
        TransportScriptRun script(limit);
        auto settled = script.call("{ dirPath: " + path + " }");
        SCOPED_TRACE(path);
        if (crosses) {
            EXPECT_EQ(settled, "resolved []");
            ASSERT_EQ(script.posted.size(), 1u);
            // A call that goes through posts exactly limit bytes, so the page counts as the shell
            // counts.
            EXPECT_EQ(script.posted[0].size(), limit);
        } else {
            EXPECT_EQ(settled, refused);
            EXPECT_TRUE(script.posted.empty());
        }
    }
}

TEST(AssetRequestTest, DecodesTheWholePath)
{
    struct Case {
        std::string request;
        std::string file;
    };
    // Everything after the first slash is percent-decoded as a whole, so encoded slashes, spaces,
    // percent, hash and question marks come back as characters; a second, plain slash is kept.
    for (const auto& [request, file] : std::vector<Case> {
             {"/%2Fhome%2Fann%2FIMG%201.jpg", "/home/ann/IMG 1.jpg"},
             {"/%2Ftmp%2F100%25%23%3F.png", "/tmp/100%#?.png"},
             {"/%2F%E7%85%A7%E7%89%87%2Fa.jpg", "/\xE7\x85\xA7\xE7\x89\x87/a.jpg"},
             {"//already/plain.jpg", "/already/plain.jpg"},
         }) {
        auto decoded = asset_request_file(request);
        ASSERT_TRUE(decoded) << request;
        EXPECT_EQ(*decoded, file);
    }
}

TEST(AssetRequestTest, RefusesMalformedPaths)
{
    struct Case {
        std::string request;
        std::string error;
    };
    // Each refusal quotes the text after the first slash: empty, a cut-off escape, an encoded NUL,
    // and an escape without hex digits.
    for (const auto& [request, error] : std::vector<Case> {
             {"/", asset_refused_text("")},
             {"/%2Fa%2", asset_refused_text("%2Fa%2")},
             {"/%2Fa%00b", asset_refused_text("%2Fa%00b")},
             {"/%zz", asset_refused_text("%zz")},
         }) {
        auto decoded = asset_request_file(request);
        ASSERT_FALSE(decoded) << request;
        EXPECT_EQ(decoded.error(), error);
    }
}

// The preview's open: a link anywhere on the way is refused, by the kernel and by the walk alike.
TEST(OpenNoLinksTest, RefusesALinkInAnyComponent)
{
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "velmora-open-XXXXXX").string();
    // mkdtemp replaces the X's to create a new, empty folder for this run.
    const fs::path root = mkdtemp(pattern.data());
    fs::create_directories(root / "shown");
    fs::create_directories(root / "hidden");
    std::ofstream(root / "shown/p.png") << "shown";
    std::ofstream(root / "hidden/p.png") << "hidden";
    // swapped is a link to a folder and link.png a link to a file, both pointing into hidden,
    // whose file must never be read through them.
    fs::create_directory_symlink(root / "hidden", root / "swapped");
    fs::create_symlink(root / "hidden/p.png", root / "shown/link.png");

    struct Case {
        std::string path;
        std::string content; // empty: refused
    };
    // Doubled slashes and dot components are accepted; a link in any component, a missing file or
    // a relative path is refused.
    const std::vector<Case> cases {
        {(root / "shown/p.png").string(), "shown"},
        {(root / "shown//./p.png").string(), "shown"},
        {(root / "swapped/p.png").string(), ""},
        {(root / "shown/link.png").string(), ""},
        {(root / "shown/missing.png").string(), ""},
        {"shown/p.png", ""},
    };
    // Both modes must give the same result for every case.
    for (auto how : {platform::LinkFreeOpen::kernel_or_walk, platform::LinkFreeOpen::walk}) {
        for (const auto& [path, content] : cases) {
            auto opened = platform::open_no_links(path, O_RDONLY, how);
            SCOPED_TRACE(path + (how == platform::LinkFreeOpen::walk ? " walked" : ""));
            if (content.empty()) {
                EXPECT_FALSE(opened);
                if (opened)
                    close(*opened);
                continue;
            }
            ASSERT_TRUE(opened) << opened.error();
            char buffer[16] {};
            auto got = read(*opened, buffer, sizeof buffer);
            // Each descriptor that is opened must carry close-on-exec.
            EXPECT_GE(fcntl(*opened, F_GETFD) & FD_CLOEXEC, 1);
            close(*opened);
            EXPECT_EQ(std::string(buffer, got > 0 ? static_cast<std::size_t>(got) : 0), content);
        }
    }
    fs::remove_all(root);
}

TEST(DropPathsTest, KeepsLocalFilesOnly)
{
    const char* uris[] = {"file:///home/ann/a%20b.jpg", "https://example.com/x.jpg", "file:///tmp/%E7%85%A7.png", nullptr};
    // Only file URIs become paths, percent-decoded; other schemes are dropped, and a null list
    // gives an empty one.
    EXPECT_EQ(paths_from_uris(uris), (std::vector<std::string> {"/home/ann/a b.jpg", "/tmp/\xE7\x85\xA7.png"}));
    EXPECT_TRUE(paths_from_uris(nullptr).empty());
}

TEST(WebProcessEnvironmentTest, FindsARenderNodeOnly)
{
    namespace fs = std::filesystem;
    // A folder named with the process id holds empty files named like device nodes; a renderD
    // entry makes has_render_node true, and card0 alone does not.
    auto root = fs::temp_directory_path() / ("velmora-dri-" + std::to_string(getpid()));
    struct Case {
        std::vector<std::string> devices;
        bool gpu;
    };
    const Case cases[] = {
        {{"card0", "renderD128"}, true},
        {{"renderD129"}, true},
        {{"card0"}, false}, // a display controller without a render node draws nothing
        {{}, false},
    };
    for (const auto& c : cases) {
        fs::remove_all(root);
        fs::create_directories(root);
        for (const auto& device : c.devices)
            std::ofstream(root / device).put('\0');
        EXPECT_EQ(has_render_node(root), c.gpu) << ::testing::PrintToString(c.devices);
    }
    fs::remove_all(root);
    // A missing folder gives false.
    EXPECT_FALSE(has_render_node(root)); // no such folder
}

TEST(WebProcessEnvironmentTest, PaintsOnTheCpuWithoutAGpuUnlessTheUserChose)
{
    constexpr const char* name = "WEBKIT_SKIA_ENABLE_CPU_RENDERING";
    struct Case {
        const char* before; // nullptr: not set
        bool gpu;
        const char* after;
    };
    // Without a GPU and with the variable unset, it is set to 1; with a GPU nothing is set; a
    // value the user set is left as it was either way.
    const Case cases[] = {
        {nullptr, false, "1"},
        {nullptr, true, nullptr},
        {"0", false, "0"},
        {"1", true, "1"},
    };
    for (const auto& c : cases) {
        if (c.before)
            setenv(name, c.before, 1);
        else
            unsetenv(name);
        set_web_process_environment(c.gpu);
        const char* now = getenv(name);
        EXPECT_EQ(now ? std::optional<std::string>(now) : std::nullopt,
                  c.after ? std::optional<std::string>(c.after) : std::nullopt)
            << "before " << (c.before ? c.before : "unset") << ", gpu " << c.gpu;
    }
    // Unset at the end, so the variable does not reach later tests in this process.
    unsetenv(name);
}

} // namespace
} // namespace velmora::shell
