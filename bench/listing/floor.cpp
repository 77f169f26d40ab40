// The least work a listing or a batch rename can do, for run.sh to compare against.
//   listing_floor list DIR       readdir, then open, statx (size, birth time), read the first
//                                16 KiB (as velmora's first read), the rest of an Exif segment or
//                                a movie box past them, and close each file
//   listing_floor list64 DIR     the former floor: open, read the first 64 KiB, close; no statx
//   listing_floor rename LIST    LIST holds lines "old<TAB>temp<TAB>new": first the check of every
//                                new path that is no old path of the batch, then two passes of rename(2)

#include "floor_work.hpp"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace {

int list(const char* dir_path, bool examine)
{
    auto count = floor_work::list(dir_path, examine);
    if (!count.opened)
        return 1;
    std::printf("%zu files, %zu bytes, %llu size, %lld births\n", count.files, count.bytes,
        static_cast<unsigned long long>(count.sizes), static_cast<long long>(count.births));
    return 0;
}

int rename_pairs(const std::string& list_path)
{
    std::ifstream in(list_path);
    std::vector<std::string> old_paths, temp_paths, new_paths;
    for (std::string line; std::getline(in, line);) {
        auto first = line.find('\t');
        auto second = line.find('\t', first + 1);
        old_paths.push_back(line.substr(0, first));
        temp_paths.push_back(line.substr(first + 1, second - first - 1));
        new_paths.push_back(line.substr(second + 1));
    }
    // A new path that is some file's old path is moved away first; every other must be free.
    std::unordered_set<std::string_view> leaving(old_paths.begin(), old_paths.end());
    for (const auto& target : new_paths) {
        struct statx info {};
        if (!leaving.contains(target) && statx(AT_FDCWD, target.c_str(), 0, STATX_TYPE, &info) == 0)
            return 1;
    }
    for (std::size_t i = 0; i < old_paths.size(); ++i)
        if (rename(old_paths[i].c_str(), temp_paths[i].c_str()) != 0)
            return 1;
    for (std::size_t i = 0; i < old_paths.size(); ++i)
        if (rename(temp_paths[i].c_str(), new_paths[i].c_str()) != 0)
            return 1;
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "list") == 0)
        return list(argv[2], true);
    if (argc == 3 && std::strcmp(argv[1], "list64") == 0)
        return list(argv[2], false);
    if (argc == 3 && std::strcmp(argv[1], "rename") == 0)
        return rename_pairs(argv[2]);
    std::fprintf(stderr, "usage: listing_floor list DIR | list64 DIR | rename LIST\n");
    return 2;
}
