/*
 * Holds the fixed error texts of the metadata readers as inline constexpr char arrays, so each has
 * a single definition in every file that includes this header. They are grouped by the reader that
 * gives them. The track readers pass theirs through parse_failed or io_error, except that
 * next_box, data_of, read_keys and read_meta fail with a bare text, which read_movie then wraps as
 * a parse failure.
 */
#pragma once

// Every fixed error text of the metadata readers, by the reader that gives it.
namespace velmora::file_lib::readers::errors {

// Media probe and the track reader's prefixes.
inline constexpr char unrecognized_format[] = "unrecognized file format";
// Prefixes for the two kinds of track reader failure: malformed data and failed reads.
inline constexpr char parse_failed_prefix[] = "parse failed: ";
inline constexpr char io_error_prefix[] = "io error: ";
// Given through io_error by the QuickTime and Matroska readers when a read returns fewer bytes
// than a header or body needs.
inline constexpr char unexpected_eof[] = "unexpected end of file";
// Returned bare by the QuickTime reader's box helpers and wrapped in parse_failed once it reaches
// read_movie, which also gives it directly for a malformed child header.
inline constexpr char invalid_moov_body[] = "invalid moov body";

// Descriptions of ours behind "parse failed: ".
inline constexpr char no_movie_box[] = "no moov box in the file";
// Lower-case, unlike the HEIF group's invalid_box_size. The QuickTime reader gives it for a
// top-level header it cannot parse, or for a size whose end would wrap.
inline constexpr char invalid_box_size_track[] = "invalid box size";
inline constexpr char box_too_large_track[] = "box too large to read";
// Given when the Matroska reader reaches the file's end without meeting a Segment.
inline constexpr char no_segment[] = "no Segment element in the file";
// The Matroska reader's text for any malformed element: a bad header, a size whose end would wrap,
// a child running past its Segment, or an unreadable DateUTC.
inline constexpr char invalid_element[] = "invalid EBML element";
// Given for an Info element above its cap of 1 << 20 bytes.
inline constexpr char element_too_large[] = "EBML element too large to read";

// A skip whose end no 64-bit position can hold.
inline constexpr char seek_out_of_range[] = "seek position out of range";

// EXIF reader: containers.
inline constexpr char unknown_image_format[] = "Unknown image format";

// TIFF block (TIFF 6.0; Exif 2.32, section 4.6).
inline constexpr char truncated_tiff_header[] = "Truncated TIFF header";
// Texts of the Exif reader's checks on the TIFF header and its image file directories.
inline constexpr char invalid_byte_order[] = "Invalid TIFF byte order";
inline constexpr char invalid_forty_two[] = "Invalid forty two";
inline constexpr char ifd_count_limit[] = "Limit the IFD count to 8";
inline constexpr char truncated_ifd_count[] = "Truncated IFD count";
inline constexpr char truncated_ifd[] = "Truncated IFD";
inline constexpr char truncated_next_ifd[] = "Truncated next IFD offset";
inline constexpr char truncated_field_value[] = "Truncated field value";
inline constexpr char invalid_pointer[] = "Invalid pointer";
inline constexpr char unexpected_next_ifd[] = "Unexpected next IFD";
inline constexpr char too_many_fields[] = "Too many IFD entries";

// JPEG (ITU-T T.81, annex B).
inline constexpr char unexpected_soi[] = "Unexpected SOI";
inline constexpr char invalid_segment_length[] = "Invalid segment length";
inline constexpr char broken_jpeg[] = "Broken JPEG file";
inline constexpr char no_exif_in_jpeg[] = "No Exif data found in JPEG";

// HEIF (ISO/IEC 14496-12, ISO/IEC 23008-12).
inline constexpr char invalid_box_size[] = "Invalid box size";
inline constexpr char box_too_small[] = "Box too small";
inline constexpr char large_seek[] = "Large seek not supported";
inline constexpr char broken_heif[] = "Broken HEIF file";
inline constexpr char no_compatible_brand[] = "No compatible brand recognized in ISO base media file";
inline constexpr char unsupported_meta[] = "Unsupported MetaBox";
inline constexpr char meta_too_large[] = "MetaBox too large";
inline constexpr char meta_before_ftyp[] = "MetaBox found before FileTypeBox";
inline constexpr char unsupported_infe[] = "Unsupported ItemInfoEntry";
inline constexpr char no_iloc[] = "No ItemLocationBox";
inline constexpr char unsupported_iloc[] = "Unsupported ItemLocationBox";
inline constexpr char invalid_index_size[] = "Invalid index_size";
inline constexpr char invalid_offset_size[] = "Invalid offset_size";
inline constexpr char invalid_length_size[] = "Invalid length_size";
inline constexpr char invalid_base_offset_size[] = "Invalid base_offset_size";
inline constexpr char no_matching_item[] = "No matching item in ItemLocationBox";
inline constexpr char external_data[] = "External data reference is not supported";
inline constexpr char item_offset_construction[] = "Construction by item offset is not supported";
inline constexpr char invalid_offset[] = "Invalid offset";
inline constexpr char invalid_length[] = "Invalid length";
inline constexpr char exif_too_large[] = "Exif data too large";
inline constexpr char no_idat[] = "No ItemDataBox";
inline constexpr char out_of_idat[] = "Out of ItemDataBox";
inline constexpr char invalid_construction[] = "Invalid construction_method";
inline constexpr char exif_block_too_small[] = "ExifDataBlock too small";
inline constexpr char invalid_exif_header_offset[] = "Invalid Exif header offset";
inline constexpr char no_exif_in_heif[] = "No Exif data found in HEIF";

} // namespace velmora::file_lib::readers::errors
