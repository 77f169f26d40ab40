#include "files_api/file_data.hpp"

#include "common/byte_words.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace velmora::files_api {

namespace {

    constexpr char null_literal[] = "null";
    constexpr char hex_digits[] = "0123456789abcdef";
    // "00" to "99", one after another.
    constexpr auto digit_pairs = [] {
        std::array<char, 200> pairs {};
        for (std::size_t i = 0; i < 100; ++i) {
            pairs[2 * i] = static_cast<char>('0' + i / 10);
            pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
        }
        return pairs;
    }();

    // The bytes a JSON string holds as they are: all but the quotation mark, the backslash and
    // the control characters.
    constexpr auto plain_byte = [] {
        std::array<bool, 256> plain {};
        for (std::size_t byte = 0x20; byte < plain.size(); ++byte)
            plain[byte] = byte != '"' && byte != '\\';
        return plain;
    }();

    // Whether any of the eight bytes at from needs an escape: a control character, the quotation
    // mark or the backslash. Each test of a byte is exact for the word as a whole.
    bool needs_escape(const char* from)
    {
        using namespace common;
        auto word = word_at(from);
        return (any_byte_below(word, 0x20) | any_byte_equal(word, '"') | any_byte_equal(word, '\\')) != 0;
    }

#if defined(__SSE2__)
    // needs_escape of sixteen bytes at once. A control character is a byte below 0x20 unsigned,
    // which with its top bit flipped is one below 0xA0 signed.
    bool sixteen_need_escape(const char* from)
    {
        auto bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        auto quote = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('"'));
        auto backslash = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\\'));
        auto control = _mm_cmplt_epi8(_mm_xor_si128(bytes, _mm_set1_epi8(static_cast<char>(0x80))), _mm_set1_epi8(static_cast<char>(0xA0)));
        return _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(quote, backslash), control)) != 0;
    }
#endif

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

    // The most bytes a text takes as a JSON string: each byte escaped as \u00XX, and the marks.
    constexpr std::size_t json_string_bound(std::size_t bytes) { return 2 + 6 * bytes; }
    constexpr std::size_t unsigned_128_digits = 39;

    std::size_t optional_string_bound(const std::optional<std::string>& text)
    {
        return text ? json_string_bound(text->size()) : sizeof null_literal - 1;
    }

    // A writer into room made once for the whole record, so that no piece checks for room again.
    class Writer {
    public:
        explicit Writer(char* at) : m_at(at) { }
        char* at() const { return m_at; }

        template<std::size_t N> void literal(const char (&text)[N])
        {
            std::memcpy(m_at, text, N - 1);
            m_at += N - 1;
        }
        void byte(char c) { *m_at++ = c; }
        void bytes(const char* from, std::size_t count)
        {
            std::memcpy(m_at, from, count);
            m_at += count;
        }

        // Plain bytes are copied as they are tested, sixteen or eight at a time, one by one only
        // in a short text's last few; the few bytes that need an escape are written after them.
        void string(std::string_view text)
        {
            byte('"');
            const char* at = text.data();
            const char* const end = at + text.size();
#if defined(__SSE2__)
            for (; end - at >= 16 && !sixteen_need_escape(at); at += 16, m_at += 16)
                _mm_storeu_si128(reinterpret_cast<__m128i*>(m_at), _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)));
#endif
            for (; end - at >= 8 && !needs_escape(at); at += 8, m_at += 8)
                std::memcpy(m_at, at, 8);
            // The last few bytes of a text of eight or more as the eight that end it: the bytes
            // before them are tested and written again, the same.
            if (at != end && end - at < 8 && text.size() >= 8 && !needs_escape(end - 8)) {
                m_at += end - at;
                std::memcpy(m_at - 8, end - 8, 8);
                at = end;
            }
            for (; at != end; ++at) {
                auto code = static_cast<unsigned char>(*at);
                if (plain_byte[code]) {
                    byte(*at);
                } else if (code >= 0x20) {
                    byte('\\');
                    byte(*at);
                } else if (auto escape = short_escape(*at); !escape.empty()) {
                    bytes(escape.data(), escape.size());
                } else {
                    literal("\\u00");
                    byte(hex_digits[code >> 4]);
                    byte(hex_digits[code & 0x0F]);
                }
            }
            byte('"');
        }

        void optional_string(const std::optional<std::string>& text)
        {
            if (text)
                string(*text);
            else
                literal(null_literal);
        }

        // No standard formatter takes 128-bit integers, so the digits of one past 64 bits are
        // produced by hand; every real size and time fits in 64.
        void number(unsigned_128 value)
        {
            if (value <= std::numeric_limits<std::uint64_t>::max()) {
                number(static_cast<std::uint64_t>(value));
                return;
            }
            char* first = m_at;
            do {
                *m_at++ = static_cast<char>('0' + static_cast<int>(value % 10));
                value /= 10;
            } while (value != 0);
            std::reverse(first, m_at);
        }

        // A time in milliseconds has thirteen digits: its last eight are laid out two at a time
        // from a table, only the ones before them by the general conversion.
        void number(std::uint64_t value)
        {
            constexpr std::uint64_t eight_digits = 100'000'000;
            if (value < eight_digits) {
                m_at = std::to_chars(m_at, m_at + unsigned_128_digits, value).ptr;
                return;
            }
            m_at = std::to_chars(m_at, m_at + unsigned_128_digits, value / eight_digits).ptr;
            auto low = static_cast<std::uint32_t>(value % eight_digits);
            for (int pair = 3; pair >= 0; --pair, low /= 100)
                std::memcpy(m_at + 2 * pair, digit_pairs.data() + 2 * (low % 100), 2);
            m_at += 8;
        }

        // Each key is written with the punctuation around it as one piece.
        void exif_data(const file_lib::ExifData& data)
        {
            literal("{\"Date\":");
            optional_string(data.date);
            literal(",\"Make\":");
            optional_string(data.make);
            literal(",\"Camera\":");
            optional_string(data.camera);
            literal(",\"Lens\":");
            optional_string(data.lens);
            literal(",\"FocalLength\":");
            optional_string(data.focal_length);
            literal(",\"Aperture\":");
            optional_string(data.aperture);
            literal(",\"Shutter\":");
            optional_string(data.shutter);
            literal(",\"ISO\":");
            optional_string(data.iso);
            byte('}');
        }

        void file_data(const FileData& file)
        {
            literal("{\"pathname\":");
            string(file.pathname);
            literal(",\"filename\":");
            string(file.filename);
            literal(",\"created\":");
            number(file.created);
            literal(",\"size\":");
            number(file.size);
            literal(",\"exifError\":");
            optional_string(file.exif_error);
            literal(",\"exifData\":");
            if (file.exif_data)
                exif_data(*file.exif_data);
            else
                literal(null_literal);
            byte('}');
        }

    private:
        char* m_at;
    };

    // The keys and punctuation of a record take fewer bytes than this, numbers and nulls included.
    constexpr std::size_t record_frame_bytes = 256;

    std::size_t exif_data_bound(const file_lib::ExifData& data)
    {
        return record_frame_bytes + optional_string_bound(data.date) + optional_string_bound(data.make)
            + optional_string_bound(data.camera) + optional_string_bound(data.lens)
            + optional_string_bound(data.focal_length) + optional_string_bound(data.aperture)
            + optional_string_bound(data.shutter) + optional_string_bound(data.iso);
    }

    std::size_t file_data_bound(const FileData& file)
    {
        return record_frame_bytes + 2 * unsigned_128_digits + json_string_bound(file.pathname.size())
            + json_string_bound(file.filename.size()) + optional_string_bound(file.exif_error)
            + (file.exif_data ? exif_data_bound(*file.exif_data) : 0);
    }

    // Makes room for bound bytes after out's text, lets write fill it, and keeps what it wrote.
    template<typename Write> void write_into(std::string& out, std::size_t bound, Write write)
    {
        auto used = out.size();
        if (out.capacity() - used < bound)
            out.reserve(std::max(used + bound, 2 * out.capacity()));
        out.resize_and_overwrite(used + bound, [&](char* text, std::size_t) {
            Writer writer(text + used);
            write(writer);
            return static_cast<std::size_t>(writer.at() - text);
        });
    }

} // namespace

void write_json_string(std::string& out, std::string_view text)
{
    write_into(out, json_string_bound(text.size()), [&](Writer& writer) { writer.string(text); });
}

void write_exif_data_json(std::string& out, const file_lib::ExifData& data)
{
    write_into(out, exif_data_bound(data), [&](Writer& writer) { writer.exif_data(data); });
}

void write_file_data_json(std::string& out, const FileData& file)
{
    write_into(out, file_data_bound(file), [&](Writer& writer) { writer.file_data(file); });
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
