#include "file_lib/read_exif_data.hpp"

#include "file_lib/exif_tags.hpp"
#include "file_lib/exif_value_text.hpp"
#include "file_lib/readers/buffered_reader.hpp"
#include "file_lib/readers/byte_source.hpp"
#include "file_lib/readers/exif_reader.hpp"
#include "file_lib/readers/media_probe.hpp"
#include "file_lib/readers/reader_errors.hpp"
#include "file_lib/readers/track_input.hpp"
#include "file_lib/readers/track_reader.hpp"
#include "file_lib/track_date_text.hpp"
#include "file_lib/track_item_text.hpp"
#include "platform/file_reader.hpp"

#include <algorithm>
#include <array>
#include <new>
#include <stdexcept>
#include <string_view>

namespace velmora::file_lib {

namespace {

using readers::TagGroup;

constexpr char out_of_memory[] = "Not enough memory to read the metadata";

struct FactSource {
    std::optional<std::string> ExifData::*slot;
    TagGroup group;
    ExifTag tag;
    std::string_view name; // the tag's name in Exif 2.32, for the error text
};

// Where each fact of an image comes from, in the order they are looked up.
constexpr std::array<FactSource, 8> image_facts { {
    { &ExifData::date, TagGroup::exif, tags::date_time_original, "DateTimeOriginal" },
    { &ExifData::make, TagGroup::tiff, tags::make, "Make" },
    { &ExifData::camera, TagGroup::tiff, tags::model, "Model" },
    { &ExifData::lens, TagGroup::exif, tags::lens_model, "LensModel" },
    { &ExifData::focal_length, TagGroup::exif, tags::focal_length_in_35mm_film, "FocalLengthIn35mmFilm" },
    { &ExifData::aperture, TagGroup::exif, tags::f_number, "FNumber" },
    { &ExifData::shutter, TagGroup::exif, tags::exposure_time, "ExposureTime" },
    { &ExifData::iso, TagGroup::exif, tags::photographic_sensitivity, "PhotographicSensitivity" },
} };

constexpr std::size_t no_fact = image_facts.size();

// Which fact of image_facts a field is the source of, or no_fact.
constexpr std::size_t fact_of(const readers::TiffField& field)
{
    if (field.ifd_number != 0)
        return no_fact;
    auto in = [&](TagGroup group, std::size_t fact) { return field.group == group ? fact : no_fact; };
    switch (field.tag) {
    case tags::date_time_original:
        return in(TagGroup::exif, 0);
    case tags::make:
        return in(TagGroup::tiff, 1);
    case tags::model:
        return in(TagGroup::tiff, 2);
    case tags::lens_model:
        return in(TagGroup::exif, 3);
    case tags::focal_length_in_35mm_film:
        return in(TagGroup::exif, 4);
    case tags::f_number:
        return in(TagGroup::exif, 5);
    case tags::exposure_time:
        return in(TagGroup::exif, 6);
    case tags::photographic_sensitivity:
        return in(TagGroup::exif, 7);
    default:
        return no_fact;
    }
}

// Only the fields the facts come from are kept of a block's many.
constexpr bool is_fact_source(const readers::TiffField& field) { return fact_of(field) != no_fact; }
static_assert([] {
    for (std::size_t i = 0; i < image_facts.size(); ++i) {
        if (fact_of(readers::TiffField { 0, image_facts[i].group, image_facts[i].tag, 0, 0, 0, 0 }) != i)
            return false;
    }
    return true;
}());

constexpr std::uint64_t fact_tag_hint = [] {
    std::uint64_t hint = 0;
    for (auto const& fact : image_facts)
        hint |= readers::tag_hint_bit(fact.tag);
    return hint;
}();

// A value too long for any name fails the file rather than vanishing: the page then shows why
// the file has no metadata, and no rule works from a part of a value.
std::string too_long(std::string_view name)
{
    return std::string(name) + " value too long (text over " + std::to_string(max_fact_text_bytes) + " bytes)";
}

constexpr std::size_t kept_track_window_bytes = 1 << 20;

// A track's make or model written over its slot, which keeps its storage.
Result<void> write_track_fact(std::optional<std::string>& slot, const std::optional<TrackItem>& item, std::string_view name)
{
    if (!item) {
        slot.reset();
        return {};
    }
    if (!slot)
        slot.emplace();
    write_track_item_text(*slot, *item);
    if (slot->size() > max_fact_text_bytes)
        return fail(too_long(name));
    return {};
}

// The first read lands in a buffer of 64 KiB, so that a longer Exif segment is still seen whole
// after one more read; it lives on the stack, far within any thread's stack here.
struct FirstRead {
    std::array<std::byte, readers::image_buffer_bytes> buffer; // left uninitialised: the read fills it
    std::size_t size = 0;

    readers::Bytes bytes() const { return readers::Bytes(buffer).first(size); }
};

// Each fact is written over the text the record held for the file before, keeping its storage.
Result<void> read_image(platform::FileReader& file, FirstRead& first, ExifData& data, MetadataRoom& room)
{
    readers::FileSource source(file);
    readers::BufferedReader reader(source, first.buffer, first.size);
    auto record = TRY(readers::read_exif_record(reader, source, { is_fact_source, fact_tag_hint }, std::move(room.fields)));
    // The fields' storage goes back to the room however this returns; their bytes are not needed
    // past this call.
    struct GiveBack {
        readers::ExifRecord& record;
        MetadataRoom& room;
        ~GiveBack()
        {
            room.fields = record.release_fields();
            room.fields.clear();
        }
    } give_back { record, room };
    // Each fact's field in one pass over the few kept: of a tag read twice, the entry read last.
    // The record keeps fact sources only; the place past the facts is there for safety alone.
    std::array<const readers::TiffField*, image_facts.size() + 1> sources {};
    for (auto const& field : record.fields())
        sources[fact_of(field)] = &field;
    std::vector<std::byte> scratch;
    for (std::size_t i = 0; i < image_facts.size(); ++i) {
        auto const& fact = image_facts[i];
        auto& slot = data.*fact.slot;
        auto field = sources[i];
        if (!field) {
            slot.reset();
            continue;
        }
        if (!slot)
            slot.emplace();
        // Text, and the one number that most facts are, are written from their bytes; other
        // values are decoded first.
        bool written = true;
        if (field->type == readers::tiff_type_ascii)
            written = write_ascii_fact_text(*slot, fact.tag, TRY(record.read_ascii(*field, scratch)));
        else if (field->type == readers::tiff_type_short && field->count == 1)
            write_short_fact_text(*slot, fact.tag, TRY(record.read_short(*field)));
        else if (field->type == readers::tiff_type_rational && field->count == 1)
            write_rational_fact_text(*slot, fact.tag, TRY(record.read_rational(*field)));
        else
            written = write_exif_fact_text(*slot, fact.tag, TRY(record.read_value(*field)));
        if (!written)
            return fail(too_long(fact.name));
    }
    return {};
}

// Each fact is written over the text the record held for the file before, keeping its storage.
Result<void> read_video(platform::FileReader& file, const FirstRead& first, readers::MediaKind kind, ExifData& data, MetadataRoom& room)
{
    readers::FileSource source(file);
    auto track = readers::read_track(source, first.bytes(), kind, room.track_window);
    // The room keeps a movie box's steps for the next video, but not a box of many megabytes.
    if (room.track_window.capacity() > kept_track_window_bytes)
        readers::ReadBytes().swap(room.track_window);
    if (!track)
        return fail(std::move(track).error());
    // A date the zone rules cannot place leaves the fact absent rather than failing the file.
    if (track->creation_date) {
        if (!data.date)
            data.date.emplace();
        if (!write_track_date_text(*data.date, *track->creation_date))
            data.date.reset();
    } else {
        data.date.reset();
    }
    TRY(write_track_fact(data.make, track->make, "Make"));
    TRY(write_track_fact(data.camera, track->model, "Model"));
    for (auto slot : { &ExifData::lens, &ExifData::focal_length, &ExifData::aperture, &ExifData::shutter, &ExifData::iso })
        (data.*slot).reset();
    return {};
}

Result<void> read_metadata(platform::FileReader& file, ExifData& data, MetadataRoom& room)
{
    FirstRead first;
    auto got = file.read(std::span<std::byte>(first.buffer).first(readers::first_read_bytes));
    if (!got)
        return fail(readers::parse_failed(got.error()));
    first.size = *got;
    auto head = first.bytes().first(std::min(first.size, readers::probe_head_bytes));
    auto kind = readers::classify_head(head);
    if (!kind)
        return fail(readers::errors::unrecognized_format);
    if (readers::verdict_of(*kind) == readers::Verdict::image)
        return read_image(file, first, data, room);
    return read_video(file, first, *kind, data, room);
}

} // namespace

ExifOutcome read_exif_data(const std::string& path) { return read_exif_data(platform::FileReader::open(path)); }

ExifOutcome read_exif_data(Result<platform::FileReader> opened)
{
    ExifOutcome outcome;
    read_exif_data(std::move(opened), outcome.exif_error, outcome.exif_data);
    return outcome;
}

void read_exif_data(Result<platform::FileReader> opened, std::optional<std::string>& exif_error, std::optional<ExifData>& exif_data)
{
    MetadataRoom room;
    read_exif_data(std::move(opened), exif_error, exif_data, room);
}

void read_exif_data(Result<platform::FileReader> opened, std::optional<std::string>& exif_error, std::optional<ExifData>& exif_data,
    MetadataRoom& room)
{
    auto failed = [&](auto&& text) {
        exif_data.reset();
        exif_error = std::forward<decltype(text)>(text);
    };
    if (!opened)
        return failed(readers::parse_failed(opened.error()));
    // Every read is bounded, so this is a last guard: one file must never end the listing.
    try {
        if (!exif_data)
            exif_data.emplace();
        auto read = read_metadata(*opened, *exif_data, room);
        if (!read)
            return failed(std::move(read).error());
        exif_error.reset();
    } catch (const std::bad_alloc&) {
        failed(out_of_memory);
    } catch (const std::length_error&) {
        failed(out_of_memory);
    }
}

} // namespace velmora::file_lib
