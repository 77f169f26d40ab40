/*
 * Runs the built program as a child process and checks how it ends: its exit code and the text it
 * writes to standard error. StartupTest gives every test a scratch home directory, made in SetUp
 * and removed in TearDown. environment() returns a fresh change map that points the data and cache
 * homes inside that directory and removes the display and test variables. Each test adds its own
 * entries to the map before calling run_child. StartupFaultTest runs one FaultCase row per test
 * and expects exit code 101 and every listed message.
 */
#include "child_process.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace velmora::test {
namespace {

using namespace std::chrono_literals;

// The program path comes from the VELMORA_PROGRAM macro, which the build must define as a string.
constexpr const char* program = VELMORA_PROGRAM;

// The child gets a data home of its own and no display unless a test gives it one.
EnvChanges base_environment(const std::filesystem::path& home)
{
    // Entries set to nullopt remove the variable, so a display, Wayland socket or fault switch
    // inherited from the runner reaches the child only if a test sets it again.
    return {{"XDG_DATA_HOME", (home / "data").string()},
            {"XDG_CACHE_HOME", (home / "cache").string()},
            {"GSETTINGS_BACKEND", "memory"},
            {"GDK_BACKEND", "x11"},
            {"DISPLAY", std::nullopt},
            {"WAYLAND_DISPLAY", std::nullopt},
            {"VELMORA_TEST_FAULT", std::nullopt},
            {"VELMORA_TEST_CLOSE_AFTER_LOAD", std::nullopt},
            // GTK and fontconfig keep caches until exit; the leak check is for our code's tests.
            {"ASAN_OPTIONS", "detect_leaks=0"}};
}

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The random seed and the test's name keep the directories of different tests apart.
        m_home = std::filesystem::temp_directory_path() /
                 ("velmora-startup-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_home);
    }
    void TearDown() override
    {
        // The error_code overload keeps a failed removal from throwing out of TearDown; a leftover
        // directory is ignored.
        std::error_code ignored;
        std::filesystem::remove_all(m_home, ignored);
    }

    EnvChanges environment() const { return base_environment(m_home); }

    std::filesystem::path m_home;
};

struct FaultCase {
    const char* name;
    const char* fault;
    bool needs_display;
    std::vector<std::string> messages; // each must appear in the standard error stream
};

// Lets gtest show a row by its name in failure messages instead of its bytes.
void PrintTo(const FaultCase& fault_case, std::ostream* out) { *out << fault_case.name; }

class StartupFaultTest : public StartupTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(StartupFaultTest, EndsWith101AndSaysWhy)
{
    const auto& fault = GetParam();
    auto env = environment();
    // An empty fault string leaves VELMORA_TEST_FAULT removed, so that row tests a startup with no
    // injected fault.
    if (*fault.fault)
        env["VELMORA_TEST_FAULT"] = fault.fault;
    // The server starts only for rows that need it and lives until the test body ends, after the
    // child is done.
    std::optional<XvfbServer> server;
    if (fault.needs_display) {
        server.emplace();
        env["DISPLAY"] = server->display();
    }
    // A child killed at the timeout reports exit code -1, so a hang fails the first expectation.
    auto outcome = run_child(program, env, 60s);
    EXPECT_EQ(outcome.exit_code, 101) << outcome.error_output;
    // Each message is searched as a substring anywhere in standard error; their order is not
    // checked.
    for (const auto& message : fault.messages)
        EXPECT_NE(outcome.error_output.find(message), std::string::npos) << "missing: " << message << "\nin:\n"
                                                                         << outcome.error_output;
}

// The generator turns each row's name into the test's suffix, so names must be unique and made
// only of letters, digits and underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(
    Faults, StartupFaultTest,
    ::testing::Values(
        FaultCase {"ContextThreadNotCreated", "context-thread", false,
                   {"thread 'main' stopped on a fatal error:\n"
                    "unable to create thread with 8MiB stack: Resource temporarily unavailable (os error 11)\n"}},
        FaultCase {"ContextFails", "context", false,
                   {"thread 'app-context' stopped on a fatal error:\ntest fault: the context cannot be built\n",
                    "the generated application context failed during creation\n"}},
        FaultCase {"NoDisplayToRunOn", "", false,
                   {"thread 'main' stopped on a fatal error:\nFailed to run the application: cannot open the display"}},
        FaultCase {"WindowCannotBeMade", "window", true,
                   {"thread 'main' stopped on a fatal error:\nFailed to setup app: window main: the address "
                    "https://example.invalid/index.html is not a page of the application's origin\n"}}),
    [](const auto& fault_case) { return std::string(fault_case.param.name); });

TEST_F(StartupTest, ContextFailureReportsBeforeTheShellIsBuilt)
{
    // Without a display the shell could not be built either: only the context's message shows.
    auto env = environment();
    env["VELMORA_TEST_FAULT"] = "context";
    auto outcome = run_child(program, env, 60s);
    EXPECT_EQ(outcome.exit_code, 101);
    EXPECT_EQ(outcome.error_output.find("Failed to run the application"), std::string::npos) << outcome.error_output;
}

TEST_F(StartupTest, ClosingTheWindowEndsWithZero)
{
    XvfbServer server;
    auto env = environment();
    env["DISPLAY"] = server.display();
    env["VELMORA_TEST_CLOSE_AFTER_LOAD"] = "1";
    auto outcome = run_child(program, env, 60s);
    EXPECT_EQ(outcome.exit_code, 0) << outcome.error_output;
}

} // namespace
} // namespace velmora::test
