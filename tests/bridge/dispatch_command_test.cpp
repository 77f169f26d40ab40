/*
 * Tests dispatch_command on its three file commands: get_files_from_dir, get_files_from_paths and
 * rename_files. A handled call yields a CommandAnswer that resolves or rejects with JSON text, and
 * an unknown name yields no answer at all. The cases fix the exact wording of argument errors,
 * refuse byte payloads, and compare successful answers with the files_api output. They also check
 * that only listed files are admitted to the AssetScope. ScratchDir supplies real files for the
 * listing and renaming cases.
 */
#include "config/asset_scope.hpp"
#include "files_api/file_data.hpp"
#include "files_api/list_files.hpp"
#include "main/dispatch_command.hpp"
#include "scratch_dir.hpp"

#include <gtest/gtest.h>

using nlohmann::json;
using velmora::config::AssetScope;
using velmora::main::CommandAnswer;
using velmora::main::CommandRequest;
using velmora::main::dispatch_command;

namespace {

// Parsing does not throw; invalid JSON gives a discarded value, which is reported as a test
// failure and returned as it is.
json parse(std::string_view text)
{
    auto value = json::parse(text, nullptr, false);
    EXPECT_FALSE(value.is_discarded()) << text;
    return value;
}

std::optional<CommandAnswer> call(std::string name, std::string_view arguments, AssetScope& scope)
{
    return dispatch_command(CommandRequest {std::move(name), parse(arguments)}, scope);
}

// The text of a rejection, checked to be a bare JSON string.
std::string rejection_text(const std::optional<CommandAnswer>& answer)
{
    // An unhandled call, a resolved answer and a rejection that is not a JSON string each give a
    // distinct marker, so a failed comparison shows which of these happened.
    if (!answer)
        return "<not handled>";
    if (answer->kind != CommandAnswer::Kind::reject)
        return "<resolved " + answer->json + ">";
    auto value = parse(answer->json);
    if (!value.is_string())
        return "<not a string: " + answer->json + ">";
    return value.get<std::string>();
}

// Builds the full rejection text; for example, key "paths", command "c" and reason "r" give
// "invalid args `paths` for command `c`: r".
std::string invalid(std::string_view key, std::string_view command, std::string_view reason)
{
    return "invalid args `" + std::string(key) + "` for command `" + std::string(command) + "`: " + std::string(reason);
}

struct RejectCase {
    const char* command;
    const char* arguments;
    const char* reason;
};

TEST(DispatchCommand, RejectsArgumentsThatDoNotFit)
{
    constexpr auto dir = "get_files_from_dir";
    constexpr auto paths = "get_files_from_paths";
    constexpr auto rename = "rename_files";
    // Arguments that are not an object, or a key spelled in other case, count as a missing key.
    // The first bad element is reported: ["a", 1] fails on the integer before its length is
    // checked, and [null, 7] reports the null. A tuple longer than three fails at length 4
    // whatever its fourth element.
    const RejectCase cases[] = {
        {dir, "{}", "command get_files_from_dir missing required key dirPath"},
        {dir, R"({"dirpath": "/p"})", "command get_files_from_dir missing required key dirPath"},
        {dir, R"(["/p"])", "command get_files_from_dir missing required key dirPath"},
        {dir, R"("/p")", "command get_files_from_dir missing required key dirPath"},
        {dir, "null", "command get_files_from_dir missing required key dirPath"},
        {dir, "7", "command get_files_from_dir missing required key dirPath"},
        {dir, R"({"dirPath": 5})", "invalid type: integer `5`, expected a borrowed string"},
        {dir, R"({"dirPath": -1.5})", "invalid type: floating point `-1.5`, expected a borrowed string"},
        {dir, R"({"dirPath": null})", "invalid type: null, expected a borrowed string"},
        {dir, R"({"dirPath": true})", "invalid type: boolean `true`, expected a borrowed string"},
        {dir, R"({"dirPath": ["/p"]})", "invalid type: sequence, expected a borrowed string"},
        {dir, R"({"dirPath": {"path": "/p"}})", "invalid type: map, expected a borrowed string"},
        {paths, "{}", "command get_files_from_paths missing required key paths"},
        {paths, R"([["/p"]])", "command get_files_from_paths missing required key paths"},
        {paths, R"({"paths": "C:\\x"})", R"(invalid type: string "C:\\x", expected a sequence)"},
        {paths, R"({"paths": {}})", "invalid type: map, expected a sequence"},
        {paths, R"({"paths": ["/a", 7, null]})", "invalid type: integer `7`, expected a borrowed string"},
        {paths, R"({"paths": [null, 7]})", "invalid type: null, expected a borrowed string"},
        {rename, "{}", "command rename_files missing required key renamePathData"},
        {rename, R"({"renamePathData": null})", "invalid type: null, expected a sequence"},
        {rename, R"({"renamePathData": [["a", "b"]]})", "invalid length 2, expected a tuple of size 3"},
        {rename, R"({"renamePathData": [[]]})", "invalid length 0, expected a tuple of size 3"},
        {rename, R"({"renamePathData": [["a"]]})", "invalid length 1, expected a tuple of size 3"},
        {rename, R"({"renamePathData": [["a", 1]]})", "invalid type: integer `1`, expected a borrowed string"},
        {rename, R"({"renamePathData": [[1]]})", "invalid type: integer `1`, expected a borrowed string"},
        {rename, R"({"renamePathData": [["a", "b", "c", "d"]]})", "invalid length 4, expected fewer elements in array"},
        {rename, R"({"renamePathData": [["a", "b", "c", 4]]})", "invalid length 4, expected fewer elements in array"},
        {rename, R"({"renamePathData": [{}]})", "invalid type: map, expected a tuple of size 3"},
        {rename, R"({"renamePathData": ["abc"]})", R"(invalid type: string "abc", expected a tuple of size 3)"},
        {rename, R"({"renamePathData": [["a", "b", "c"], 2.0, null]})",
            "invalid type: floating point `2.0`, expected a tuple of size 3"},
    };
    for (const auto& c : cases) {
        AssetScope scope;
        // Picks the argument name that the expected error text uses for each command.
        auto key = std::string_view(c.command) == dir ? "dirPath" : std::string_view(c.command) == paths ? "paths" : "renamePathData";
        EXPECT_EQ(rejection_text(call(c.command, c.arguments, scope)), invalid(key, c.command, c.reason))
            << c.command << " " << c.arguments;
    }
}

TEST(DispatchCommand, RejectsBytePayloads)
{
    const std::pair<const char*, const char*> cases[] = {
        {"get_files_from_dir", "dirPath"},
        {"get_files_from_paths", "paths"},
        {"rename_files", "renamePathData"},
    };
    for (const auto& [command, key] : cases) {
        AssetScope scope;
        // The body is raw bytes rather than JSON, so the call is refused even though the bytes
        // spell "{}".
        CommandRequest request {command, std::vector<std::uint8_t> {'{', '}'}};
        EXPECT_EQ(rejection_text(dispatch_command(request, scope)),
            invalid(key, command,
                "command " + std::string(command) + " expected a value for key " + key
                    + " but the IPC call used a bytes payload"));
    }
}

TEST(DispatchCommand, OtherNamesAreNotHandled)
{
    ScratchDir dir;
    dir.write("a.jpg", "x");
    // The arguments suit every command, so only the name decides whether the call is handled.
    const std::string arguments = json {{"dirPath", dir.path()}, {"paths", json::array()}}.dump();
    // Names match exactly: no change of case, no trimming and no prefix matching.
    for (const char* name :
        {"GET_FILES_FROM_DIR", "get_files_from_dir ", " get_files_from_dir", "get_files_from", "get_files_from_dirs",
            "rename_file", "Rename_files", "", "plugin:dialog|open"}) {
        AssetScope scope;
        EXPECT_FALSE(call(name, arguments, scope).has_value()) << name;
    }
}

TEST(DispatchCommand, ListsAFolderAndAdmitsItsFiles)
{
    ScratchDir dir;
    auto shown = dir.write("a.jpg", "x");
    auto hidden = dir.write(".b.jpg", "x");
    AssetScope scope;
    // Members beside the argument are ignored.
    auto answer = call("get_files_from_dir", json {{"dirPath", dir.path()}, {"DirPath", 1}}.dump(), scope);
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->kind, CommandAnswer::Kind::resolve) << answer->json;

    auto files = velmora::files_api::get_files_from_dir(dir.path());
    ASSERT_TRUE(files);
    std::string expected;
    velmora::files_api::write_file_data_list_json(expected, *files);
    EXPECT_EQ(answer->json, expected);
    EXPECT_EQ(parse(answer->json).size(), 1u);
    EXPECT_TRUE(scope.allows(shown));
    EXPECT_FALSE(scope.allows(hidden));
}

TEST(DispatchCommand, ListsPathsAndAdmitsThem)
{
    ScratchDir dir;
    auto a = dir.write("a.jpg", "x");
    auto b = dir.write("b.jpg", "x");
    dir.write("c.jpg", "x");
    AssetScope scope;
    // The answer keeps the order of the input paths. The file not asked for is not admitted.
    auto answer = call("get_files_from_paths", json {{"paths", {b, a}}}.dump(), scope);
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->kind, CommandAnswer::Kind::resolve) << answer->json;
    auto listed = parse(answer->json);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0]["pathname"], b);
    EXPECT_EQ(listed[1]["pathname"], a);
    EXPECT_TRUE(scope.allows(a));
    EXPECT_FALSE(scope.allows(dir / "c.jpg"));

    // An empty path list still resolves, with an empty JSON array.
    answer = call("get_files_from_paths", R"({"paths": []})", scope);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->kind, CommandAnswer::Kind::resolve);
    EXPECT_EQ(answer->json, "[]");
}

TEST(DispatchCommand, CommandErrorsAreRejectedUnchanged)
{
    ScratchDir dir;
    dir.write("x", "x");
    dir.write("a", "a");
    // An empty dirPath fails just like a missing folder, and one missing path fails the whole path
    // list. Each error is rejected as a JSON string that is passed on unchanged.
    const std::string missing_text = "No such file or directory (os error 2)";
    const std::pair<std::string, std::string> cases[] = {
        {"get_files_from_dir", R"({"dirPath": ""})"},
        {"get_files_from_dir", json {{"dirPath", dir / "missing"}}.dump()},
        {"get_files_from_paths", json {{"paths", {dir / "a", dir / "missing"}}}.dump()},
    };
    for (const auto& [name, arguments] : cases) {
        AssetScope scope;
        auto answer = call(name, arguments, scope);
        ASSERT_TRUE(answer) << arguments;
        EXPECT_EQ(answer->kind, CommandAnswer::Kind::reject);
        EXPECT_EQ(answer->json, "\"" + missing_text + "\"") << arguments;
    }

    AssetScope scope;
    // Renaming a onto x, which already exists, is rejected with the message below.
    auto answer = call("rename_files", json {{"renamePathData", {{dir / "a", dir / "x", dir / "t"}}}}.dump(), scope);
    EXPECT_EQ(rejection_text(answer), "The file \"" + (dir / "x") + "\" already exist");
}

TEST(DispatchCommand, RenamesAndAnswersTheNewPaths)
{
    ScratchDir dir;
    dir.write("a", "a");
    dir.write("b", "b");
    AssetScope scope;
    // The first rename targets b, which exists but is itself renamed away in the same call, and
    // the batch still succeeds.
    auto answer = call("rename_files",
        json {{"renamePathData", {{dir / "a", dir / "b", dir / "t1"}, {dir / "b", dir / "back\\slash", dir / "t2"}}}}
            .dump(),
        scope);
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->kind, CommandAnswer::Kind::resolve) << answer->json;
    // The answer lists the new paths in order, with the backslash doubled by JSON escaping. The
    // file itself carries a single backslash in its name.
    EXPECT_EQ(answer->json, "[\"" + (dir / "b") + "\",\"" + (dir / "back\\\\slash") + "\"]");
    EXPECT_TRUE(std::filesystem::exists(dir / "back\\slash"));

    // An empty rename list resolves to an empty JSON array.
    answer = call("rename_files", R"({"renamePathData": []})", scope);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->kind, CommandAnswer::Kind::resolve);
    EXPECT_EQ(answer->json, "[]");
}

} // namespace
