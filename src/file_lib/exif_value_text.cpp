#include "file_lib/exif_value_text.hpp"

#include "common/byte_words.hpp"

#include "file_lib/exif_general_text.hpp"
#include "file_lib/shortest_decimal.hpp"
#include "file_lib/trim_quotes.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace velmora::file_lib {

namespace {

    constexpr char unknown_text[] = "unknown";
    constexpr std::size_t exif_date_length = 19; // "YYYY:MM:DD HH:MM:SS", Exif 2.32 section 4.6.5
    constexpr std::string_view blank_date_layout = "    :  :     :  :  ";
    constexpr std::array<std::size_t, 14> date_digit_positions
        = { 0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18 };

    bool is_ascii_digit(char c)
    {
        return c >= '0' && c <= '9';
    }

    // Exif writes an unknown date as blanks, either all of them or with the colons kept.
    bool is_blank_date(std::string_view piece)
    {
        if (piece.size() != exif_date_length)
            return false;
        return piece.find_first_not_of(' ') == std::string_view::npos || piece == blank_date_layout;
    }

    bool has_date_layout(std::string_view piece)
    {
        if (piece.size() < exif_date_length)
            return false;
        if (piece[4] != ':' || piece[7] != ':' || piece[10] != ' ' || piece[13] != ':' || piece[16] != ':')
            return false;
        return std::ranges::all_of(
            date_digit_positions, [&](std::size_t at) { return is_ascii_digit(piece[at]); });
    }

    // has_date_layout eight bytes at a time: each word of the date against its layout, in which
    // a digit stands as '0'. Bytes that match give 0, digits 0 to 9, and only the digits' places
    // may hold more than 0.
    bool has_date_layout_in_words(std::string_view piece)
    {
        if (piece.size() < exif_date_length)
            return false;
        using namespace common;
        auto fits = [&](std::size_t at, const char* layout, const char* separators) {
            auto bytes = word_at(piece.data() + at) ^ word_at(layout);
            return (bytes & word_at(separators)) == 0 && (((bytes + byte_ones * 0x76) | bytes) & byte_highs) == 0;
        };
        // The date's bytes 0 to 7, 8 to 15 and 11 to 18.
        return fits(0, "0000:00:", "\0\0\0\0\xFF\0\0\xFF") & fits(8, "00 00:00", "\0\0\xFF\0\0\xFF\0\0")
            & fits(11, "00:00:00", "\0\0\xFF\0\0\xFF\0\0");
    }

    // The date's own forms; false when the first piece has neither, for the general text.
    bool append_date_form(std::string& out, std::string_view piece)
    {
        if (is_blank_date(piece)) {
            out += unknown_text;
            return true;
        }
        if (!has_date_layout(piece))
            return false;
        auto start = out.size();
        out += piece.substr(0, exif_date_length);
        out[start + 4] = '-';
        out[start + 7] = '-';
        return true;
    }

    void append_date_text(std::string& out, const ExifValue& value, std::size_t limit)
    {
        auto ascii = std::get_if<AsciiPieces>(&value);
        if (ascii == nullptr || ascii->pieces.empty() || !append_date_form(out, ascii->pieces.front()))
            append_exif_general_text(out, value, limit);
    }

    // An ASCII value by its bytes: the date has its rule, every other tag takes the general text
    // (the numeric rules of the others never hold for text).
    void append_ascii_value_text(std::string& out, ExifTag tag, std::string_view bytes, std::size_t limit)
    {
        if (tag == tags::date_time_original && !bytes.empty() && append_date_form(out, bytes.substr(0, bytes.find('\0'))))
            return;
        append_ascii_general_text(out, bytes, limit);
    }

    template<typename Number> bool first_is_zero(const ExifValue& value)
    {
        auto numbers = std::get_if<SmallNumbers<Number>>(&value);
        return numbers != nullptr && !numbers->empty() && numbers->front() == 0;
    }

    // A 35 mm equivalent of 0 means the focal length is unknown (Exif 2.32, FocalLengthIn35mmFilm).
    void append_focal_length_text(std::string& out, const ExifValue& value, std::size_t limit)
    {
        if (first_is_zero<std::uint8_t>(value) || first_is_zero<std::uint16_t>(value)
            || first_is_zero<std::uint32_t>(value)) {
            out += unknown_text;
            return;
        }
        append_exif_general_text(out, value, limit);
    }

    template<typename Fraction> void append_quotients(std::string& out, const SmallNumbers<Fraction>& fractions, std::size_t limit)
    {
        auto start = out.size();
        for (std::size_t i = 0; i < fractions.size() && out.size() - start <= limit; ++i) {
            if (i > 0)
                out += ", ";
            append_shortest_decimal(out,
                static_cast<double>(fractions[i].numerator) / static_cast<double>(fractions[i].denominator));
        }
    }

    void append_f_number_text(std::string& out, const ExifValue& value, std::size_t limit)
    {
        if (auto rationals = std::get_if<SmallNumbers<Rational>>(&value))
            return append_quotients(out, *rationals, limit);
        if (auto srationals = std::get_if<SmallNumbers<SRational>>(&value))
            return append_quotients(out, *srationals, limit);
        append_exif_general_text(out, value, limit);
    }

    // Exposure times below a second read as the photographer's "1/x".
    void append_exposure_time_text(std::string& out, const ExifValue& value, std::size_t limit)
    {
        auto rationals = std::get_if<SmallNumbers<Rational>>(&value);
        if (rationals == nullptr || rationals->empty())
            return append_exif_general_text(out, value, limit);
        auto [n, d] = rationals->front();
        if (n < d) {
            if (n == 0)
                return append_exif_general_text(out, value, limit);
            out += "1/";
            return append_shortest_decimal(out, static_cast<double>(d) / static_cast<double>(n));
        }
        append_shortest_decimal(out, static_cast<double>(n) / static_cast<double>(d));
    }

    void append_exif_value_text(std::string& out, ExifTag tag, const ExifValue& value, std::size_t limit)
    {
        switch (tag) {
        case tags::date_time_original:
            return append_date_text(out, value, limit);
        case tags::focal_length_in_35mm_film:
            return append_focal_length_text(out, value, limit);
        case tags::f_number:
            return append_f_number_text(out, value, limit);
        case tags::exposure_time:
            return append_exposure_time_text(out, value, limit);
        default:
            return append_exif_general_text(out, value, limit);
        }
    }

} // namespace

std::string exif_value_text(ExifTag tag, const ExifValue& value, std::size_t limit)
{
    std::string text;
    append_exif_value_text(text, tag, value, limit);
    return text;
}

namespace {

    bool loses_quotes(ExifTag tag) { return tag == tags::make || tag == tags::model || tag == tags::lens_model; }

    // A quoted piece's own quotation marks inside it are escaped, so a general text begins and
    // ends with at most two (an empty piece, or an escaped mark beside the closing one).
    constexpr std::size_t max_trimmed_quotes = 4;

} // namespace

// The bound holds for the text as the record carries it, after its quotation marks are trimmed.
// The text is written with room for the marks, so that a text cut there is known to be too long.
namespace {

    template<typename Append> bool write_fact(std::string& out, ExifTag tag, Append append)
    {
        auto room = loses_quotes(tag) ? max_fact_text_bytes + max_trimmed_quotes : max_fact_text_bytes;
        out.clear();
        append(room);
        if (out.size() > room)
            return false;
        if (loses_quotes(tag))
            trim_quotes_in_place(out);
        return out.size() <= max_fact_text_bytes;
    }

} // namespace

bool write_exif_fact_text(std::string& out, ExifTag tag, const ExifValue& value)
{
    return write_fact(out, tag, [&](std::size_t room) { append_exif_value_text(out, tag, value, room); });
}

namespace {

    // Printable ASCII but the quotation mark and the backslash: the bytes the general text of a
    // piece keeps as they are.
    constexpr auto plain_byte = [] {
        std::array<bool, 256> plain {};
        for (std::size_t byte = 0x20; byte <= 0x7E; ++byte)
            plain[byte] = byte != '"' && byte != '\\';
        return plain;
    }();

    // Whether any of the eight bytes at from is not plain. Each test of a byte is exact for the
    // word as a whole: a carry or borrow across bytes starts only at a byte that fails.
    bool eight_not_plain(const char* from)
    {
        using namespace common;
        auto word = word_at(from);
        auto above_tilde = (word | (word + byte_ones)) & byte_highs;
        return (any_byte_below(word, 0x20) | above_tilde | any_byte_equal(word, '"') | any_byte_equal(word, '\\')) != 0;
    }

    bool is_plain_text(std::string_view bytes)
    {
        const char* at = bytes.data();
        const char* const end = at + bytes.size();
        if (bytes.size() >= 8) {
            for (; end - at >= 8; at += 8) {
                if (eight_not_plain(at))
                    return false;
            }
            // The last few as the eight that end the text.
            return at == end || !eight_not_plain(end - 8);
        }
        return std::all_of(at, end, [](char c) { return plain_byte[static_cast<unsigned char>(c)]; });
    }

} // namespace

namespace {

    // Apart, so that the few instructions of a camera's texts above need no frame of its size.
    [[gnu::noinline]] bool write_ascii_general_fact_text(std::string& out, ExifTag tag, std::string_view bytes)
    {
        return write_fact(out, tag, [&](std::size_t room) { append_ascii_value_text(out, tag, bytes, room); });
    }

} // namespace

bool write_ascii_fact_text(std::string& out, ExifTag tag, std::string_view bytes)
{
    // A camera's date: its first nineteen bytes, laid out as a date, hold no NUL, so they are the
    // start of the first piece, and the date's text is they with two dashes.
    if (tag == tags::date_time_original && has_date_layout_in_words(bytes)) {
        out.assign(bytes.substr(0, exif_date_length));
        out[4] = '-';
        out[7] = '-';
        return true;
    }
    // A maker's, model's or lens's name is one piece of plain text: quoted and trimmed again, it
    // is its own bytes.
    if (loses_quotes(tag)) {
        auto piece = bytes.ends_with('\0') ? bytes.substr(0, bytes.size() - 1) : bytes;
        if (is_plain_text(piece)) {
            out.assign(piece);
            return out.size() <= max_fact_text_bytes;
        }
    }
    return write_ascii_general_fact_text(out, tag, bytes);
}

std::optional<std::string> exif_fact_text(ExifTag tag, const ExifValue& value)
{
    std::string text;
    if (!write_exif_fact_text(text, tag, value))
        return std::nullopt;
    return text;
}

namespace {

    template<typename Integer> void append_integer(std::string& out, Integer number)
    {
        char digits[12];
        out.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
    }

} // namespace

// The rules above for a value of one element: the focal length's 0, the f-number's and the
// exposure time's quotients; every other tag takes the general text, which for one number is its
// digits (and for a fraction "n/d"), with no quotation marks to trim.
void write_short_fact_text(std::string& out, ExifTag tag, std::uint16_t number)
{
    out.clear();
    if (tag == tags::focal_length_in_35mm_film && number == 0)
        out += unknown_text;
    else
        append_integer(out, number);
}

namespace {

    // The shortest decimal of a quotient; a whole one, as a camera's f/8 or 1/250 s mostly is, by
    // its digits, which are that decimal for every whole number below 2^32.
    void append_quotient(std::string& out, std::uint32_t dividend, std::uint32_t divisor)
    {
        if (divisor != 0 && dividend >= divisor && dividend % divisor == 0)
            return append_integer(out, dividend / divisor);
        append_shortest_decimal(out, static_cast<double>(dividend) / static_cast<double>(divisor));
    }

} // namespace

void write_rational_fact_text(std::string& out, ExifTag tag, Rational number)
{
    out.clear();
    auto [n, d] = number;
    auto general = [&] {
        append_integer(out, n);
        out.push_back('/');
        append_integer(out, d);
    };
    if (tag == tags::f_number) {
        append_quotient(out, n, d);
    } else if (tag == tags::exposure_time) {
        if (n >= d) {
            append_quotient(out, n, d);
        } else if (n == 0) {
            general();
        } else {
            out += "1/";
            append_quotient(out, d, n);
        }
    } else {
        general();
    }
}

} // namespace velmora::file_lib
