#include "files_api/file_data.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string_view>

namespace velmora::files_api {

namespace {

    constexpr char null_literal[] = "null";
    constexpr char hex_digits[] = "0123456789abcdef";

    // The bytes a JSON string holds as they are: all but the quotation mark, the backslash and
    // the control characters.
    constexpr auto plain_byte = [] {
        std::array<bool, 256> plain {};
        for (std::size_t byte = 0x20; byte < plain.size(); ++byte)
            plain[byte] = byte != '"' && byte != '\\';
        return plain;
    }();

    // The short escapes of RFC 8259, section 7, for the control characters that have one.
    std::string_view short_escape(char c)
    {
        switch (c) {
        case '\b':
            return "\\b";
        case '\t':
            return "\\t";
        case '\n':
            return "\\n";
        case '\f':
            return "\\f";
        case '\r':
            return "\\r";
        default:
            return {};
        }
    }

    void write_optional_string(std::string& out, const std::optional<std::string>& text)
    {
        if (text)
            write_json_string(out, *text);
        else
            out += null_literal;
    }

    // No standard formatter takes 128-bit integers, so the digits of one past 64 bits are
    // produced by hand; every real size and time fits in 64.
    void write_unsigned(std::string& out, unsigned_128 value)
    {
        std::array<char, 40> digits {};
        if (value <= std::numeric_limits<std::uint64_t>::max()) {
            auto end = std::to_chars(digits.data(), digits.data() + digits.size(), static_cast<std::uint64_t>(value)).ptr;
            out.append(digits.data(), end);
            return;
        }
        std::size_t count = 0;
        do {
            digits[count++] = static_cast<char>('0' + static_cast<int>(value % 10));
            value /= 10;
        } while (value != 0);
        std::reverse(digits.begin(), digits.begin() + static_cast<std::ptrdiff_t>(count));
        out.append(digits.data(), count);
    }

} // namespace

// Plain runs are appended whole; only the few bytes that need an escape are written one by one.
void write_json_string(std::string& out, std::string_view text)
{
    out.push_back('"');
    const char* run = text.data();
    const char* const end = run + text.size();
    for (const char* at = run; at != end; ++at) {
        auto byte = static_cast<unsigned char>(*at);
        if (plain_byte[byte])
            continue;
        out.append(run, static_cast<std::size_t>(at - run));
        run = at + 1;
        if (byte >= 0x20) {
            out.push_back('\\');
            out.push_back(*at);
        } else if (auto escape = short_escape(*at); !escape.empty()) {
            out += escape;
        } else {
            out += "\\u00";
            out.push_back(hex_digits[byte >> 4]);
            out.push_back(hex_digits[byte & 0x0F]);
        }
    }
    out.append(run, static_cast<std::size_t>(end - run));
    out.push_back('"');
}

// Each key is written with the punctuation around it as one piece.
void write_exif_data_json(std::string& out, const file_lib::ExifData& data)
{
    out += "{\"Date\":";
    write_optional_string(out, data.date);
    out += ",\"Make\":";
    write_optional_string(out, data.make);
    out += ",\"Camera\":";
    write_optional_string(out, data.camera);
    out += ",\"Lens\":";
    write_optional_string(out, data.lens);
    out += ",\"FocalLength\":";
    write_optional_string(out, data.focal_length);
    out += ",\"Aperture\":";
    write_optional_string(out, data.aperture);
    out += ",\"Shutter\":";
    write_optional_string(out, data.shutter);
    out += ",\"ISO\":";
    write_optional_string(out, data.iso);
    out.push_back('}');
}

void write_file_data_json(std::string& out, const FileData& file)
{
    out += "{\"pathname\":";
    write_json_string(out, file.pathname);
    out += ",\"filename\":";
    write_json_string(out, file.filename);
    out += ",\"created\":";
    write_unsigned(out, file.created);
    out += ",\"size\":";
    write_unsigned(out, file.size);
    out += ",\"exifError\":";
    write_optional_string(out, file.exif_error);
    out += ",\"exifData\":";
    if (file.exif_data)
        write_exif_data_json(out, *file.exif_data);
    else
        out += null_literal;
    out.push_back('}');
}

void write_file_data_list_json(std::string& out, const std::vector<FileData>& files)
{
    out.push_back('[');
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (i > 0)
            out.push_back(',');
        write_file_data_json(out, files[i]);
    }
    out.push_back(']');
}

void write_string_list_json(std::string& out, const std::vector<std::string>& texts)
{
    out.push_back('[');
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0)
            out.push_back(',');
        write_json_string(out, texts[i]);
    }
    out.push_back(']');
}

} // namespace velmora::files_api
