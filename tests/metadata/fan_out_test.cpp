#include "builders.hpp"

#include "file_lib/exif_general_text.hpp"
#include "file_lib/exif_tags.hpp"
#include "file_lib/readers/buffered_reader.hpp"
#include "file_lib/readers/byte_source.hpp"
#include "file_lib/readers/exif_reader.hpp"
#include "file_lib/readers/media_probe.hpp"
#include "file_lib/readers/tiff.hpp"

#include <gtest/gtest.h>

#include <array>
#include <map>

namespace velmora::test {
namespace {

using namespace file_lib;
using readers::TagGroup;

// Counts the reads that start at each position.
class CountingSource final : public readers::ByteSource {
public:
    explicit CountingSource(const ByteVector& bytes)
        : m_inner(bytes)
    {
    }

    Result<std::size_t> read(std::span<std::byte> out) override
    {
        ++m_reads[m_position];
        auto got = TRY(m_inner.read(out));
        m_position += got;
        return got;
    }
    Result<void> seek(std::uint64_t position) override
    {
        m_position = position;
        return m_inner.seek(position);
    }
    Result<std::uint64_t> size() override { return m_inner.size(); }

    int reads_at(std::uint64_t position) const
    {
        auto found = m_reads.find(position);
        return found == m_reads.end() ? 0 : found->second;
    }
    int reads() const
    {
        int total = 0;
        for (auto const& [position, count] : m_reads)
            total += count;
        return total;
    }

private:
    readers::MemorySource m_inner;
    std::uint64_t m_position = 0;
    std::map<std::uint64_t, int> m_reads;
};

// As a file is read: its first bytes land in the buffer in one read, the rest where the
// directories point.
struct FileRead {
    explicit FileRead(const ByteVector& file)
        : source(file)
    {
        filled = *source.read(std::span(buffer).first(readers::first_read_bytes));
    }

    Result<readers::ExifRecord> record()
    {
        readers::BufferedReader reader(source, buffer, filled);
        auto read = readers::read_exif_record(reader, source);
        if (read)
            read->own_memory();
        return read;
    }

    CountingSource source;
    std::array<std::byte, readers::image_buffer_bytes> buffer {};
    std::size_t filled = 0;
};

std::optional<std::string> text_of(const readers::ExifRecord& record, TagGroup group, ExifTag tag)
{
    auto field = record.find(group, tag);
    if (!field)
        return std::nullopt;
    auto value = record.read_value(*field);
    if (!value)
        return value.error();
    return exif_general_text(*value);
}

struct FanOutCase {
    const char* name;
    FanOut shape;
    // Make, Exif's two and GPS's one, and of each run of pointers the first and, when its
    // directory's fields stand between them, the second: a run adds nothing more.
    std::size_t fields;
};

const FanOutCase fan_outs[] = {
    { "Exif pointers to one directory, its Interop pointers to one more", { 1300, 0, 800 }, 1 + 2 + 2 + 1 },
    { "GPS pointers to one directory", { 1, 3000, 0 }, 1 + 1 + 2 + 2 + 1 },
    { "every kind of pointer", { 1000, 1000, 1000 }, 1 + 2 + 2 + 1 + 2 + 1 },
};

// A pointer that reaches a directory read already adds nothing: the facts are those of one
// reading, and each directory is read once, however many pointers lead there.
TEST(PointerFanOut, EachDirectoryIsReadOnce)
{
    for (auto const& c : fan_outs) {
        for (auto order : { ByteOrder::big, ByteOrder::little }) {
            for (bool in_jpeg : { false, true }) {
                SCOPED_TRACE(testing::Message() << c.name << (order == ByteOrder::big ? ", MM" : ", II")
                                                << (in_jpeg ? ", in a JPEG" : ", a TIFF file"));
                auto block = fan_out_tiff(c.shape, order);
                auto file = in_jpeg ? jpeg_soi() + jpeg_exif_segment(block.bytes) + jpeg_eoi() : block.bytes;
                FileRead read(file);
                auto record = read.record();
                ASSERT_TRUE(record) << record.error();
                EXPECT_EQ(text_of(*record, TagGroup::tiff, tags::make), "\"Canon\"");
                EXPECT_EQ(text_of(*record, TagGroup::exif, tags::date_time_original), "\"2024:05:01 08:30:00\"");
                EXPECT_EQ(text_of(*record, TagGroup::exif, tags::lens_model), "\"fan\"");
                EXPECT_EQ(text_of(*record, TagGroup::gps, 1), c.shape.gps_pointers ? std::optional("\"N\"") : std::nullopt);
                EXPECT_EQ(record->fields().size(), c.fields);
                if (in_jpeg)
                    continue;
                // The count, then the entries with the next offset.
                EXPECT_EQ(read.source.reads_at(block.exif_offset), 1);
                EXPECT_LE(read.source.reads_at(block.interop_offset), 1);
                EXPECT_LE(read.source.reads_at(block.gps_offset), 1);
                EXPECT_LE(read.source.reads(), 12);
            }
        }
    }
}

// Of two directories of one kind the one read last counts, and a directory reached again after
// the other counts as read again: the facts are those of a reading of every pointer.
TEST(PointerFanOut, ADirectoryReachedAgainCountsAsReadLast)
{
    struct Case {
        std::vector<int> exif_pointers; // 0 to the first Exif directory, 1 to the second
        const char* lens;
        const char* interop_index;
    };
    const Case cases[] = {
        { { 0, 1, 0 }, "\"one\"", "\"R98\"" },
        { { 0, 1, 0, 1 }, "\"two\"", "\"THM\"" },
        { { 0, 0, 1 }, "\"two\"", "\"THM\"" },
        { { 1, 0, 0 }, "\"one\"", "\"R98\"" },
    };
    for (auto const& c : cases) {
        for (auto order : { ByteOrder::big, ByteOrder::little }) {
            TiffBuilder tiff(order);
            auto ifd0 = tiff.directory();
            std::array exif { tiff.directory(), tiff.directory() };
            std::array interop { tiff.directory(), tiff.directory() };
            for (auto to : c.exif_pointers)
                tiff.pointer(ifd0, tags::exif_ifd_pointer, exif[to]);
            tiff.ascii(exif[0], tags::lens_model, std::string_view("one\0", 4));
            tiff.pointer(exif[0], tags::interoperability_ifd_pointer, interop[0]);
            tiff.ascii(exif[1], tags::lens_model, std::string_view("two\0", 4));
            tiff.rational(exif[1], tags::f_number, 28, 10);
            tiff.pointer(exif[1], tags::interoperability_ifd_pointer, interop[1]);
            tiff.ascii(interop[0], 1, std::string_view("R98\0", 4)); // InteroperabilityIndex
            tiff.ascii(interop[1], 1, std::string_view("THM\0", 4));
            auto record = readers::parse_tiff(tiff.build());
            ASSERT_TRUE(record) << record.error();
            EXPECT_EQ(text_of(*record, TagGroup::exif, tags::lens_model), c.lens);
            EXPECT_EQ(text_of(*record, TagGroup::exif, tags::f_number), "28/10");
            EXPECT_EQ(text_of(*record, TagGroup::interop, 1), c.interop_index);
            EXPECT_EQ(record->fields().size(), c.exif_pointers.size() + 7);
        }
    }
}

// Only entries whose value texts are alike stand for each other: a pointer of type IFD has the
// position of its entry in its text, so each of a run of them is kept.
TEST(PointerFanOut, PointersOfTypeIfdAreKeptEach)
{
    TiffBuilder tiff;
    auto ifd0 = tiff.directory();
    auto exif = tiff.directory();
    for (int i = 0; i < 3; ++i)
        tiff.entry_at(ifd0, tags::exif_ifd_pointer, 13, 1, 8 + 2 + 3 * 12 + 4);
    tiff.ascii(exif, tags::lens_model, std::string_view("one\0", 4));
    ASSERT_EQ(tiff.offset_of(exif), 8 + 2 + 3 * 12 + 4);
    auto record = readers::parse_tiff(tiff.build());
    ASSERT_TRUE(record) << record.error();
    EXPECT_EQ(record->fields().size(), 4u);
    // Header 8, count 2, two entries, then the third's tag, type and count.
    EXPECT_EQ(text_of(*record, TagGroup::tiff, tags::exif_ifd_pointer), "unknown value (type=13, count=1, offset=0x2a)");
    EXPECT_EQ(text_of(*record, TagGroup::exif, tags::lens_model), "\"one\"");
}

// Blocks built so that every pointer asks for new work end on the bound of the block's size,
// with the text the field limit gives.
TEST(PointerFanOut, WorkIsBoundedByTheBlocksSize)
{
    // Two Exif directories reached in turn, each leading in turn to two Interop directories:
    // every pointer makes the other directory the latest again.
    auto alternating = [](ByteOrder order) {
        TiffBuilder tiff(order);
        auto ifd0 = tiff.directory();
        std::array exif { tiff.directory(), tiff.directory() };
        std::array interop { tiff.directory(), tiff.directory() };
        for (int i = 0; i < 1300; ++i)
            tiff.pointer(ifd0, tags::exif_ifd_pointer, exif[i % 2]);
        for (auto dir : exif) {
            for (int i = 0; i < 800; ++i)
                tiff.pointer(dir, tags::interoperability_ifd_pointer, interop[i % 2]);
        }
        return tiff.build();
    };
    // A run of entries of which each begins a directory of 1,000 entries, the entries after it:
    // its count is the last two bytes of the entry before, its next offset the zero tag and type
    // of the entry after its last. 2,000 GPS pointers lead to 2,000 such directories.
    auto overlapping = [](ByteOrder order) {
        constexpr std::uint16_t run_count = 1000;
        TiffBuilder tiff(order);
        auto ifd0 = tiff.directory();
        auto run = tiff.directory();
        ByteVector value { std::byte { 0 }, std::byte { 0 }, std::byte { run_count >> 8 }, std::byte { run_count & 0xFF } };
        if (order == ByteOrder::little)
            std::swap(value[2], value[3]);
        for (int i = 0; i < 3100; ++i)
            tiff.entry(run, 0, 0, 0, value);
        // The pointers' count is known before the run's offset: it lies after IFD0.
        auto run_entries = tiff.offset_of(run) + 2 + 2000 * 12;
        for (std::uint32_t i = 0; i < 2000; ++i)
            tiff.entry_at(ifd0, tags::gps_ifd_pointer, 4, 1, run_entries + 12 * i + 10);
        return tiff.build();
    };
    for (auto order : { ByteOrder::big, ByteOrder::little }) {
        for (auto const& [name, block] : { std::pair { "alternating", alternating(order) }, std::pair { "overlapping", overlapping(order) } }) {
            for (bool in_jpeg : { false, true }) {
                SCOPED_TRACE(testing::Message() << name << (in_jpeg ? " in a JPEG" : " in a TIFF file"));
                auto file = in_jpeg ? jpeg_soi() + jpeg_exif_segment(block) + jpeg_eoi() : block;
                FileRead read(file);
                auto record = read.record();
                ASSERT_FALSE(record);
                EXPECT_EQ(record.error(), "Too many IFD entries");
                EXPECT_LT(read.source.reads(), 10'000);
            }
        }
    }
}

// A record that keeps a few fields keeps exactly those that a record of every field holds, in its
// order, however the pointers run: the walk is the same, only what it keeps differs.
TEST(PointerFanOut, AFilteredRecordKeepsTheFullRecordsFields)
{
    using Filter = bool (*)(const readers::TiffField&);
    auto is_pointer = [](ExifTag tag) {
        return tag == tags::exif_ifd_pointer || tag == tags::gps_ifd_pointer || tag == tags::interoperability_ifd_pointer;
    };
    static constexpr auto no_pointers = [](const readers::TiffField& field) {
        return field.tag != tags::exif_ifd_pointer && field.tag != tags::gps_ifd_pointer
            && field.tag != tags::interoperability_ifd_pointer;
    };
    static constexpr auto two_facts = [](const readers::TiffField& field) {
        return field.ifd_number == 0 && (field.tag == tags::make || field.tag == tags::lens_model);
    };
    const std::pair<const char*, Filter> filters[] = { { "no pointers", +no_pointers }, { "two facts", +two_facts } };

    std::vector<std::pair<std::string, ByteVector>> blocks;
    for (auto order : { ByteOrder::big, ByteOrder::little }) {
        for (auto const& c : fan_outs)
            blocks.emplace_back(c.name, fan_out_tiff(c.shape, order).bytes);
        // Pointers that lead back and forth between two Exif directories, and a run of one.
        TiffBuilder tiff(order);
        auto ifd0 = tiff.directory();
        std::array exif { tiff.directory(), tiff.directory() };
        tiff.ascii(ifd0, tags::make, std::string_view("Canon\0", 6));
        for (auto to : { 0, 1, 1, 0, 1, 0, 0 })
            tiff.pointer(ifd0, tags::exif_ifd_pointer, exif[to]);
        tiff.ascii(exif[0], tags::lens_model, std::string_view("one\0", 4));
        tiff.ascii(exif[1], tags::lens_model, std::string_view("two\0", 4));
        blocks.emplace_back("back and forth", tiff.build());
    }
    for (auto const& [name, bytes] : blocks) {
        auto full = readers::parse_tiff(bytes);
        ASSERT_TRUE(full) << name << ": " << full.error();
        for (auto const& [filter_name, filter] : filters) {
            SCOPED_TRACE(testing::Message() << name << ", " << filter_name);
            auto kept = readers::parse_tiff(bytes, filter);
            ASSERT_TRUE(kept) << kept.error();
            std::vector<std::uint64_t> expected, got;
            for (auto const& field : full->fields()) {
                if (filter(field))
                    expected.push_back(field.value_field_offset);
            }
            for (auto const& field : kept->fields())
                got.push_back(field.value_field_offset);
            EXPECT_EQ(got, expected);
            EXPECT_EQ(text_of(*kept, TagGroup::exif, tags::lens_model), text_of(*full, TagGroup::exif, tags::lens_model));
            if (filter != +two_facts)
                continue;
            // A hint of the tags kept, with the bit of another beside them, keeps the same fields.
            auto hint = readers::tag_hint_bit(tags::make) | readers::tag_hint_bit(tags::lens_model) | readers::tag_hint_bit(tags::model);
            auto hinted = readers::parse_tiff(bytes, { filter, hint });
            ASSERT_TRUE(hinted) << hinted.error();
            got.clear();
            for (auto const& field : hinted->fields())
                got.push_back(field.value_field_offset);
            EXPECT_EQ(got, expected) << "hinted";
        }
        EXPECT_TRUE(std::ranges::any_of(full->fields(), [&](auto const& field) { return is_pointer(field.tag); }));
    }
}

} // namespace
} // namespace velmora::test
