/*
 * Builds ExifValue fixtures of each element type, in the form the EXIF reader hands values over.
 * ASCII values go through split_ascii as raw bytes, so a test can pass one or several
 * NUL-separated strings; every other builder wraps its elements in the vector or byte type that
 * its kind of value holds.
 */
#pragma once

#include "file_lib/exif_value.hpp"

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace velmora::file_lib::value_fixtures {

// Field values as the EXIF reader hands them over, built from the entry's raw bytes or elements.
inline ExifValue ascii(std::string_view bytes)
{
    return split_ascii(bytes);
}
inline ExifValue bytes(std::initializer_list<std::uint8_t> elements)
{
    return std::vector<std::uint8_t>(elements);
}
inline ExifValue shorts(std::initializer_list<std::uint16_t> elements)
{
    return std::vector<std::uint16_t>(elements);
}
inline ExifValue longs(std::initializer_list<std::uint32_t> elements)
{
    return std::vector<std::uint32_t>(elements);
}
inline ExifValue rationals(std::initializer_list<Rational> elements)
{
    return std::vector<Rational>(elements);
}
inline ExifValue srationals(std::initializer_list<SRational> elements)
{
    return std::vector<SRational>(elements);
}
inline ExifValue undefined(std::initializer_list<std::uint8_t> elements)
{
    return UndefinedBytes { elements };
}

} // namespace velmora::file_lib::value_fixtures
