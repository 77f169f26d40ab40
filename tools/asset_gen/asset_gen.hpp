#pragma once

#include "common/try.hpp"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::asset_gen {

// Brotli window of every stored stream: 2^22 bytes (RFC 7932, section 9.1).
inline constexpr std::uint32_t window_bits = 22;

struct DistFile {
    std::string key; // "/" + the path inside the folder, "/" separated
    std::vector<std::uint8_t> plain;
    std::vector<std::uint8_t> stored;
};

// Every regular file below dist, by key; at least one, or an error.
Result<std::vector<DistFile>> read_dist(const std::filesystem::path& dist);

// One complete Brotli stream of plain (quality 11, window 2^22).
Result<std::vector<std::uint8_t>> compress(std::span<const std::uint8_t> plain);

// "'sha256-" + Base64 of the SHA-256 digest + "'".
std::string csp_hash(std::span<const std::uint8_t> plain);

// The content-security hashes: one for every script file, by key.
std::vector<std::string> script_hashes(const std::vector<DistFile>& files);

// A C/C++ string literal (with quotes) for bytes; octal escapes for everything unusual.
std::string string_literal(std::string_view bytes);

// The gperf input: exactly the keys, each with its entry's index.
std::string gperf_input(const std::vector<DistFile>& files, std::string_view name);

// The C++ source defining velmora::config::<name>(); it includes the gperf output <name>_keys.inc.
std::string table_source(const std::vector<DistFile>& files, std::string_view name);

} // namespace velmora::asset_gen
