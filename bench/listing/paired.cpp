// Times two commands run alternately, so drift in the machine's load falls on both alike; for
// run.sh. Pairs run A B, then B A, and so on, unless --order ab keeps A first in every pair (a
// rename batch and its way back must follow each other).
//   paired [--runs N] [--warmup W] [--order abba|ab] [--stdin-a FILE] [--stdin-b FILE] -- A... --vs B...
// Each run is a fork and execvp, no shell, stdout to /dev/null, stdin from its file or /dev/null,
// timed from before the fork to after wait4. Warm-up runs alternate too: a rename batch and its
// way back each leave the state the other starts from. Prints one line:
//   a_ms=  b_ms=  ratio=  ratio_min=  ratio_max=  a_rss_kb=  b_rss_kb=
// the medians of each side's times and of the per-pair ratios A/B, their range, and each side's
// largest peak RSS. A child inherits this process's pages until it execs, so a peak RSS is never
// below this runner's own (a few MB). A run that exits non-zero stops everything, exit status 1.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct Command {
    char name;
    std::vector<char*> argv; // ends with nullptr, for execvp
    const char* stdin_path = "/dev/null";
};

struct Run {
    double ms = 0;
    long max_rss_kb = 0;
};

double now_ms()
{
    timespec time {};
    clock_gettime(CLOCK_MONOTONIC, &time);
    return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_nsec) / 1e6;
}

void redirect(const char* path, int flags, int target)
{
    int fd = open(path, flags | O_CLOEXEC);
    if (fd < 0 || dup2(fd, target) < 0) {
        std::perror(path);
        _exit(127);
    }
}

bool run_once(const Command& command, Run& run)
{
    double start = now_ms();
    pid_t pid = fork();
    if (pid < 0) {
        std::perror("paired: fork");
        return false;
    }
    if (pid == 0) {
        redirect(command.stdin_path, O_RDONLY, STDIN_FILENO);
        redirect("/dev/null", O_WRONLY, STDOUT_FILENO);
        execvp(command.argv[0], command.argv.data());
        std::perror(command.argv[0]);
        _exit(127);
    }
    int status = 0;
    rusage usage {};
    if (wait4(pid, &status, 0, &usage) != pid) {
        std::perror("paired: wait4");
        return false;
    }
    run.ms = now_ms() - start;
    run.max_rss_kb = usage.ru_maxrss;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return true;
    if (WIFEXITED(status))
        std::fprintf(stderr, "paired: %c (%s) exited with status %d\n", command.name, command.argv[0],
            WEXITSTATUS(status));
    else
        std::fprintf(stderr, "paired: %c (%s) ended by signal %d\n", command.name, command.argv[0],
            WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    return false;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

int usage()
{
    std::fprintf(stderr,
        "usage: paired [--runs N] [--warmup W] [--order abba|ab] [--stdin-a FILE] [--stdin-b FILE] -- A... --vs B...\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    int runs = 15;
    int warmup = 2;
    bool swap_alternate_pairs = true;
    Command a {'A', {}};
    Command b {'B', {}};
    int at = 1;
    for (; at < argc && std::strcmp(argv[at], "--") != 0; at += 2) {
        if (at + 1 >= argc)
            return usage();
        std::string option = argv[at];
        if (option == "--runs")
            runs = std::atoi(argv[at + 1]);
        else if (option == "--warmup")
            warmup = std::atoi(argv[at + 1]);
        else if (option == "--order" && (argv[at + 1] == std::string("ab") || argv[at + 1] == std::string("abba")))
            swap_alternate_pairs = argv[at + 1] == std::string("abba");
        else if (option == "--stdin-a")
            a.stdin_path = argv[at + 1];
        else if (option == "--stdin-b")
            b.stdin_path = argv[at + 1];
        else
            return usage();
    }
    Command* filling = &a;
    for (++at; at < argc; ++at) {
        if (std::strcmp(argv[at], "--vs") == 0 && filling == &a)
            filling = &b;
        else
            filling->argv.push_back(argv[at]);
    }
    if (runs < 1 || warmup < 0 || a.argv.empty() || b.argv.empty())
        return usage();
    a.argv.push_back(nullptr);
    b.argv.push_back(nullptr);

    Run run_a, run_b;
    for (int i = 0; i < warmup; ++i)
        if (!run_once(a, run_a) || !run_once(b, run_b))
            return 1;
    std::vector<double> times_a, times_b, ratios;
    long rss_a = 0, rss_b = 0;
    for (int i = 0; i < runs; ++i) {
        bool b_first = swap_alternate_pairs && i % 2 == 1;
        if (b_first ? !run_once(b, run_b) || !run_once(a, run_a) : !run_once(a, run_a) || !run_once(b, run_b))
            return 1;
        times_a.push_back(run_a.ms);
        times_b.push_back(run_b.ms);
        ratios.push_back(run_a.ms / run_b.ms);
        rss_a = std::max(rss_a, run_a.max_rss_kb);
        rss_b = std::max(rss_b, run_b.max_rss_kb);
    }
    auto [ratio_min, ratio_max] = std::minmax_element(ratios.begin(), ratios.end());
    std::printf("a_ms=%.2f b_ms=%.2f ratio=%.3f ratio_min=%.3f ratio_max=%.3f a_rss_kb=%ld b_rss_kb=%ld\n",
        median(times_a), median(times_b), median(ratios), *ratio_min, *ratio_max, rss_a, rss_b);
    return 0;
}
