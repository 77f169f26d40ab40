#include "file_lib/read_exif_data.hpp"

#include "file_lib/exif_tags.hpp"
#include "file_lib/exif_value_text.hpp"
#include "file_lib/readers/byte_source.hpp"
#include "file_lib/readers/exif_reader.hpp"
#include "file_lib/readers/media_probe.hpp"
#include "file_lib/readers/reader_errors.hpp"
#include "file_lib/readers/track_input.hpp"
#include "file_lib/readers/track_reader.hpp"
#include "file_lib/track_date_text.hpp"
#include "file_lib/track_item_text.hpp"
#include "platform/file_reader.hpp"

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

// A value too long for any name fails the file rather than vanishing: the page then shows why
// the file has no metadata, and no rule works from a part of a value.
std::string too_long(std::string_view name)
{
    return std::string(name) + " value too long (text over " + std::to_string(max_fact_text_bytes) + " bytes)";
}

Result<std::string> track_fact_text(const TrackItem& item, std::string_view name)
{
    auto text = track_item_text(item);
    if (text.size() > max_fact_text_bytes)
        return fail(too_long(name));
    return text;
}

struct Probed {
    platform::FileReader file;
    std::array<std::byte, readers::probe_head_bytes> head_buffer {};
    std::size_t head_size = 0;
    readers::MediaKind kind {};

    readers::Bytes head() const { return readers::Bytes(head_buffer).first(head_size); }
};

Result<Probed> probe(const std::string& path)
{
    auto file = platform::FileReader::open(path);
    if (!file)
        return fail(readers::parse_failed(file.error()));
    Probed probed { std::move(*file) };
    auto got = probed.file.read(probed.head_buffer);
    if (!got)
        return fail(readers::parse_failed(got.error()));
    probed.head_size = *got;
    auto kind = readers::classify_head(probed.head());
    if (!kind)
        return fail(readers::errors::unrecognized_format);
    probed.kind = *kind;
    return probed;
}

Result<ExifData> read_image(const std::string& path)
{
    auto file = TRY(platform::FileReader::open(path));
    readers::FileSource source(file);
    auto record = TRY(readers::read_exif_record(source));
    ExifData data;
    for (auto const& fact : image_facts) {
        auto field = record.find(fact.group, fact.tag);
        if (!field)
            continue;
        auto text = exif_fact_text(fact.tag, TRY(record.read_value(*field)));
        if (!text)
            return fail(too_long(fact.name));
        data.*fact.slot = std::move(*text);
    }
    return data;
}

Result<ExifData> read_video(Probed& probed)
{
    readers::FileSource source(probed.file);
    auto track = TRY(readers::read_track(source, probed.head(), probed.kind));
    probed.file.close();
    ExifData data;
    // A date the zone rules cannot place leaves the fact absent rather than failing the file.
    if (track.creation_date) {
        if (auto text = track_date_text(*track.creation_date))
            data.date = std::move(*text);
    }
    if (track.make)
        data.make = TRY(track_fact_text(*track.make, "Make"));
    if (track.model)
        data.camera = TRY(track_fact_text(*track.model, "Model"));
    return data;
}

Result<ExifData> read_metadata(const std::string& path)
{
    auto probed = TRY(probe(path));
    if (readers::verdict_of(probed.kind) == readers::Verdict::image)
        return read_image(path);
    return read_video(probed);
}

} // namespace

ExifOutcome read_exif_data(const std::string& path)
{
    ExifOutcome outcome;
    // Every read is bounded, so this is a last guard: one file must never end the listing.
    try {
        auto data = read_metadata(path);
        if (data)
            outcome.exif_data = std::move(*data);
        else
            outcome.exif_error = std::move(data).error();
    } catch (const std::bad_alloc&) {
        outcome = {};
        outcome.exif_error = out_of_memory;
    } catch (const std::length_error&) {
        outcome = {};
        outcome.exif_error = out_of_memory;
    }
    return outcome;
}

} // namespace velmora::file_lib
