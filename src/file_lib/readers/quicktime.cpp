/*
 * Reads the make, model and creation date of a QuickTime or ISO/IEC 14496-12 movie through a
 * TrackInput. read_quicktime walks the top-level boxes until it finds moov. read_movie then walks
 * moov's children and fetches only mvhd, meta and udta, and read_meta pairs the keys box's names
 * with the ilst entries that point at them. Values become TrackItems through item_value; the
 * moov/meta and moov/udta/meta results are kept apart in MovieFacts and merged at the end. Inner
 * helpers fail with bare error texts, which read_movie wraps as parse failures.
 */
#include "file_lib/readers/bmff.hpp"

#include "common/utf8.hpp"
#include "file_lib/readers/reader_errors.hpp"
#include "file_lib/readers/track_input.hpp"
#include "file_lib/readers/track_reader.hpp"

#include <array>
#include <limits>
#include <string>
#include <vector>

namespace velmora::file_lib::readers {

namespace {

using namespace std::string_view_literals;

// Seconds from 1904-01-01 00:00:00 UTC, the epoch of QuickTime and ISO/IEC 14496-12 times, to
// the Unix epoch.
constexpr std::int64_t mac_epoch_offset = 2082844800;

// Key names matched in read_meta against the keys box; entries under any other key are passed
// over.
constexpr auto make_key = "com.apple.quicktime.make"sv;
constexpr auto model_key = "com.apple.quicktime.model"sv;
constexpr auto creation_date_key = "com.apple.quicktime.creationdate"sv;

// Well-known data types of QuickTime metadata item values (Apple, QuickTime File Format,
// "Well-known types").
constexpr std::uint32_t type_utf8 = 1;
constexpr std::uint32_t type_utf16 = 2;
constexpr std::uint32_t type_utf8_sort = 4;
constexpr std::uint32_t type_utf16_sort = 5;
constexpr std::uint32_t type_signed = 21;
constexpr std::uint32_t type_unsigned = 22;

// The three values one meta box yields; creation_date stays raw text and is parsed only when the
// movie header gives no date.
struct MetadataItems {
    std::optional<TrackItem> make;
    std::optional<TrackItem> model;
    std::optional<std::string> creation_date;
};

// Splits the next box off parent as its type and a cursor over its body; a size of 0 gives the
// body all that is left of parent. The error is a bare text that read_movie later wraps.
Result<std::pair<std::string_view, ByteCursor>> next_box(ByteCursor& parent)
{
    auto header = read_box_header(parent);
    if (!header)
        return fail(errors::invalid_moov_body);
    auto body_size = header->size == 0 ? parent.remaining() : header->size - header->header_size;
    auto body = parent.child(body_size);
    if (!body)
        return fail(errors::invalid_moov_body);
    return std::pair { header->type, *body };
}

// Encodes one code point as 1 to 4 UTF-8 bytes; for example U+00E9 gives 0xC3 0xA9.
void append_utf8(std::string& out, std::uint32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// UTF-16 big-endian; an unpaired surrogate becomes U+FFFD.
std::optional<std::string> utf16_text(Bytes bytes)
{
    // An odd length cannot be whole 16-bit units, so the value is dropped.
    if (bytes.size() % 2 != 0)
        return std::nullopt;
    ByteCursor cursor(bytes);
    std::string text;
    while (auto unit = cursor.u16()) {
        std::uint32_t code = *unit;
        // A high surrogate with a unit after it: a following low surrogate combines with it, so
        // 0xD83D 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600; any other unit gives
        // U+FFFD and is stepped back over to be read again on its own.
        if (code >= 0xD800 && code <= 0xDBFF && cursor.remaining() >= 2) {
            auto low = *cursor.u16();
            if (low >= 0xDC00 && low <= 0xDFFF)
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            else
                code = 0xFFFD, cursor.seek(cursor.position() - 2);
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            // Reached by a lone low surrogate, or by a high one in the last two bytes.
            code = 0xFFFD;
        }
        append_utf8(text, code);
    }
    return text;
}

// A big-endian integer of 1 to 4 or 8 bytes, as the signed and unsigned well-known types allow.
std::optional<std::uint64_t> integer_bits(Bytes bytes)
{
    // Lengths of 0 and of 5 to 7 are refused, so a 6-byte value yields nothing.
    if (bytes.empty() || (bytes.size() > 4 && bytes.size() != 8))
        return std::nullopt;
    ByteCursor cursor(bytes);
    return cursor.unsigned_of(bytes.size());
}

std::optional<TrackItem> item_value(std::uint32_t type, Bytes value)
{
    switch (type) {
    case type_utf8:
    case type_utf8_sort:
        // The listing's JSON must stay valid UTF-8 whatever a file holds.
        return TrackItem(to_utf8_lossy(as_text(value)));
    case type_utf16:
    case type_utf16_sort:
        if (auto text = utf16_text(value))
            return TrackItem(std::move(*text));
        return std::nullopt;
    case type_signed:
        if (auto bits = integer_bits(value)) {
            auto shift = 64 - 8 * static_cast<int>(value.size());
            // Sign extension by shifting the value to the top and back: one byte 0xFF is shifted
            // left by 56 and arithmetically right by 56, giving -1.
            auto sign_extended = static_cast<std::int64_t>(*bits << shift) >> shift;
            return TrackItem(sign_extended);
        }
        return std::nullopt;
    case type_unsigned:
        if (auto bits = integer_bits(value))
            return TrackItem(*bits);
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

// The first data box of an item list entry (section "Metadata item list atom"): its type and
// its value's bytes, which are read only for the items that are used.
struct ItemData {
    // The low 24 bits of the data box's type indicator, as data_of masks off the top byte.
    std::uint32_t type;
    Bytes value;
};

// Returns nothing when the entry holds no data box; other child boxes before one are skipped.
Result<std::optional<ItemData>> data_of(ByteCursor entry)
{
    while (!entry.at_end()) {
        auto [type, body] = TRY(next_box(entry));
        if (type != "data")
            continue;
        auto type_indicator = TRY(or_fail(body.u32(), errors::invalid_moov_body));
        // Skips the 4 bytes after the type indicator; all that follows is the value.
        if (!body.skip(4))
            return fail(errors::invalid_moov_body);
        return ItemData { type_indicator & 0x00FFFFFF, body.rest() };
    }
    return std::optional<ItemData> {};
}

// The key names of a keys box by their index: a phone's few in place, a longer list on the heap.
class KeyNames {
public:
    // Up to 8 names are stored by index in m_few. More go into m_many by push_back, so set must be
    // called for indexes 0, 1, 2 and so on in order, as read_keys does.
    explicit KeyNames(std::size_t count)
        : m_count(count)
    {
        if (count > m_few.size())
            m_many.reserve(count);
    }
    void set(std::size_t index, std::string_view name)
    {
        if (m_count <= m_few.size())
            m_few[index] = name;
        else
            m_many.push_back(name);
    }
    std::size_t size() const { return m_count; }
    std::string_view operator[](std::size_t index) const { return m_count <= m_few.size() ? m_few[index] : m_many[index]; }

private:
    std::size_t m_count;
    std::array<std::string_view, 8> m_few;
    std::vector<std::string_view> m_many;
};

// The keys box: a count, then entries of a 32-bit size, a namespace and the key name.
Result<KeyNames> read_keys(ByteCursor keys)
{
    if (!keys.skip(4))
        return fail(errors::invalid_moov_body);
    auto count = TRY(or_fail(keys.u32(), errors::invalid_moov_body));
    // Each entry needs at least 8 bytes for its size and namespace, so a count the box cannot hold
    // is refused before KeyNames reserves room: 40 bytes left allow at most 5 keys.
    if (count > keys.remaining() / 8)
        return fail(errors::invalid_moov_body);
    KeyNames names(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        auto size = TRY(or_fail(keys.u32(), errors::invalid_moov_body));
        // The size counts its own 4 bytes and the namespace's 4, so the name is size minus 8
        // bytes; a size below 8 is malformed.
        if (size < 8 || !keys.skip(4))
            return fail(errors::invalid_moov_body);
        auto name = TRY(or_fail(keys.take(size - 8), errors::invalid_moov_body));
        names.set(i, as_text(name));
    }
    return names;
}

// A missing value, or one of an unusable type, leaves an earlier one in place; a readable later
// value replaces it.
void keep(std::optional<TrackItem>& slot, std::optional<TrackItem> value)
{
    if (value)
        slot = std::move(value);
}

// A meta box of the keys and item list kind. QuickTime's own meta box has no version and flags,
// the ISO/IEC 14496-12 one (section 8.11.1) has: zero there, where QuickTime's first child box
// has its non-zero size.
Result<MetadataItems> read_meta(ByteCursor meta)
{
    // The peek is taken on a copy, so meta only moves past the first 32 bits when they are zero,
    // the ISO version and flags.
    ByteCursor peek = meta;
    if (peek.u32() == std::optional<std::uint32_t>(0))
        meta.skip(4);
    std::optional<ByteCursor> keys_box;
    std::optional<ByteCursor> list_box;
    while (!meta.at_end()) {
        auto [type, child] = TRY(next_box(meta));
        if (type == "keys")
            keys_box = child;
        else if (type == "ilst")
            list_box = child;
    }
    MetadataItems items;
    // Without both boxes no entry can be named, so the result is empty rather than an error.
    if (!keys_box || !list_box)
        return items;
    auto names = TRY(read_keys(*keys_box));
    auto list = *list_box;
    while (!list.at_end()) {
        auto header_at = list.position();
        auto [type, entry] = TRY(next_box(list));
        // An ilst entry's box type holds its 1-based key index, read here from the 4 bytes after
        // the entry's size field.
        ByteCursor index_cursor(list.bytes().subspan(header_at + 4, 4));
        auto index = *index_cursor.u32();
        // Indexes outside the keys box's range are skipped; index 1 names the first key.
        if (index == 0 || index > names.size())
            continue;
        auto name = names[index - 1];
        // Every in-range entry's data box is parsed before the name check, so a broken one fails
        // the meta box even under an unwanted key.
        auto data = TRY(data_of(entry));
        if (name != make_key && name != model_key && name != creation_date_key)
            continue;
        auto value = data ? item_value(data->type, data->value) : std::nullopt;
        if (name == make_key) {
            keep(items.make, std::move(value));
        } else if (name == model_key) {
            keep(items.model, std::move(value));
        } else if (name == creation_date_key && value) {
            if (auto* text = std::get_if<std::string>(&*value))
                items.creation_date = *text;
        }
    }
    return items;
}

// The movie header (section 8.2.2): version 0 has 32-bit times, version 1 64-bit ones.
std::optional<std::chrono::sys_seconds> movie_creation_time(ByteCursor mvhd)
{
    // The version and 24-bit flags come first; the creation time follows directly after them.
    auto version = mvhd.u8();
    if (!version || !mvhd.skip(3))
        return std::nullopt;
    std::optional<std::uint64_t> time;
    if (*version == 0)
        time = mvhd.u32();
    else if (*version == 1)
        time = mvhd.u64();
    // Times above the int64 range are refused so the cast cannot wrap; a stored time of 2082844800
    // maps to the Unix epoch.
    if (!time || *time > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return std::nullopt;
    return std::chrono::sys_seconds(std::chrono::seconds(static_cast<std::int64_t>(*time) - mac_epoch_offset));
}

// What read_movie gathers from moov's children; a later box of the same type overwrites what an
// earlier one set.
struct MovieFacts {
    std::optional<std::chrono::sys_seconds> header_date;
    MetadataItems movie_items; // moov/meta, where Apple keeps them
    MetadataItems user_items; // moov/udta/meta, where other muxers put them
};

// Reads each meta box directly inside udta; the loop stops once fewer bytes than a box header
// remain.
Result<void> read_user_data(ByteCursor udta, MovieFacts& facts)
{
    // Old QuickTime user data may end with a 32-bit zero; anything shorter than a header ends it.
    while (udta.remaining() >= box_header_bytes) {
        auto [type, child] = TRY(next_box(udta));
        if (type == "meta")
            facts.user_items = TRY(read_meta(child));
    }
    return {};
}

// An unreadable movie header only leaves its date out; broken metadata fails the file.
Result<void> read_child(std::string_view type, ByteCursor body, MovieFacts& facts)
{
    if (type == "mvhd") {
        facts.header_date = movie_creation_time(body);
        return {};
    }
    if (type == "meta") {
        facts.movie_items = TRY(read_meta(body));
        return {};
    }
    // Only udta reaches here, as read_movie passes no other type.
    return read_user_data(body, facts);
}

// The walk over the movie box's children; only the ones read are fetched, the track boxes with
// their sample tables are passed over.
Result<MovieFacts> read_movie(TrackInput& input, std::uint64_t position, std::uint64_t end)
{
    MovieFacts facts;
    while (position < end) {
        if (end - position < box_header_bytes)
            return fail(parse_failed(errors::invalid_moov_body));
        // Never asks past the movie box's end; cut_off then tells a file that ends early apart
        // from a malformed header.
        auto asked = static_cast<std::size_t>(std::min<std::uint64_t>(end - position, large_box_header_bytes));
        auto bytes = TRY(input.at(position, asked));
        bool cut_off = bytes.size() < asked;
        ByteCursor cursor(bytes);
        BoxHeaderError error {};
        auto header = read_box_header(cursor, &error);
        if (!header) {
            if (error == BoxHeaderError::truncated && cut_off)
                return fail(io_error(errors::unexpected_eof));
            return fail(parse_failed(errors::invalid_moov_body));
        }
        // A size of 0 runs to the end of the movie box.
        auto size = header->size == 0 ? end - position : header->size;
        if (size > end - position)
            return fail(parse_failed(errors::invalid_moov_body));
        auto type = header->type;
        bool wanted = type == "mvhd" || type == "meta" || type == "udta";
        if (wanted) {
            auto body_size = size - header->header_size;
            // Bodies above max_track_box_bytes fail rather than being fetched whole.
            if (body_size > max_track_box_bytes)
                return fail(parse_failed(errors::box_too_large_track));
            auto kind = std::string(type);
            auto body = TRY(input.at(position + header->header_size, static_cast<std::size_t>(body_size)));
            if (body.size() != body_size)
                return fail(io_error(errors::unexpected_eof));
            auto read = read_child(kind, ByteCursor(body), facts);
            // read_child's bare error texts become parse failures here.
            if (!read)
                return fail(parse_failed(read.error()));
        }
        position += size;
    }
    return facts;
}

std::optional<TrackItem> either(std::optional<TrackItem> first, std::optional<TrackItem> second)
{
    return first ? std::move(first) : std::move(second);
}

} // namespace

Result<TrackInfo> read_quicktime(TrackInput& input, MediaKind kind)
{
    auto file_size = TRY(input.size());
    std::uint64_t position = 0;
    while (true) {
        // Reads each top-level header at its position; an empty read exactly at the file's end
        // means no moov was found.
        auto bytes = TRY(input.at(position, large_box_header_bytes));
        if (bytes.empty() && position == file_size)
            return fail(parse_failed(errors::no_movie_box));
        ByteCursor cursor(bytes);
        BoxHeaderError error {};
        auto header = read_box_header(cursor, &error);
        if (!header) {
            // Here any cut-off header counts as an early end of file, whether or not the read came
            // back short.
            if (error == BoxHeaderError::truncated)
                return fail(io_error(errors::unexpected_eof));
            return fail(parse_failed(errors::invalid_box_size_track));
        }
        if (header->type == "moov") {
            // A moov of size 0 runs to the end of the file; the max keeps end from falling below
            // position.
            auto end = header->size == 0 ? std::max(file_size, position) : position + header->size;
            if (end < position)
                return fail(parse_failed(errors::invalid_box_size_track));
            auto facts = TRY(read_movie(input, position + header->header_size, end));
            TrackInfo info;
            // Make and model from moov/meta win over those from moov/udta/meta.
            info.make = either(std::move(facts.movie_items.make), std::move(facts.user_items.make));
            info.model = either(std::move(facts.movie_items.model), std::move(facts.user_items.model));
            // QuickTime files take their date from the movie header only. Other kinds fall back to
            // the creationdate text, preferring moov/meta over moov/udta/meta.
            if (kind == MediaKind::quicktime) {
                info.creation_date = facts.header_date;
                return info;
            }
            info.creation_date = facts.header_date;
            if (!info.creation_date) {
                auto text = facts.movie_items.creation_date ? facts.movie_items.creation_date : facts.user_items.creation_date;
                if (text)
                    info.creation_date = parse_item_date(*text);
            }
            return info;
        }
        // A size of 0 runs to the end of the file, so no moov can follow it.
        if (header->size == 0)
            return fail(parse_failed(errors::no_movie_box));
        // Refuses a size whose end would wrap past 64 bits.
        if (header->size > std::numeric_limits<std::uint64_t>::max() - position)
            return fail(parse_failed(errors::invalid_box_size_track));
        position += header->size;
    }
}

} // namespace velmora::file_lib::readers
