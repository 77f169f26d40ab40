// The least work a listing or a batch rename can do, for run.sh to compare against.
//   listing_floor list DIR         readdir, then open, read the first 64 KiB and close each file
//   listing_floor rename LIST      LIST holds lines "old<TAB>temp<TAB>new": two passes of rename(2)

#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::size_t head_size = 64 * 1024;

int list(const std::string& dir_path)
{
    DIR* dir = opendir(dir_path.c_str());
    if (!dir)
        return 1;
    std::vector<char> buffer(head_size);
    std::size_t files = 0;
    std::size_t bytes = 0;
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        std::string path = dir_path + "/" + entry->d_name;
        int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        ssize_t got = read(fd, buffer.data(), buffer.size());
        if (got > 0)
            bytes += static_cast<std::size_t>(got);
        close(fd);
        ++files;
    }
    closedir(dir);
    std::printf("%zu files, %zu bytes\n", files, bytes);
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
        return list(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "rename") == 0)
        return rename_pairs(argv[2]);
    std::fprintf(stderr, "usage: listing_floor list DIR | rename LIST\n");
    return 2;
}
