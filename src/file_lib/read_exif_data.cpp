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

namespace velmora::file_lib {

namespace {

using readers::TagGroup;

struct FactSource {
    std::optional<std::string> ExifData::*slot;
    TagGroup group;
    ExifTag tag;
};

// Where each fact of an image comes from, in the order they are looked up.
constexpr std::array<FactSource, 8> image_facts { {
    { &ExifData::date, TagGroup::exif, tags::date_time_original },
    { &ExifData::make, TagGroup::tiff, tags::make },
    { &ExifData::camera, TagGroup::tiff, tags::model },
    { &ExifData::lens, TagGroup::exif, tags::lens_model },
    { &ExifData::focal_length, TagGroup::exif, tags::focal_length_in_35mm_film },
    { &ExifData::aperture, TagGroup::exif, tags::f_number },
    { &ExifData::shutter, TagGroup::exif, tags::exposure_time },
    { &ExifData::iso, TagGroup::exif, tags::photographic_sensitivity },
} };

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
        if (auto value = record.lookup(fact.group, fact.tag))
            data.*fact.slot = exif_fact_text(fact.tag, *value);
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
        data.make = track_item_text(*track.make);
    if (track.model)
        data.camera = track_item_text(*track.model);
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
    auto data = read_metadata(path);
    if (data)
        outcome.exif_data = std::move(*data);
    else
        outcome.exif_error = std::move(data).error();
    return outcome;
}

} // namespace velmora::file_lib
