#include "asset_gen.hpp"

#include "base64.hpp"
#include "sha256.hpp"

#include <brotli/encode.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <system_error>

namespace velmora::asset_gen {

namespace fs = std::filesystem;

namespace {

constexpr std::uint32_t quality = 11;
constexpr std::string_view compression_failed_text = "Brotli compression failed";

Result<std::vector<std::uint8_t>> read_file(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return fail("cannot open " + path.string());
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return fail("cannot read " + path.string());
    return bytes;
}

} // namespace

Result<std::vector<DistFile>> read_dist(const fs::path& dist)
{
    std::error_code error;
    if (!fs::is_directory(dist, error))
        return fail("not a folder: " + dist.string());

    std::vector<DistFile> files;
    for (fs::recursive_directory_iterator it(dist, error), end; !error && it != end; it.increment(error)) {
        if (!it->is_regular_file(error))
            continue;
        auto relative = fs::relative(it->path(), dist, error).generic_string();
        if (error)
            break;
        // Appended, not "/" + relative: at -O3 g++ 12 reports a false overlap in that insert.
        DistFile file;
        file.key.reserve(relative.size() + 1);
        file.key += '/';
        file.key += relative;
        file.plain = TRY(read_file(it->path()));
        files.push_back(std::move(file));
    }
    if (error)
        return fail("cannot list " + dist.string() + ": " + error.message());
    if (files.empty())
        return fail("no files in " + dist.string());

    std::sort(files.begin(), files.end(), [](const DistFile& a, const DistFile& b) { return a.key < b.key; });
    for (auto& file : files)
        file.stored = TRY(compress(file.plain));
    return files;
}

Result<std::vector<std::uint8_t>> compress(std::span<const std::uint8_t> plain)
{
    // The streaming encoder, since the one-shot call writes a 2^16 window for empty input.
    std::unique_ptr<BrotliEncoderState, decltype(&BrotliEncoderDestroyInstance)> encoder(
        BrotliEncoderCreateInstance(nullptr, nullptr, nullptr), &BrotliEncoderDestroyInstance);
    if (!encoder || !BrotliEncoderSetParameter(encoder.get(), BROTLI_PARAM_QUALITY, quality)
        || !BrotliEncoderSetParameter(encoder.get(), BROTLI_PARAM_LGWIN, window_bits)
        || !BrotliEncoderSetParameter(encoder.get(), BROTLI_PARAM_SIZE_HINT, static_cast<std::uint32_t>(std::min<std::size_t>(plain.size(), 1u << 30))))
        return fail(std::string(compression_failed_text));

    std::vector<std::uint8_t> stored;
    std::size_t available_in = plain.size();
    const std::uint8_t* next_in = plain.data();
    while (!BrotliEncoderIsFinished(encoder.get())) {
        std::size_t available_out = 0;
        if (!BrotliEncoderCompressStream(encoder.get(), BROTLI_OPERATION_FINISH, &available_in, &next_in, &available_out, nullptr, nullptr))
            return fail(std::string(compression_failed_text));
        std::size_t size = 0;
        const std::uint8_t* output = BrotliEncoderTakeOutput(encoder.get(), &size);
        stored.insert(stored.end(), output, output + size);
    }
    return stored;
}

std::string csp_hash(std::span<const std::uint8_t> plain)
{
    auto digest = sha256(plain);
    return "'sha256-" + base64(digest) + "'";
}

std::vector<std::string> script_hashes(const std::vector<DistFile>& files)
{
    std::vector<std::string> hashes;
    for (const auto& file : files)
        if (file.key.ends_with(".js") || file.key.ends_with(".mjs"))
            hashes.push_back(csp_hash(file.plain));
    return hashes;
}

std::string string_literal(std::string_view bytes)
{
    std::string literal = "\"";
    for (char c : bytes) {
        auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && c != '"' && c != '\\' && c != '?') {
            literal.push_back(c);
            continue;
        }
        // Always three octal digits, so a following digit is never taken into the escape.
        literal.push_back('\\');
        literal.push_back(static_cast<char>('0' + (byte >> 6)));
        literal.push_back(static_cast<char>('0' + (byte >> 3 & 7)));
        literal.push_back(static_cast<char>('0' + (byte & 7)));
    }
    literal.push_back('"');
    return literal;
}

std::string gperf_input(const std::vector<DistFile>& files, std::string_view name)
{
    std::string out;
    out += "%language=C++\n";
    out += "%define class-name " + std::string(name) + "_keys\n";
    out += "%define lookup-function-name find\n";
    out += "%struct-type\n%readonly-tables\n%compare-lengths\n%enum\n";
    out += "%{\n#include <cstddef>\n#include <cstring>\n%}\n";
    out += "struct " + std::string(name) + "_key { const char* name; int index; };\n";
    out += "%%\n";
    for (std::size_t i = 0; i < files.size(); ++i)
        out += string_literal(files[i].key) + ", " + std::to_string(i) + "\n";
    out += "%%\n";
    return out;
}

std::string table_source(const std::vector<DistFile>& files, std::string_view name_view)
{
    const std::string name(name_view);
    std::string out;
    out += "// Generated by asset_gen from the built front end; do not edit.\n";
    out += "#include \"config/asset_table.hpp\"\n\n";
    out += "#include \"" + name + "_keys.inc\"\n\n";
    out += "namespace {\n\n";
    static constexpr std::string_view hex = "0123456789abcdef";
    for (std::size_t i = 0; i < files.size(); ++i) {
        out += "// " + std::to_string(files[i].plain.size()) + " plain bytes\n";
        out += "constexpr std::uint8_t stored_" + std::to_string(i) + "[] = {";
        for (std::size_t j = 0; j < files[i].stored.size(); ++j) {
            out += j % 24 == 0 ? "\n    " : " ";
            std::uint8_t byte = files[i].stored[j];
            out += "0x";
            out.push_back(hex[byte >> 4]);
            out.push_back(hex[byte & 15]);
            out.push_back(',');
        }
        out += "\n};\n\n";
    }
    out += "constexpr velmora::config::AssetEntry entries[] = {\n";
    for (std::size_t i = 0; i < files.size(); ++i)
        out += "    {" + string_literal(files[i].key) + ", stored_" + std::to_string(i) + "},\n";
    out += "};\n\n";
    auto hashes = script_hashes(files);
    out += "constexpr std::string_view global_hashes[] = {\n";
    for (const auto& hash : hashes)
        out += "    " + string_literal(hash) + ",\n";
    if (hashes.empty())
        out += "    \"\",\n";
    out += "};\n\n";
    out += "const velmora::config::AssetEntry* find_entry(std::string_view key)\n{\n";
    out += "    const auto* hit = " + name + "_keys::find(key.data(), key.size());\n";
    out += "    return hit ? &entries[hit->index] : nullptr;\n}\n\n";
    out += "constexpr velmora::config::AssetTable table(entries, find_entry, std::span(global_hashes, " + std::to_string(hashes.size())
        + "));\n\n";
    out += "} // namespace\n\n";
    out += "namespace velmora::config {\n\nconst AssetTable& " + name + "()\n{\n    return table;\n}\n\n} // namespace velmora::config\n";
    return out;
}

} // namespace velmora::asset_gen
