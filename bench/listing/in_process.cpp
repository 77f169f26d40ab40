// Listing measured inside one process, so that process start-up does not hide it; for run.sh.
//   listing_in_process dir DIR PAIRS
//       A: the bridge's get_files_from_dir of DIR, answer written and scope admitted, as velmora
//       B: the floor of floor_work.hpp on DIR
//   listing_in_process file FILE ORDINARY PAIRS
//       A: get_files_from_paths of FILE alone; B: the same of ORDINARY, an ordinary camera JPEG
// The sides run A B, then B A, pair after pair, so drift in the machine's load falls on both alike.
// A file's sample repeats its listing until 20 ms have passed and gives the time per listing.
// Prints one line: a_ms= b_ms= ratio= ratio_min= ratio_max= (medians, and the per-pair range).

#include "config/asset_scope.hpp"
#include "floor_work.hpp"
#include "main/dispatch_command.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace {

double now_ms()
{
    timespec time {};
    clock_gettime(CLOCK_MONOTONIC, &time);
    return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_nsec) / 1e6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// One bridge call as the window makes it; false when it does not resolve.
bool call(const char* command, nlohmann::json arguments)
{
    velmora::config::AssetScope scope;
    velmora::main::CommandRequest request {command, std::move(arguments)};
    auto answer = velmora::main::dispatch_command(request, scope);
    return answer && answer->kind == velmora::main::CommandAnswer::Kind::resolve && !answer->json.empty();
}

// Milliseconds per run of work: once, or as often as 20 ms take.
double sample(const std::function<bool()>& work, bool repeat)
{
    int runs = 0;
    double start = now_ms();
    double elapsed = 0;
    do {
        if (!work()) {
            std::fprintf(stderr, "listing_in_process: a listing failed\n");
            std::exit(1);
        }
        ++runs;
        elapsed = now_ms() - start;
    } while (repeat && elapsed < 20);
    return elapsed / runs;
}

int compare(const std::function<bool()>& a, const std::function<bool()>& b, int pairs, bool repeat)
{
    sample(a, repeat);
    sample(b, repeat);
    std::vector<double> times_a, times_b, ratios;
    for (int i = 0; i < pairs; ++i) {
        double ms_a = 0, ms_b = 0;
        if (i % 2 == 0) {
            ms_a = sample(a, repeat);
            ms_b = sample(b, repeat);
        } else {
            ms_b = sample(b, repeat);
            ms_a = sample(a, repeat);
        }
        times_a.push_back(ms_a);
        times_b.push_back(ms_b);
        ratios.push_back(ms_a / ms_b);
    }
    auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
    std::printf("a_ms=%.4f b_ms=%.4f ratio=%.3f ratio_min=%.3f ratio_max=%.3f\n", median(times_a), median(times_b),
        median(ratios), *low, *high);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "dir") == 0) {
        std::string dir = argv[2];
        auto velmora = [&] { return call("get_files_from_dir", {{"dirPath", dir}}); };
        auto floor = [&] { return floor_work::list(dir.c_str(), true).opened; };
        return compare(velmora, floor, std::atoi(argv[3]), false);
    }
    if (argc == 5 && std::strcmp(argv[1], "file") == 0) {
        std::string file = argv[2], ordinary = argv[3];
        auto crafted = [&] { return call("get_files_from_paths", {{"paths", {file}}}); };
        auto camera = [&] { return call("get_files_from_paths", {{"paths", {ordinary}}}); };
        return compare(crafted, camera, std::atoi(argv[4]), true);
    }
    std::fprintf(stderr, "usage: listing_in_process dir DIR PAIRS | file FILE ORDINARY PAIRS\n");
    return 2;
}
