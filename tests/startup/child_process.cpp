/*
 * Helpers for startup tests on POSIX. run_child starts a program in a child process, using the
 * test's environment with some variables changed. It collects the child's standard error until the
 * stream closes or a timeout passes, and reports the exit code. XvfbServer starts a virtual X
 * server that lasts as long as the object and gives its display name.
 */
#include "child_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

extern char** environ;

namespace velmora::test {

namespace {

// Copies every current variable whose name is not in changes, then appends each change that has a
// value. A change without a value therefore removes the variable. An entry without '=' is matched
// by its whole text.
std::vector<std::string> changed_environment(const EnvChanges& changes)
{
    std::vector<std::string> entries;
    for (char** entry = environ; *entry; ++entry) {
        std::string text(*entry);
        auto name = text.substr(0, text.find('='));
        if (!changes.contains(name))
            entries.push_back(text);
    }
    for (const auto& [name, value] : changes)
        if (value)
            entries.push_back(name + "=" + *value);
    return entries;
}

// The pointers point into texts, so texts must outlive the result and stay unchanged. The final
// nullptr ends the list, as execve needs.
std::vector<char*> pointers(std::vector<std::string>& texts)
{
    std::vector<char*> result;
    for (auto& text : texts)
        result.push_back(text.data());
    result.push_back(nullptr);
    return result;
}

} // namespace

ChildOutcome run_child(const std::string& program, const EnvChanges& changes, std::chrono::seconds timeout)
{
    // Everything is built before fork, so the child only has to redirect its descriptors and call
    // execve.
    auto env_texts = changed_environment(changes);
    auto env = pointers(env_texts);
    std::vector<std::string> arg_texts {program};
    auto args = pointers(arg_texts);

    int pipe_ends[2];
    // With O_CLOEXEC the pipe's own ends close at exec. The copy that dup2 makes on standard error
    // does not inherit the flag, so it survives.
    if (pipe2(pipe_ends, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        dup2(pipe_ends[1], STDERR_FILENO);
        int null_fd = open("/dev/null", O_WRONLY);
        dup2(null_fd, STDOUT_FILENO);
        execve(program.c_str(), args.data(), env.data());
        // Reached only when execve fails, so the parent sees exit code 127. _exit skips the exit
        // handlers copied from the test process.
        _exit(127);
    }
    // Closing the parent's copy of the write end lets read return 0 once the child's standard
    // error is closed.
    close(pipe_ends[1]);

    ChildOutcome outcome;
    auto deadline = std::chrono::steady_clock::now() + timeout;
    char buffer[4096];
    for (;;) {
        // The remaining time is recomputed on every pass. A poll that times out or is interrupted
        // loops back to this deadline check.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            // A killed child does not exit normally, so exit_code keeps the value ChildOutcome
            // starts with.
            kill(pid, SIGKILL);
            break;
        }
        pollfd watch {pipe_ends[0], POLLIN, 0};
        if (poll(&watch, 1, static_cast<int>(left.count())) <= 0)
            continue;
        auto got = read(pipe_ends[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        outcome.error_output.append(buffer, static_cast<std::size_t>(got));
    }
    close(pipe_ends[0]);
    int status = 0;
    // Reaps the child in every case, including after a timeout kill.
    waitpid(pid, &status, 0);
    if (WIFEXITED(status))
        outcome.exit_code = WEXITSTATUS(status);
    return outcome;
}

XvfbServer::XvfbServer()
{
    int pipe_ends[2];
    // Unlike run_child's pipe, this one has no O_CLOEXEC, because Xvfb must keep the write end
    // across exec to report on it.
    if (pipe(pipe_ends) != 0)
        throw std::runtime_error("pipe failed");
    pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        close(pipe_ends[0]);
        int null_fd = open("/dev/null", O_WRONLY);
        dup2(null_fd, STDERR_FILENO);
        // -displayfd: the server picks a free display and writes its number to the descriptor.
        std::string fd = std::to_string(pipe_ends[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipe_ends[1]);
    m_pid = pid;
    std::string number;
    char c = 0;
    // Reads the display number up to its newline. If Xvfb cannot be started, the child exits, the
    // pipe closes, and number stays empty.
    while (read(pipe_ends[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(pipe_ends[0]);
    if (number.empty())
        throw std::runtime_error("Xvfb did not start");
    m_display = ":" + number;
}

// Stops the server with SIGTERM and waits, so no process outlives the object.
XvfbServer::~XvfbServer()
{
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
}

} // namespace velmora::test
