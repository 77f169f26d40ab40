// Turns the built front end into the program's asset table: asset_gen <dist> <name> <source> <gperf>.
#include "asset_gen.hpp"

#include <cstdio>
#include <fstream>
#include <iostream>

namespace {

bool write_text(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    // Checking the stream after close() makes the result reflect failures to open, write or flush,
    // so a partially written file reports false.
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::cerr << "usage: asset_gen <dist folder> <table name> <output source> <output gperf>\n";
        // Exit code 2 marks a wrong argument count, while 1 marks a failure in reading or writing.
        return 2;
    }
    auto files = velmora::asset_gen::read_dist(argv[1]);
    if (!files) {
        std::cerr << "asset_gen: " << files.error() << '\n';
        return 1;
    }
    // The gperf file is written first, and short-circuiting means the source is not written if
    // that fails.
    if (!write_text(argv[4], velmora::asset_gen::gperf_input(*files, argv[2]))
        || !write_text(argv[3], velmora::asset_gen::table_source(*files, argv[2]))) {
        std::cerr << "asset_gen: cannot write the outputs\n";
        return 1;
    }
    return 0;
}
