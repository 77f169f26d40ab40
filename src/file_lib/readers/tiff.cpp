#include "file_lib/readers/tiff.hpp"

#include "file_lib/readers/reader_errors.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory_resource>
#include <unordered_map>

namespace velmora::file_lib::readers {

namespace {

constexpr std::uint16_t forty_two = 42;
constexpr std::size_t header_bytes = 8;
constexpr std::size_t count_bytes = 2;
constexpr std::size_t entry_bytes = 12;
constexpr std::size_t next_offset_bytes = 4;
constexpr std::size_t inline_value_bytes = 4;
constexpr std::uint16_t type_ascii = tiff_type_ascii;
constexpr std::uint16_t type_long = 4;
constexpr std::uint16_t type_undefined = 7;
constexpr std::uint16_t type_ifd = 13; // TIFF Technical Note 1: a LONG that points at a directory
constexpr std::size_t typical_field_count = 64;
constexpr std::size_t typical_kept_count = 16; // when a filter keeps a few tags

// Element sizes of the TIFF 6.0 field types 1 to 12 (section 2, "Types"); 0 for any other code.
constexpr std::array<std::uint8_t, 13> type_sizes { 0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8 };

std::uint64_t element_size(std::uint16_t type) { return type < type_sizes.size() ? type_sizes[type] : 0; }

struct SubDirectory {
    ExifTag pointer;
    TagGroup from;
    TagGroup to;
};

// Exif 2.32, section 4.6.3: the pointers from IFD0 to the Exif and GPS directories, and from the
// Exif directory to the Interoperability directory.
constexpr std::array<SubDirectory, 3> sub_directories { {
    { tags::exif_ifd_pointer, TagGroup::tiff, TagGroup::exif },
    { tags::gps_ifd_pointer, TagGroup::tiff, TagGroup::gps },
    { tags::interoperability_ifd_pointer, TagGroup::exif, TagGroup::interop },
} };

constexpr bool is_pointer_tag(ExifTag tag)
{
    return std::ranges::any_of(sub_directories, [tag](const SubDirectory& sub) { return sub.pointer == tag; });
}

constexpr std::uint64_t pointer_tag_hint = [] {
    std::uint64_t hint = 0;
    for (auto const& sub : sub_directories)
        hint |= tag_hint_bit(sub.pointer);
    return hint;
}();

// Fields are known by image number and group, so directories are of one kind for each pair.
constexpr std::size_t group_count = 4; // tiff, Exif, GPS, Interop
constexpr std::size_t bucket_count = max_ifd_chain * group_count;

// One directory as read: a pointer that reaches it again adds nothing new, since the same bytes
// give the same fields, and is not read again.
struct Visit {
    std::uint8_t number;
    TagGroup group;
    std::uint32_t stamp; // when it was last reached: of two directories of one kind, the later counts
    std::uint64_t fields; // that one reading of it gives, those of its sub-directories included
    std::pmr::vector<std::uint32_t> subs; // the visits its pointers lead to, in entry order
};

// The walk's own bookkeeping lives in a buffer on the stack while a camera's few directories fit
// there, so an ordinary block allocates nothing for it; a fan-out block goes on to the heap.
constexpr std::size_t walk_arena_bytes = 2048;
constexpr std::size_t typical_visit_count = 8;

class TiffParser {
public:
    TiffParser(const TiffBlock& block, ByteOrder order, FieldFilter keep, std::vector<TiffField> room)
        : m_block(block)
        , m_order(order)
        , m_swapped((order == ByteOrder::big) != (std::endian::native == std::endian::big))
        , m_keep(keep)
        , m_hint(keep.keep ? keep.hint : ~std::uint64_t { 0 })
        , m_walk_hint(m_hint | pointer_tag_hint)
        , m_field_visits(&m_arena)
        , m_visits(&m_arena)
        , m_seen(&m_arena)
        , m_step_limit(max_walk_steps_per_entry_room * (block.size() / entry_bytes + 1))
    {
        // A camera's block holds a few dozen fields: room for them is made once.
        auto fields = m_keep.keep ? typical_kept_count : typical_field_count;
        m_fields = std::move(room);
        m_fields.clear();
        m_fields.reserve(fields);
        m_field_visits.reserve(fields);
        m_visits.reserve(typical_visit_count);
        m_latest.fill(no_visit);
    }

    Result<void> parse_chain(std::uint32_t first_offset)
    {
        std::uint64_t offset = first_offset;
        for (std::size_t number = 0; offset != 0; ++number) {
            if (number == max_ifd_chain)
                return fail(errors::ifd_count_limit);
            offset = TRY(parse_directory(offset, static_cast<std::uint8_t>(number), TagGroup::tiff)).next;
        }
        return {};
    }

    // The fields in the order a reading of every pointer would have left them: a directory
    // reached again after another of its kind is moved behind that one's fields.
    std::vector<TiffField> take_fields()
    {
        if (m_reordered) {
            std::vector<std::uint32_t> order(m_fields.size());
            for (std::uint32_t i = 0; i < order.size(); ++i)
                order[i] = i;
            std::ranges::stable_sort(order, {}, [&](std::uint32_t i) { return m_visits[m_field_visits[i]].stamp; });
            std::vector<TiffField> sorted;
            sorted.reserve(order.size());
            for (auto i : order)
                sorted.push_back(m_fields[i]);
            return sorted;
        }
        return std::move(m_fields);
    }

private:
    static constexpr std::uint32_t no_visit = ~std::uint32_t { 0 };

    struct Directory {
        std::uint32_t visit;
        std::uint32_t next;
    };

    // The caller has checked that the bytes lie within what was read.
    template<typename Number> Number number_at(const std::byte* at) const
    {
        Number value;
        std::memcpy(&value, at, sizeof value);
        return m_swapped ? std::byteswap(value) : value;
    }

    static std::size_t bucket_of(std::uint8_t number, TagGroup group) { return number * group_count + static_cast<std::size_t>(group); }

    // Every directory read and every pointer followed is a step; a block that asks for more
    // steps than its size allows is built to hold the reader.
    Result<void> step(std::uint64_t steps)
    {
        if (steps > m_step_limit - m_steps)
            return fail(errors::too_many_fields);
        m_steps += steps;
        return {};
    }

    // Fields that a reading adds, counted as if every pointer were read anew: a block is refused
    // where it would have been had each of them been.
    Result<void> count_fields(std::uint64_t fields)
    {
        if (fields > max_tiff_fields - m_field_count)
            return fail(errors::too_many_fields);
        m_field_count += fields;
        return {};
    }

    std::uint32_t begin_visit(std::uint8_t number, TagGroup group)
    {
        auto index = static_cast<std::uint32_t>(m_visits.size());
        m_visits.push_back({ number, group, ++m_clock, 0, std::pmr::vector<std::uint32_t>(&m_arena) });
        m_latest[bucket_of(number, group)] = index;
        return index;
    }

    // Reads one directory and the sub-directories it points to; gives its visit and its
    // next-directory offset. Each level keeps its own entries, since a sub-directory is read
    // while they are walked.
    Result<Directory> parse_directory(std::uint64_t offset, std::uint8_t number, TagGroup group)
    {
        auto size = m_block.size();
        if (offset > size || size - offset < count_bytes)
            return fail(errors::truncated_ifd_count);
        std::vector<std::byte> scratch;
        auto count_field = TRY(m_block.read(offset, count_bytes, scratch, errors::truncated_ifd_count));
        auto count = *ByteCursor(count_field, m_order).u16();
        auto entries_start = offset + count_bytes;
        auto remaining = size - entries_start;
        std::uint64_t entries_size = std::uint64_t { count } * entry_bytes;
        if (entries_size > remaining)
            return fail(errors::truncated_ifd);
        TRY(step(std::uint64_t { count } + 1));
        auto visit = begin_visit(number, group);
        auto fields_before = m_field_count;
        // The next offset is read with the entries when it is there, saving a read.
        bool has_next = remaining - entries_size >= next_offset_bytes;
        auto read_size = static_cast<std::size_t>(entries_size + (has_next ? next_offset_bytes : 0));
        auto entries = TRY(m_block.read(entries_start, read_size, scratch, errors::truncated_ifd));
        if (m_swapped)
            TRY(parse_entries<true>(entries.data(), entries_start, count, visit, number, group));
        else
            TRY(parse_entries<false>(entries.data(), entries_start, count, visit, number, group));
        if (!has_next)
            return fail(errors::truncated_next_ifd);
        m_visits[visit].fields = m_field_count - fields_before;
        return Directory { visit, number_at<std::uint32_t>(entries.data() + entries_size) };
    }

    template<bool Swapped, typename Number> static Number load(const std::byte* at)
    {
        Number value;
        std::memcpy(&value, at, sizeof value);
        return Swapped ? std::byteswap(value) : value;
    }

    // The entries of one directory, for one byte order. An entry whose tag's bit is clear in the
    // walk's hint, nearly every one of a block, is no pointer and no field kept: it takes
    // parse_entry's checks and listing and nothing more, its counts kept in registers. The others
    // go on to parse_marked_entry.
    template<bool Swapped>
    Result<void> parse_entries(const std::byte* entries, std::uint64_t start, std::size_t count, std::uint32_t visit, std::uint8_t number,
        TagGroup group)
    {
        auto size = m_block.size();
        auto walk_hint = m_walk_hint;
        auto field_count = m_field_count;
        auto listed = m_listed;
        const std::byte* const end = entries + count * entry_bytes;
        for (auto entry = entries; entry != end; entry += entry_bytes) {
            auto tag = load<Swapped, std::uint16_t>(entry);
            if ((walk_hint & tag_hint_bit(tag)) != 0) {
                m_field_count = field_count;
                m_listed = listed;
                TRY(parse_marked_entry<Swapped>(entry, start + static_cast<std::uint64_t>(entry - entries), tag, visit, number, group));
                field_count = m_field_count;
                listed = m_listed;
                continue;
            }
            if (field_count >= max_tiff_fields) {
                m_field_count = field_count;
                return fail(errors::too_many_fields);
            }
            ++field_count;
            auto value_bytes = element_size(load<Swapped, std::uint16_t>(entry + 2)) * load<Swapped, std::uint32_t>(entry + 4);
            if (value_bytes > inline_value_bytes) {
                auto value_offset = load<Swapped, std::uint32_t>(entry + 8);
                if (value_offset > size || value_bytes > size - value_offset) {
                    m_field_count = field_count;
                    return fail(errors::truncated_field_value);
                }
            }
            ++listed;
        }
        m_field_count = field_count;
        m_listed = listed;
        return {};
    }

    // An entry of a pointer's tag, or of a tag the filter may keep.
    template<bool Swapped>
    Result<void> parse_marked_entry(const std::byte* entry, std::uint64_t at, ExifTag tag, std::uint32_t visit, std::uint8_t number,
        TagGroup group)
    {
        if (is_pointer_tag(tag))
            return parse_entry(entry, at, visit, number, group);
        if (m_field_count >= max_tiff_fields)
            return fail(errors::too_many_fields);
        ++m_field_count;
        auto type = load<Swapped, std::uint16_t>(entry + 2);
        auto elements = load<Swapped, std::uint32_t>(entry + 4);
        auto value_bytes = element_size(type) * elements;
        std::uint64_t position = at + 8;
        if (value_bytes > inline_value_bytes) {
            auto value_offset = load<Swapped, std::uint32_t>(entry + 8);
            auto size = m_block.size();
            if (value_offset > size || value_bytes > size - value_offset)
                return fail(errors::truncated_field_value);
            position = value_offset;
        }
        ++m_listed;
        if ((m_hint & tag_hint_bit(tag)) == 0)
            return {};
        TiffField field { number, group, tag, type, elements, at + 8, position };
        if (m_keep.keep && !m_keep.keep(field))
            return {};
        m_fields.push_back(field);
        m_field_visits.push_back(visit);
        return {};
    }

    // entry points at the entry's 12 bytes; at is where they stand in the block.
    Result<void> parse_entry(const std::byte* entry, std::uint64_t at, std::uint32_t visit, std::uint8_t number, TagGroup group)
    {
        TRY(count_fields(1));
        TiffField field;
        field.ifd_number = number;
        field.group = group;
        field.tag = number_at<std::uint16_t>(entry);
        field.type = number_at<std::uint16_t>(entry + 2);
        field.count = number_at<std::uint32_t>(entry + 4);
        field.value_field_offset = at + 8;
        field.value_position = field.value_field_offset;
        auto value_offset = number_at<std::uint32_t>(entry + 8);
        auto value_bytes = element_size(field.type) * field.count;
        if (value_bytes > inline_value_bytes) {
            auto size = m_block.size();
            if (value_offset > size || value_bytes > size - value_offset)
                return fail(errors::truncated_field_value);
            field.value_position = value_offset;
        }
        // Only a pointer's tag can repeat the last pointer, and only a pointer leads on.
        bool pointer = is_pointer_tag(field.tag);
        bool repeats = pointer && repeats_last_pointer(field, value_offset, visit);
        if (!repeats) {
            ++m_listed;
            if (m_keep.keeps(field)) {
                m_fields.push_back(field);
                m_field_visits.push_back(visit);
            }
        }
        if (!pointer)
            return {};
        for (auto const& sub : sub_directories) {
            if (sub.from != group || sub.pointer != field.tag)
                continue;
            if ((field.type != type_long && field.type != type_ifd) || field.count != 1)
                return fail(errors::invalid_pointer);
            // What was listed last once this pointer is followed: its own field, or when it repeats,
            // what the pointer before it left. Fields its directory adds stand in a directory that
            // has been read to its end, which no entry read later is in: none of them is repeated.
            auto listed = m_listed;
            auto last = repeats ? m_last_pointer.last : LastListed { visit, field.tag, field.type, field.count };
            auto reached = TRY(reach_sub_directory(value_offset, number, sub.to));
            if (!repeats)
                m_visits[visit].subs.push_back(reached);
            if (m_listed != listed)
                last = LastListed { no_visit, 0, 0, 0 };
            m_last_pointer = { m_listed, value_offset, last };
        }
        return {};
    }

    // A pointer entry right behind the same one leads where it led, to the latest directory of
    // its kind, so it adds nothing: neither a field of its own, which would have the same value
    // text, nor a step to replay.
    bool repeats_last_pointer(const TiffField& field, std::uint32_t value_offset, std::uint32_t visit) const
    {
        if (field.type != type_long || field.count != 1 || m_listed == 0 || m_listed != m_last_pointer.fields)
            return false;
        auto const& last = m_last_pointer.last;
        return last.visit == visit && last.tag == field.tag && last.type == type_long && last.count == 1
            && m_last_pointer.target == value_offset;
    }

    std::optional<std::uint32_t> seen_visit(std::uint64_t key) const
    {
        for (std::size_t i = 0; i < m_few_seen_count; ++i) {
            if (m_few_seen[i].key == key)
                return m_few_seen[i].visit;
        }
        if (m_few_seen_count < m_few_seen.size())
            return std::nullopt;
        auto seen = m_seen.find(key);
        return seen == m_seen.end() ? std::nullopt : std::optional<std::uint32_t>(seen->second);
    }

    Result<std::uint32_t> reach_sub_directory(std::uint32_t offset, std::uint8_t number, TagGroup group)
    {
        auto key = std::uint64_t { offset } | std::uint64_t { number } << 32 | static_cast<std::uint64_t>(group) << 40;
        if (auto seen = seen_visit(key)) {
            TRY(step(1));
            TRY(count_fields(m_visits[*seen].fields));
            TRY(reach_again(*seen));
            return *seen;
        }
        auto directory = TRY(parse_directory(offset, number, group));
        if (directory.next != 0)
            return fail(errors::unexpected_next_ifd);
        if (m_few_seen_count < m_few_seen.size())
            m_few_seen[m_few_seen_count++] = { key, directory.visit };
        else
            m_seen.emplace(key, directory.visit);
        return directory.visit;
    }

    // A directory reached again while it is still the latest of its kind changes nothing. Behind
    // another one of its kind it becomes the latest, and so do the sub-directories it leads to.
    Result<void> reach_again(std::uint32_t index)
    {
        auto& latest = m_latest[bucket_of(m_visits[index].number, m_visits[index].group)];
        if (latest == index)
            return {};
        latest = index;
        m_visits[index].stamp = ++m_clock;
        m_reordered = true;
        for (std::size_t i = 0; i < m_visits[index].subs.size(); ++i) {
            TRY(step(1));
            TRY(reach_again(m_visits[index].subs[i]));
        }
        return {};
    }

    const TiffBlock& m_block;
    ByteOrder m_order;
    bool m_swapped; // the block's byte order is not the machine's
    FieldFilter m_keep;
    std::uint64_t m_hint; // the filter's hint, every bit set when it keeps every field
    std::uint64_t m_walk_hint; // and the bits of the pointers' tags
    std::array<std::byte, walk_arena_bytes> m_arena_bytes; // left uninitialised: the arena hands it out
    std::pmr::monotonic_buffer_resource m_arena { m_arena_bytes.data(), m_arena_bytes.size() };
    std::vector<TiffField> m_fields;
    std::pmr::vector<std::uint32_t> m_field_visits; // beside m_fields: the visit each field was read in
    std::pmr::vector<Visit> m_visits;
    // Sub-directories by offset, image and group: a camera's few in a list, which costs less to
    // make and search than a map; the many of a block that fans out go on into the map.
    struct Seen {
        std::uint64_t key;
        std::uint32_t visit;
    };
    std::array<Seen, 8> m_few_seen; // left uninitialised past m_few_seen_count
    std::size_t m_few_seen_count = 0;
    std::pmr::unordered_map<std::uint64_t, std::uint32_t> m_seen;
    // A field as the walk lists it, kept or not: a pointer entry right behind it may repeat it.
    struct LastListed {
        std::uint32_t visit;
        ExifTag tag;
        std::uint16_t type;
        std::uint32_t count;
    };
    std::size_t m_listed = 0;
    std::array<std::uint32_t, bucket_count> m_latest {}; // the visit last reached, by image and group
    struct LastPointer {
        std::size_t fields; // how many fields were listed once it was followed
        std::uint32_t target;
        LastListed last; // the field listed last by then
    } m_last_pointer {};
    std::uint32_t m_clock = 0;
    bool m_reordered = false;
    std::uint64_t m_field_count = 0;
    std::uint64_t m_steps = 0;
    std::uint64_t m_step_limit;
};

template<typename T>
SmallNumbers<T> read_elements(ByteCursor& cursor, std::size_t count, auto read_one)
{
    SmallNumbers<T> elements;
    elements.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        elements.push_back(read_one(cursor));
    return elements;
}

} // namespace

// A moved vector keeps its storage, so a view into the owned bytes stays valid.
TiffBlock::TiffBlock(TiffBlock&& other) noexcept
    : m_owned(std::move(other.m_owned))
    , m_memory(other.m_memory)
    , m_source(other.m_source)
    , m_size(other.m_size)
{
}

TiffBlock& TiffBlock::operator=(TiffBlock&& other) noexcept
{
    m_owned = std::move(other.m_owned);
    m_memory = other.m_memory;
    m_source = other.m_source;
    m_size = other.m_size;
    return *this;
}

void TiffBlock::own_memory()
{
    if (m_source) {
        m_memory = {};
    } else if (m_owned.empty()) {
        m_owned.assign(m_memory.begin(), m_memory.end());
        m_memory = m_owned;
    }
}

Result<Bytes> TiffBlock::read_source(std::uint64_t offset, std::size_t count, std::vector<std::byte>& scratch, const char* short_error) const
{
    scratch.resize(count);
    TRY(m_source->seek(offset));
    if (TRY(m_source->read(scratch)) != count)
        return fail(short_error);
    return Bytes(scratch);
}

Result<ExifRecord> parse_tiff(TiffBlock block, FieldFilter keep, std::vector<TiffField> room)
{
    if (block.size() < header_bytes)
        return fail(errors::truncated_tiff_header);
    std::vector<std::byte> scratch;
    auto header = TRY(block.read(0, header_bytes, scratch, errors::truncated_tiff_header));
    ByteCursor cursor(header);
    auto mark = as_text(*cursor.take(2));
    ByteOrder order;
    if (mark == "II")
        order = ByteOrder::little;
    else if (mark == "MM")
        order = ByteOrder::big;
    else
        return fail(errors::invalid_byte_order);
    cursor.set_order(order);
    if (*cursor.u16() != forty_two)
        return fail(errors::invalid_forty_two);
    auto first_offset = *cursor.u32();

    TiffParser parser(block, order, keep, std::move(room));
    TRY(parser.parse_chain(first_offset));
    auto fields = parser.take_fields();
    return ExifRecord(std::move(block), order, std::move(fields));
}

Result<ExifRecord> parse_tiff(std::vector<std::byte> block, FieldFilter keep) { return parse_tiff(TiffBlock(std::move(block)), keep); }

const TiffField* ExifRecord::find(TagGroup group, ExifTag tag) const
{
    for (auto it = m_fields.rbegin(); it != m_fields.rend(); ++it) {
        if (it->ifd_number == 0 && it->group == group && it->tag == tag)
            return &*it;
    }
    return nullptr;
}

std::optional<ExifValue> ExifRecord::lookup(TagGroup group, ExifTag tag) const
{
    auto field = find(group, tag);
    if (!field)
        return std::nullopt;
    return value_of(*field);
}

ExifValue ExifRecord::value_of(const TiffField& field) const
{
    auto value = read_value(field);
    if (!value)
        return UnknownType { field.type, field.count, field.value_field_offset };
    return std::move(*value);
}

Result<std::string_view> ExifRecord::read_ascii(const TiffField& field, std::vector<std::byte>& scratch) const
{
    auto count = static_cast<std::size_t>(std::min<std::uint64_t>(field.count, max_value_elements));
    return as_text(TRY(m_block.read(field.value_position, count, scratch, errors::truncated_field_value)));
}

namespace {

template<typename Number> Number number_in_order(const std::byte* at, ByteOrder order)
{
    Number value;
    std::memcpy(&value, at, sizeof value);
    return (order == ByteOrder::big) != (std::endian::native == std::endian::big) ? std::byteswap(value) : value;
}

} // namespace

// A camera's value lies in the block's memory, and is read there at once.
Result<std::uint16_t> ExifRecord::read_short(const TiffField& field) const
{
    if (auto at = m_block.in_memory(field.value_position, sizeof(std::uint16_t)))
        return number_in_order<std::uint16_t>(at, m_order);
    std::vector<std::byte> scratch;
    auto bytes = TRY(m_block.read(field.value_position, sizeof(std::uint16_t), scratch, errors::truncated_field_value));
    return *ByteCursor(bytes, m_order).u16();
}

Result<Rational> ExifRecord::read_rational(const TiffField& field) const
{
    if (auto at = m_block.in_memory(field.value_position, 2 * sizeof(std::uint32_t)))
        return Rational { number_in_order<std::uint32_t>(at, m_order), number_in_order<std::uint32_t>(at + 4, m_order) };
    std::vector<std::byte> scratch;
    auto bytes = TRY(m_block.read(field.value_position, 2 * sizeof(std::uint32_t), scratch, errors::truncated_field_value));
    ByteCursor cursor(bytes, m_order);
    auto numerator = *cursor.u32();
    return Rational { numerator, *cursor.u32() };
}

// Every value's bytes were checked to lie within the block when its entry was read. Only the
// first max_value_elements elements are read: that far is enough for any text within the bound.
Result<ExifValue> ExifRecord::read_value(const TiffField& field) const
{
    auto size = element_size(field.type);
    if (size == 0)
        return UnknownType { field.type, field.count, field.value_field_offset };
    auto count = static_cast<std::size_t>(std::min<std::uint64_t>(field.count, max_value_elements));
    std::vector<std::byte> scratch;
    auto bytes = TRY(m_block.read(field.value_position, count * size, scratch, errors::truncated_field_value));
    ByteCursor cursor(bytes, m_order);
    auto u8 = [](ByteCursor& c) { return *c.u8(); };
    auto u16 = [](ByteCursor& c) { return *c.u16(); };
    auto u32 = [](ByteCursor& c) { return *c.u32(); };
    switch (field.type) {
    case 1:
        return read_elements<std::uint8_t>(cursor, count, u8);
    case type_ascii:
        return split_ascii(as_text(bytes));
    case tiff_type_short:
        return read_elements<std::uint16_t>(cursor, count, u16);
    case 4:
        return read_elements<std::uint32_t>(cursor, count, u32);
    case tiff_type_rational:
        return read_elements<Rational>(cursor, count, [&](ByteCursor& c) {
            auto numerator = *c.u32();
            return Rational { numerator, *c.u32() };
        });
    case 6:
        return read_elements<std::int8_t>(cursor, count, [&](ByteCursor& c) { return static_cast<std::int8_t>(*c.u8()); });
    case type_undefined: {
        UndefinedBytes value;
        value.bytes.reserve(bytes.size());
        for (auto b : bytes)
            value.bytes.push_back(std::to_integer<std::uint8_t>(b));
        return value;
    }
    case 8:
        return read_elements<std::int16_t>(cursor, count, [&](ByteCursor& c) { return static_cast<std::int16_t>(*c.u16()); });
    case 9:
        return read_elements<std::int32_t>(cursor, count, [&](ByteCursor& c) { return static_cast<std::int32_t>(*c.u32()); });
    case 10:
        return read_elements<SRational>(cursor, count, [&](ByteCursor& c) {
            auto numerator = static_cast<std::int32_t>(*c.u32());
            return SRational { numerator, static_cast<std::int32_t>(*c.u32()) };
        });
    case 11:
        return read_elements<float>(cursor, count, [&](ByteCursor& c) { return std::bit_cast<float>(*c.u32()); });
    default: // 12, DOUBLE
        return read_elements<double>(cursor, count, [&](ByteCursor& c) { return std::bit_cast<double>(*c.u64()); });
    }
}

} // namespace velmora::file_lib::readers
