/*
 * Tests read_track on MP4, QuickTime and WebM files built in memory. It checks the creation date,
 * make and model reported, and the exact error text for malformed or cut-off input. read_video
 * splits each file the way the tests feed it: the first 128 bytes go in as an in-memory head, and
 * the rest is read through a CountingSource placed after them. That split also lets a test measure
 * how many bytes the reader asked for. QuickTime files are built from ftyp, mdat and moov boxes
 * carrying Apple key and item metadata, and Matroska files from EBML elements. parse_item_date is
 * tested on its own for the ISO date forms those items use.
 */
#include "builders.hpp"

#include "file_lib/readers/byte_source.hpp"
#include "file_lib/readers/track_reader.hpp"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

using namespace file_lib;
using readers::MediaKind;
using readers::TrackInfo;
using namespace std::chrono;

// Seconds from 1904-01-01 to 1970-01-01. A movie-header time of mac_epoch reads back as
// 1970-01-01, and a time of 0 as 1904-01-01.
constexpr std::int64_t mac_epoch = 2082844800;

// A source that counts what it is asked to read, to show that large boxes are seeked over.
class CountingSource final : public readers::ByteSource {
public:
    explicit CountingSource(const ByteVector& bytes)
        : m_inner(bytes)
    {
    }
    // Counts the size requested rather than the bytes delivered, so a short read at the end of the
    // file still counts in full.
    Result<std::size_t> read(std::span<std::byte> out) override
    {
        m_asked += out.size();
        return m_inner.read(out);
    }
    // Seeks and size queries pass straight through and add nothing, so bytes the reader skips by
    // seeking never show in asked().
    Result<void> seek(std::uint64_t position) override { return m_inner.seek(position); }
    Result<std::uint64_t> size() override { return m_inner.size(); }
    std::size_t asked() const { return m_asked; }

private:
    readers::MemorySource m_inner;
    std::size_t m_asked = 0;
};

// The source starts right after the head. read_track therefore sees the first 128 bytes or fewer
// only through head and must pull the rest from source. When asked is given, it receives the total
// the reader requested.
Result<TrackInfo> read_video(const ByteVector& file, MediaKind kind, std::size_t* asked = nullptr)
{
    CountingSource source(file);
    auto head = readers::Bytes(file).first(std::min<std::size_t>(file.size(), 128));
    TRY(source.seek(head.size()));
    auto info = readers::read_track(source, head, kind);
    if (asked)
        *asked = source.asked();
    return info;
}

// A version 0 movie header: 32-bit creation and modification times, a time scale of 1000, a zero
// duration and 80 zero bytes for the rest of the header.
ByteVector mvhd(std::uint32_t creation) { return full_box("mvhd", 0, be32(creation) + be32(creation) + be32(1000) + be32(0) + ByteVector(80)); }
// Version 1 widens both times and the duration to 64 bits. A creation time of mac_epoch + 86400
// reads back as 1970-01-02.
ByteVector mvhd_v1(std::uint64_t creation) { return full_box("mvhd", 1, be64(creation) + be64(creation) + be32(1000) + be64(0) + ByteVector(80)); }

// A data box holds a 4-byte type code, 4 zero bytes, then the value. The cases use 1 for UTF-8
// text, 2 for UTF-16, 21 for signed integers and 22 for unsigned integers, as their expected
// results show.
ByteVector data_box(std::uint32_t type, const ByteVector& value) { return box("data", be32(type) + be32(0) + value); }

// Apple's metadata: keys named in a keys box, values in an item list keyed by index.
ByteVector apple_meta(std::vector<std::pair<std::string_view, ByteVector>> items, bool full = false)
{
    auto hdlr = full_box("hdlr", 0, be32(0) + bytes_of("mdta") + ByteVector(13));
    // The keys body starts with a zero version/flags word and the key count. Each key entry is its
    // length plus 8, the namespace mdta, then the key, so com.apple.quicktime.make, 24 bytes long,
    // gets size 32.
    ByteVector keys_body = be32(0) + be32(static_cast<std::uint32_t>(items.size()));
    ByteVector list_body;
    // Item list entries name their key by 1-based position, so the first key pairs with index 1.
    std::uint32_t index = 1;
    for (auto& [key, data] : items) {
        keys_body = keys_body + be32(static_cast<std::uint32_t>(key.size() + 8)) + bytes_of("mdta") + bytes_of(key);
        // Each item is its data box's length plus 8, the key index, then the data box.
        list_body = list_body + be32(static_cast<std::uint32_t>(data.size() + 8)) + be32(index++) + data;
    }
    auto body = hdlr + box("keys", keys_body) + box("ilst", list_body);
    // Under moov the meta box is a plain box. full adds a version and flags word, the form the
    // tests use under udta.
    return full ? full_box("meta", 0, body) : box("meta", body);
}

ByteVector text_item(std::string_view text) { return data_box(1, bytes_of(text)); }

ByteVector phone_items()
{
    return apple_meta({ { "com.apple.quicktime.make", text_item("Apple") },
        { "com.apple.quicktime.model", text_item("iPhone 15 Pro") },
        { "com.apple.quicktime.creationdate", text_item("2024-05-01T08:30:00+0800") } });
}

// Puts moov after an mdat of mdat_bytes zeros, so the reader must step over the media data before
// it reaches the movie box.
ByteVector mp4(std::string_view major, const ByteVector& moov_body, std::size_t mdat_bytes = 64)
{
    return ftyp(major, { "isom" }) + box("mdat", ByteVector(mdat_bytes)) + box("moov", moov_body);
}

// Builds a UTC time point from a calendar date and time, to compare with creation_date.
sys_seconds at(int y, unsigned m, unsigned d, int h, int min, int s)
{
    return sys_days(year { y } / month { m } / day { d }) + hours(h) + minutes(min) + seconds(s);
}

TEST(QuickTimeTrack, DateMakeAndModel)
{
    struct Case {
        const char* name;
        ByteVector file;
        MediaKind kind;
        std::optional<sys_seconds> date;
        std::optional<TrackItem> make;
    };
    // A creationdate item alone: 08:30+08:00 is 00:30 UTC. The cases use it to show when each kind
    // accepts or ignores the item.
    auto date_item_only = apple_meta({ { "com.apple.quicktime.creationdate", text_item("2024-05-01T08:30:00+08:00") } });
    // mac_epoch + 1714523400 is 2024-05-01 00:30 UTC. QuickTime takes the date only from the movie
    // header. MP4 uses the header when it parses, where time 0 is 1904, and falls back to the item
    // when the header is missing or has the unknown version 7. Make comes from moov/meta before
    // udta/meta and keeps its data type: integers stay numbers and UTF-16 becomes UTF-8. An
    // unreadable date item and a size-0 mdat after moov cause no error.
    const Case cases[] = {
        { "QuickTime takes the movie header's date", mp4("qt  ", mvhd(mac_epoch + 1714523400) + phone_items()),
            MediaKind::quicktime, at(2024, 5, 1, 0, 30, 0), TrackItem("Apple") },
        { "QuickTime drops the date item", mp4("qt  ", date_item_only), MediaKind::quicktime, std::nullopt, std::nullopt },
        { "MP4 prefers the movie header", mp4("isom", mvhd(mac_epoch) + date_item_only), MediaKind::mp4,
            at(1970, 1, 1, 0, 0, 0), std::nullopt },
        { "MP4 keeps the item without a movie header", mp4("isom", date_item_only), MediaKind::mp4, at(2024, 5, 1, 0, 30, 0),
            std::nullopt },
        { "MP4 keeps the item when the movie header is unreadable", mp4("isom", full_box("mvhd", 7, {}) + date_item_only),
            MediaKind::mp4, at(2024, 5, 1, 0, 30, 0), std::nullopt },
        { "creation time 0 is 1904", mp4("isom", mvhd(0)), MediaKind::mp4, at(1904, 1, 1, 0, 0, 0), std::nullopt },
        { "version 1 movie header", mp4("isom", mvhd_v1(mac_epoch + 86400)), MediaKind::mp4, at(1970, 1, 2, 0, 0, 0), std::nullopt },
        { "items under udta/meta", mp4("isom", box("udta", apple_meta({ { "com.apple.quicktime.make", text_item("GoPro") } }, true))),
            MediaKind::mp4, std::nullopt, TrackItem("GoPro") },
        { "moov/meta wins over udta/meta",
            mp4("isom", apple_meta({ { "com.apple.quicktime.make", text_item("Apple") } }) + box("udta", apple_meta({ { "com.apple.quicktime.make", text_item("Other") } }, true))),
            MediaKind::mp4, std::nullopt, TrackItem("Apple") },
        { "integer make", mp4("isom", apple_meta({ { "com.apple.quicktime.make", data_box(22, be16(300)) } })), MediaKind::mp4,
            std::nullopt, TrackItem(std::uint64_t { 300 }) },
        { "signed integer make", mp4("isom", apple_meta({ { "com.apple.quicktime.make", data_box(21, ByteVector { std::byte { 0xFF } }) } })),
            MediaKind::mp4, std::nullopt, TrackItem(std::int64_t { -1 }) },
        { "UTF-16 make", mp4("isom", apple_meta({ { "com.apple.quicktime.make", data_box(2, be16(0x00C9) + be16('x')) } })),
            MediaKind::mp4, std::nullopt, TrackItem("\xC3\x89x") },
        { "UTF-8 make kept as stored", mp4("isom", apple_meta({ { "com.apple.quicktime.make", text_item("Caf\xC3\xA9 \xF0\x9F\x93\xB7") } })),
            MediaKind::mp4, std::nullopt, TrackItem("Caf\xC3\xA9 \xF0\x9F\x93\xB7") },
        // Each ill-formed part becomes one U+FFFD: a stray continuation byte, a cut-off sequence,
        // an overlong form, an encoded surrogate.
        { "ill-formed UTF-8 make", mp4("isom", apple_meta({ { "com.apple.quicktime.make", text_item("a\x80" "b\xE2\x82" "c\xC0\xAF" "d\xED\xA0\x80" "e\xF0\x9F") } })),
            MediaKind::mp4, std::nullopt,
            TrackItem("a\xEF\xBF\xBD" "b\xEF\xBF\xBD" "c\xEF\xBF\xBD\xEF\xBF\xBD" "d\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD" "e\xEF\xBF\xBD") },
        { "unreadable date item is dropped", mp4("isom", apple_meta({ { "com.apple.quicktime.creationdate", text_item("yesterday") } })),
            MediaKind::mp4, std::nullopt, std::nullopt },
        { "moov before mdat, mdat of size 0", ftyp("isom", {}) + box("moov", mvhd(0)) + be32(0) + bytes_of("mdat"),
            MediaKind::mp4, at(1904, 1, 1, 0, 0, 0), std::nullopt },
    };
    for (auto const& c : cases) {
        auto info = read_video(c.file, c.kind);
        ASSERT_TRUE(info) << c.name << ": " << info.error();
        EXPECT_EQ(info->creation_date, c.date) << c.name;
        EXPECT_EQ(info->make, c.make) << c.name;
    }
    // Model is checked outside the table, through the QuickTime phone items.
    auto phone = read_video(mp4("qt  ", mvhd(0) + phone_items()), MediaKind::quicktime);
    ASSERT_TRUE(phone);
    EXPECT_EQ(phone->model, TrackItem("iPhone 15 Pro"));
}

TEST(QuickTimeTrack, LargeBoxesAreSeekedOver)
{
    std::size_t asked = 0;
    // An mdat of 50,000,000 bytes sits before moov. Keeping the bytes asked under 200,000 shows
    // its body was seeked over rather than read.
    auto file = mp4("isom", mvhd(0), 50'000'000);
    auto info = read_video(file, MediaKind::mp4, &asked);
    ASSERT_TRUE(info) << info.error();
    EXPECT_EQ(info->creation_date, at(1904, 1, 1, 0, 0, 0));
    EXPECT_LT(asked, 200'000u);
}

TEST(QuickTimeTrack, Errors)
{
    auto cut = [](ByteVector bytes, std::size_t keep) {
        bytes.resize(keep);
        return bytes;
    };
    // Longer than the 128-byte head, so each cut lands beyond it: at 200, inside the 300-byte
    // mdat, or 10 bytes before the end of moov.
    auto whole = mp4("isom", mvhd(0) + phone_items(), 300);
    struct Case {
        const char* name;
        ByteVector file;
        const char* error;
    };
    // A file that fits within the 128-byte head fails as a parse error, while one cut short past
    // the head fails with an io error from the source. Each structural case claims a size its
    // container cannot hold: a box size of 3 below the 8-byte header, a 500-byte trak inside an
    // 8-byte movie body, and keys or item entries of 90 bytes inside much smaller boxes.
    const Case cases[] = {
        { "file of at most 128 bytes", ftyp("isom", {}) + box("mdat", ByteVector(8)), "parse failed: unexpected end of file" },
        { "cut off inside mdat", cut(whole, 200), "io error: unexpected end of file" },
        { "cut off inside moov", cut(whole, whole.size() - 10), "io error: unexpected end of file" },
        { "no moov", ftyp("isom", {}) + box("mdat", ByteVector(300)), "parse failed: no moov box in the file" },
        { "box size below its header", ftyp("isom", {}) + box("free", ByteVector(200)) + be32(3) + bytes_of("free"),
            "parse failed: invalid box size" },
        { "child past the movie box", ftyp("isom", {}) + box("free", ByteVector(200)) + box("moov", be32(500) + bytes_of("trak")),
            "parse failed: invalid moov body" },
        { "keys entry past its box",
            mp4("isom", box("meta", box("keys", be32(0) + be32(1) + be32(90) + bytes_of("mdta")) + box("ilst", {})), 200),
            "parse failed: invalid moov body" },
        { "item list entry past its box", mp4("isom", box("meta", box("keys", be32(0) + be32(0)) + box("ilst", be32(90) + be32(1))), 200),
            "parse failed: invalid moov body" },
    };
    for (auto const& c : cases) {
        auto info = read_video(c.file, MediaKind::mp4);
        ASSERT_FALSE(info) << c.name;
        EXPECT_EQ(info.error(), c.error) << c.name;
    }
}

// Builds the segment information element: a fixed three-byte child and, when date is given, the
// date as 8 big-endian bytes. The cases show the date counts nanoseconds from 2001-01-01 UTC.
ByteVector segment_info(std::optional<std::int64_t> date)
{
    ByteVector body = ebml_element(0x2AD7B1, { std::byte { 0x0F }, std::byte { 0x42 }, std::byte { 0x40 } });
    if (date)
        body = body + ebml_element(0x4461, be64(static_cast<std::uint64_t>(*date)));
    return ebml_element(0x1549A966, body);
}

ByteVector webm(const ByteVector& segment_body, bool unknown_size = false)
{
    // The Void element of 120 bytes pushes the Segment past the 128-byte head, so its children are
    // read from the source.
    auto pad = ebml_element(0xEC, ByteVector(120)); // Void
    // An unknown-size Segment runs to the end of the file, and the cases show the reader still
    // finds the date inside it.
    auto segment = unknown_size ? ebml_unknown_size(0x18538067, segment_body) : ebml_element(0x18538067, segment_body);
    return ebml_header("webm") + pad + segment;
}

TEST(MatroskaTrack, SegmentDate)
{
    // A 5,000-byte Cluster placed before the info shows that the reader steps over clusters to
    // reach a later info element.
    auto cluster = ebml_element(0x1F43B675, ByteVector(5000));
    struct Case {
        const char* name;
        ByteVector file;
        std::optional<sys_seconds> date;
    };
    // Dates are rounded down to whole seconds. 1.5e9 ns gives 00:00:01, -1.5e9 ns floors to -2 s,
    // which is 23:59:58 the day before, and 86,400 × 10^9 ns is exactly one day. An unknown-size
    // Cluster as the first child ends the search with no date and no error.
    const Case cases[] = {
        { "date 0 is 2001", webm(segment_info(0)), at(2001, 1, 1, 0, 0, 0) },
        { "nanoseconds dropped", webm(segment_info(1'500'000'000)), at(2001, 1, 1, 0, 0, 1) },
        { "before 2001, floored", webm(segment_info(-1'500'000'000)), at(2000, 12, 31, 23, 59, 58) },
        { "no date", webm(segment_info(std::nullopt)), std::nullopt },
        { "info after a cluster", webm(cluster + segment_info(86'400'000'000'000)), at(2001, 1, 2, 0, 0, 0) },
        { "unknown-size segment", webm(segment_info(0), true), at(2001, 1, 1, 0, 0, 0) },
        { "unknown-size cluster first", webm(ebml_unknown_size(0x1F43B675, ByteVector(20)), true), std::nullopt },
        { "no info", webm(cluster), std::nullopt },
    };
    for (auto const& c : cases) {
        auto info = read_video(c.file, MediaKind::webm);
        ASSERT_TRUE(info) << c.name << ": " << info.error();
        EXPECT_EQ(info->creation_date, c.date) << c.name;
        // WebM gives no make or model in any case.
        EXPECT_EQ(info->make, std::nullopt) << c.name;
        EXPECT_EQ(info->model, std::nullopt) << c.name;
    }
}

TEST(MatroskaTrack, Errors)
{
    // Cutting this file at 3,000 bytes lands inside the 5,000-byte Cluster.
    auto whole = webm(ebml_element(0x1F43B675, ByteVector(5000)) + segment_info(0));
    auto cut = whole;
    cut.resize(3000);
    // A date element of 9 bytes, one more than the 8-byte date the reader accepts.
    auto bad_date = ebml_element(0x1549A966, ebml_element(0x4461, ByteVector(9)));
    struct Case {
        const char* name;
        ByteVector file;
        const char* error;
    };
    // The size byte 0x80 | 100 is a one-byte EBML size of 100, but only 10 bytes follow, so the
    // child overruns the Segment.
    const Case cases[] = {
        { "file of at most 128 bytes", ebml_header("webm"), "parse failed: unexpected end of file" },
        { "cut off", cut, "io error: unexpected end of file" },
        { "no segment", ebml_header("webm") + ebml_element(0xEC, ByteVector(200)), "parse failed: no Segment element in the file" },
        { "date of nine bytes", webm(bad_date), "parse failed: invalid EBML element" },
        { "child past the segment", webm(ByteVector { std::byte { 0xEC }, std::byte { 0x80 | 100 } } + ByteVector(10)),
            "parse failed: invalid EBML element" },
    };
    for (auto const& c : cases) {
        auto info = read_video(c.file, MediaKind::webm);
        ASSERT_FALSE(info) << c.name;
        EXPECT_EQ(info.error(), c.error) << c.name;
    }
}

TEST(TrackItemDate, ReadsIsoDatesWithOffsets)
{
    struct Case {
        const char* text;
        std::optional<sys_seconds> when;
    };
    // Offsets may be written as +HHMM, +HH:MM or Z and are removed to get UTC, so 08:30-0130
    // becomes 10:00. Fractional seconds are dropped. A missing or hour-only offset, an impossible
    // day, a space in place of T, and empty text all give nullopt.
    const Case cases[] = {
        { "2024-05-01T08:30:00+0800", at(2024, 5, 1, 0, 30, 0) },
        { "2024-05-01T08:30:00+08:00", at(2024, 5, 1, 0, 30, 0) },
        { "2024-05-01T08:30:00-0130", at(2024, 5, 1, 10, 0, 0) },
        { "2024-05-01T08:30:00Z", at(2024, 5, 1, 8, 30, 0) },
        { "2024-05-01T08:30:00.75Z", at(2024, 5, 1, 8, 30, 0) },
        { "2024-05-01T08:30:00", std::nullopt },
        { "2024-02-30T08:30:00Z", std::nullopt },
        { "2024-05-01 08:30:00Z", std::nullopt },
        { "2024-05-01T08:30:00+08", std::nullopt },
        { "", std::nullopt },
    };
    for (auto const& c : cases)
        EXPECT_EQ(readers::parse_item_date(c.text), c.when) << c.text;
}

} // namespace
} // namespace velmora::test
