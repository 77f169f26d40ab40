/*
 * Serves the embedded front end. find asks the generated finder for a candidate entry and accepts
 * it only on an exact key match. get decompresses that entry's Brotli stream again on every call.
 * decompress_asset streams the stored bytes through two fixed working buffers into a growing
 * vector.
 */
#include "config/asset_table.hpp"

#include <brotli/decode.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace velmora::config {

namespace {

constexpr std::size_t working_buffer_size = 4096;

struct DecoderDeleter {
    void operator()(BrotliDecoderState* state) const { BrotliDecoderDestroyInstance(state); }
};

} // namespace

std::optional<std::vector<std::uint8_t>> decompress_asset(std::span<const std::uint8_t> stored)
{
    std::unique_ptr<BrotliDecoderState, DecoderDeleter> decoder(BrotliDecoderCreateInstance(nullptr, nullptr, nullptr));
    if (!decoder)
        throw std::bad_alloc();

    std::vector<std::uint8_t> plain;
    // The stored size is only a starting capacity; the vector grows as output arrives.
    plain.reserve(stored.size());
    std::array<std::uint8_t, working_buffer_size> input {};
    std::array<std::uint8_t, working_buffer_size> output {};
    std::size_t consumed = 0;
    std::size_t available_in = 0;
    const std::uint8_t* next_in = input.data();

    for (;;) {
        // Input is fed in chunks of at most 4096 bytes, each once the decoder has used the last;
        // 10000 stored bytes go in as 4096, 4096 and 1808.
        if (available_in == 0 && consumed < stored.size()) {
            available_in = std::min(working_buffer_size, stored.size() - consumed);
            std::memcpy(input.data(), stored.data() + consumed, available_in);
            consumed += available_in;
            next_in = input.data();
        }
        std::size_t available_out = output.size();
        std::uint8_t* next_out = output.data();
        auto result = BrotliDecoderDecompressStream(decoder.get(), &available_in, &next_in, &available_out, &next_out, nullptr);
        // Output is appended every round, before the result is looked at.
        plain.insert(plain.end(), output.data(), next_out);
        switch (result) {
        case BROTLI_DECODER_RESULT_SUCCESS:
            // One complete stream and nothing after it.
            if (available_in != 0 || consumed != stored.size())
                return std::nullopt;
            return plain;
        case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT:
            // The full output buffer was drained into plain above, so decoding simply continues.
            break;
        case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT:
            // Every stored byte has been handed over, so a request for more input means the stream
            // ends early.
            if (consumed == stored.size())
                return std::nullopt; // truncated
            break;
        case BROTLI_DECODER_RESULT_ERROR:
        default:
            return std::nullopt;
        }
    }
}

const AssetEntry* AssetTable::find(std::string_view key) const
{
    if (!m_finder)
        return nullptr;
    const AssetEntry* candidate = m_finder(key);
    // The finder may return an entry for another key, so the key is compared in full.
    if (!candidate || candidate->key.size() != key.size() || candidate->key != key)
        return nullptr;
    return candidate;
}

std::optional<std::vector<std::uint8_t>> AssetTable::get(std::string_view key) const
{
    const AssetEntry* entry = find(key);
    if (!entry)
        return std::nullopt;
    // Nothing is cached; each call decodes the stream again.
    return decompress_asset(entry->stored);
}

void AssetTable::for_each(const std::function<void(std::string_view, std::span<const std::uint8_t>)>& visit) const
{
    for (const auto& entry : m_entries)
        visit(entry.key, entry.stored);
}

std::vector<std::string> AssetTable::csp_hashes(std::string_view) const
{
    // No page carries hashes of its own; every page gets the global list.
    return {m_global_hashes.begin(), m_global_hashes.end()};
}

} // namespace velmora::config
