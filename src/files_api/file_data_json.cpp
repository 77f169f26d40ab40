#include "files_api/file_data.hpp"

#include <array>
#include <string_view>

namespace velmora::files_api {

namespace {

    constexpr char null_literal[] = "null";
    constexpr char hex_digits[] = "0123456789abcdef";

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

    void write_key(std::string& out, std::string_view key)
    {
        write_json_string(out, key);
        out.push_back(':');
    }

    void write_optional_string(std::string& out, const std::optional<std::string>& text)
    {
        if (text)
            write_json_string(out, *text);
        else
            out += null_literal;
    }

    // No standard formatter takes 128-bit integers, so the digits are produced by hand.
    void write_unsigned(std::string& out, unsigned_128 value)
    {
        std::array<char, 40> digits {};
        std::size_t count = 0;
        do {
            digits[count++] = static_cast<char>('0' + static_cast<int>(value % 10));
            value /= 10;
        } while (value != 0);
        while (count > 0)
            out.push_back(digits[--count]);
    }

} // namespace

void write_json_string(std::string& out, std::string_view text)
{
    out.push_back('"');
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(c);
        } else if (byte < 0x20) {
            auto escape = short_escape(c);
            if (!escape.empty()) {
                out += escape;
            } else {
                out += "\\u00";
                out.push_back(hex_digits[byte >> 4]);
                out.push_back(hex_digits[byte & 0x0F]);
            }
        } else {
            out.push_back(c);
        }
    }
    out.push_back('"');
}

void write_exif_data_json(std::string& out, const file_lib::ExifData& data)
{
    out.push_back('{');
    write_key(out, "Date");
    write_optional_string(out, data.date);
    out.push_back(',');
    write_key(out, "Make");
    write_optional_string(out, data.make);
    out.push_back(',');
    write_key(out, "Camera");
    write_optional_string(out, data.camera);
    out.push_back(',');
    write_key(out, "Lens");
    write_optional_string(out, data.lens);
    out.push_back(',');
    write_key(out, "FocalLength");
    write_optional_string(out, data.focal_length);
    out.push_back(',');
    write_key(out, "Aperture");
    write_optional_string(out, data.aperture);
    out.push_back(',');
    write_key(out, "Shutter");
    write_optional_string(out, data.shutter);
    out.push_back(',');
    write_key(out, "ISO");
    write_optional_string(out, data.iso);
    out.push_back('}');
}

void write_file_data_json(std::string& out, const FileData& file)
{
    out.push_back('{');
    write_key(out, "pathname");
    write_json_string(out, file.pathname);
    out.push_back(',');
    write_key(out, "filename");
    write_json_string(out, file.filename);
    out.push_back(',');
    write_key(out, "created");
    write_unsigned(out, file.created);
    out.push_back(',');
    write_key(out, "size");
    write_unsigned(out, file.size);
    out.push_back(',');
    write_key(out, "exifError");
    write_optional_string(out, file.exif_error);
    out.push_back(',');
    write_key(out, "exifData");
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
