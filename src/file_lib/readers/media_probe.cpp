#include "file_lib/readers/media_probe.hpp"

#include "file_lib/readers/bmff.hpp"
#include "file_lib/readers/ebml.hpp"

#include <algorithm>
#include <array>
#include <string_view>

namespace velmora::file_lib::readers {

namespace {

using namespace std::string_view_literals;

// Brands registered for ISO/IEC 14496-12 files (the MP4 registration authority's list), in the
// three lists the probe tries in turn.
constexpr std::array quicktime_brands { "qt  "sv, "mqt "sv };
constexpr std::array heif_brands { "heic"sv, "heix"sv, "heim"sv, "heis"sv, "hevc"sv, "hevm"sv, "hevs"sv, "mif1"sv,
    "MiHE"sv, "miaf"sv, "MiHB"sv };
constexpr std::size_t heic_brand_count = 4;
constexpr std::array video_brands { "3g2a"sv, "3g2b"sv, "3g2c"sv, "3ge6"sv, "3ge7"sv, "3gg6"sv, "3gp4"sv, "3gp5"sv,
    "3gp6"sv, "3gs7"sv, "avc1"sv, "mp41"sv, "mp42"sv, "iso2"sv, "isom"sv, "vfj1"sv };

constexpr std::uint32_t ebml_header_id = 0x1A45DFA3;
constexpr std::uint32_t doc_type_id = 0x4282;

template<std::size_t N>
std::optional<std::size_t> index_in(const std::array<std::string_view, N>& list, std::string_view brand)
{
    auto it = std::find(list.begin(), list.end(), brand);
    if (it == list.end())
        return std::nullopt;
    return static_cast<std::size_t>(it - list.begin());
}

MediaKind heif_kind(std::size_t index) { return index < heic_brand_count ? MediaKind::heic : MediaKind::heif; }

MediaKind video_kind(std::string_view major_brand)
{
    return major_brand.starts_with("3gp") ? MediaKind::three_gpp : MediaKind::mp4;
}

bool body_contains(std::string_view body, std::string_view brand) { return body.find(brand) != std::string_view::npos; }

// ISO/IEC 14496-12, section 4.3: the ftyp box at the file's start, wholly within the head.
std::optional<MediaKind> kind_by_brands(std::string_view body)
{
    auto major = body.substr(0, 4);
    if (index_in(quicktime_brands, major))
        return MediaKind::quicktime;
    if (auto index = index_in(heif_brands, major))
        return heif_kind(*index);
    if (index_in(video_brands, major))
        return video_kind(major);
    for (auto brand : quicktime_brands) {
        if (body_contains(body, brand))
            return MediaKind::quicktime;
    }
    for (std::size_t i = 0; i < heif_brands.size(); ++i) {
        if (body_contains(body, heif_brands[i]))
            return heif_kind(i);
    }
    for (auto brand : video_brands) {
        if (body_contains(body, brand))
            return video_kind(major);
    }
    return std::nullopt;
}

// Walks the top-level boxes by their sizes: true when an mdat header is reached within the head,
// every box before it lying wholly within the head.
bool reaches_mdat(Bytes head)
{
    ByteCursor cursor(head);
    while (auto header = read_box_header(cursor)) {
        if (header->type == "mdat")
            return true;
        if (header->size == 0 || !cursor.skip(header->size - header->header_size))
            return false;
    }
    return false;
}

std::optional<MediaKind> classify_bmff(Bytes head)
{
    ByteCursor cursor(head);
    auto header = read_box_header(cursor);
    if (!header)
        return std::nullopt;
    if (header->type == "ftyp" && header->size != 0 && header->size - header->header_size >= 4) {
        if (auto body = cursor.take(header->size - header->header_size)) {
            if (auto kind = kind_by_brands(as_text(*body)))
                return kind;
            if (reaches_mdat(head))
                return MediaKind::mp4;
            return std::nullopt;
        }
    }
    if (header->type == "wide" && reaches_mdat(head))
        return MediaKind::quicktime;
    return std::nullopt;
}

// RFC 8794: the EBML header's DocType names the Matroska family member.
std::optional<MediaKind> classify_ebml(Bytes head)
{
    ByteCursor cursor(head);
    auto header = read_element_header(cursor);
    if (!header || header->id != ebml_header_id)
        return std::nullopt;
    // The DocType is looked for among the header's own children, as far as the head holds them.
    auto children = ByteCursor(cursor.rest().first(header->unknown_size ? cursor.remaining()
                                                                         : std::min<std::uint64_t>(header->size, cursor.remaining())));
    while (auto child = read_element_header(children)) {
        if (child->unknown_size)
            return std::nullopt;
        auto data = children.take(child->size);
        if (!data)
            return std::nullopt;
        if (child->id == doc_type_id)
            return as_text(*data) == "webm" ? MediaKind::webm : MediaKind::matroska;
    }
    return std::nullopt;
}

bool starts_with(Bytes head, std::string_view prefix)
{
    return head.size() >= prefix.size() && as_text(head.first(prefix.size())) == prefix;
}

} // namespace

Verdict verdict_of(MediaKind kind)
{
    switch (kind) {
    case MediaKind::jpeg:
    case MediaKind::tiff:
    case MediaKind::heif:
    case MediaKind::heic:
        return Verdict::image;
    default:
        return Verdict::track;
    }
}

std::optional<MediaKind> classify_head(Bytes head)
{
    if (auto kind = classify_bmff(head))
        return kind;
    if (auto kind = classify_ebml(head))
        return kind;
    // TIFF 6.0, section 2: the byte order, 42, and the first directory's offset.
    if (head.size() >= 8 && (starts_with(head, "II\x2A\x00"sv) || starts_with(head, "MM\x00\x2A"sv)))
        return MediaKind::tiff;
    if (starts_with(head, "\xFF\xD8"sv))
        return MediaKind::jpeg;
    return std::nullopt;
}

} // namespace velmora::file_lib::readers
