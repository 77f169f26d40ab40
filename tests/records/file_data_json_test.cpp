/*
 * Tests the JSON text written for file records, their Exif facts, and lists of records or strings,
 * comparing whole outputs with exact expected strings. Each writer appends to a caller's
 * std::string, and the helpers here start from an empty buffer. String escaping is checked byte by
 * byte: every byte value at every position around texts of up to two machine words. Integer
 * members are checked across the full 64- and 128-bit ranges. The tests pair an error text with
 * null data, and data with a null error.
 */
#include "files_api/file_data.hpp"

#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace velmora::files_api {
namespace {

    // Writes into an empty buffer, so the result is only the quoted, escaped string.
    std::string json_string(std::string_view text)
    {
        std::string out;
        write_json_string(out, text);
        return out;
    }

    std::string json_record(const FileData& file)
    {
        std::string out;
        write_file_data_json(out, file);
        return out;
    }

    // Sets only the two names. created and size stay 0 and both metadata members stay empty, which
    // the JSON shows as 0 and null.
    FileData record(std::string pathname, std::string filename)
    {
        FileData file;
        file.pathname = std::move(pathname);
        file.filename = std::move(filename);
        return file;
    }

    // The exifData object for metadata with no facts: all eight keys, in the writer's fixed order,
    // each null.
    constexpr char all_null_exif[] = R"({"Date":null,"Make":null,"Camera":null,"Lens":null,)"
                                     R"("FocalLength":null,"Aperture":null,"Shutter":null,"ISO":null})";

    struct EscapeCase {
        const char* name;
        std::string text;
        std::string json;
    };

    TEST(JsonString, EscapesExactlyQuoteBackslashAndControls)
    {
        const std::vector<EscapeCase> cases = {
            { "empty", "", R"("")" },
            { "plain", "IMG_0001.JPG", R"("IMG_0001.JPG")" },
            { "windows path", R"(C:\Pictures\a.jpg)", R"("C:\\Pictures\\a.jpg")" },
            { "slash stays", "/home/a/b.jpg", R"("/home/a/b.jpg")" },
            { "quotation mark", R"(say "hi")", R"("say \"hi\"")" },
            { "short escapes", "\b\t\n\f\r", R"("\b\t\n\f\r")" },
            { "nul", std::string("a\0b", 3), R"("a\u0000b")" },
            { "vertical tab lower-case hex", "a\vb", R"("a\u000bb")" },
            { "unit separator", "\x1f", R"("\u001f")" },
            { "escape character", "\x1b", R"("\u001b")" },
            { "blank stays", " ", R"(" ")" },
            { "delete stays raw", "\x7f", "\"\x7f\"" },
            { "chinese stays raw", "照片/二〇二四.jpg", "\"照片/二〇二四.jpg\"" },
            { "non-utf8 byte stays raw", "\xff", "\"\xff\"" },
        };
        for (const auto& c : cases)
            EXPECT_EQ(json_string(c.text), c.json) << c.name;
    }

    // Each byte value at each place of a text, beside plain bytes of every kind (blank, delete,
    // UTF-8 and stray high bytes), is escaped as the byte alone would be: in a text longer than a
    // machine word, and in texts of every length up to two machine words, which are tested and
    // copied in pieces of their own.
    TEST(JsonString, EveryByteIsEscapedWhereverItStands)
    {
        // A 20-byte text, longer than a machine word, holding a blank, DEL, a two-byte UTF-8
        // letter, a stray 0xFF and ASCII around them.
        std::vector<std::string> texts { "a b\x7f\xc3\xa9\xff~}/0123456789" };
        const std::string whole = "a b\x7f\xc3\xa9\xff~}/012345";
        // Adds every suffix of whole, from 0 bytes to all 16, so the inserted byte also lands at
        // each offset in short texts.
        for (std::size_t length = 0; length <= whole.size(); ++length)
            texts.push_back(whole.substr(whole.size() - length));
        for (const auto& around : texts) {
            // Each text without an inserted byte must come back unchanged inside quotes before any
            // insertion is tried.
            ASSERT_EQ(json_string(around), '"' + around + '"') << "plain, length " << around.size();
            for (int code = 0; code < 256; ++code) {
                auto byte = static_cast<char>(code);
                auto alone = json_string(std::string(1, byte));
                auto escaped = alone.substr(1, alone.size() - 2);
                for (std::size_t at = 0; at <= around.size(); ++at) {
                    std::string text = around;
                    text.insert(at, 1, byte);
                    auto expected = '"' + around.substr(0, at) + escaped + around.substr(at) + '"';
                    ASSERT_EQ(json_string(text), expected)
                        << "byte " << code << " at " << at << " of " << around.size() + 1;
                }
            }
        }
    }

    TEST(JsonString, AppendsToWhatIsAlreadyInTheBuffer)
    {
        // The writer appends after the existing [ rather than replacing the buffer.
        std::string out = "[";
        write_json_string(out, "a");
        EXPECT_EQ(out, R"(["a")");
    }

    TEST(FileDataJson, UnreadMetadataGivesErrorTextAndNullData)
    {
        auto file = record(R"(C:\Pictures\a.png)", "a.png");
        // created and size are written as bare numbers. With exif_data absent, exifData is null
        // and exifError is the quoted error text.
        file.created = 1714552200123;
        file.size = 2048;
        file.exif_error = "unrecognized file format";
        EXPECT_EQ(json_record(file),
            R"({"pathname":"C:\\Pictures\\a.png","filename":"a.png","created":1714552200123,"size":2048,)"
            R"("exifError":"unrecognized file format","exifData":null})");
    }

    TEST(FileDataJson, MetadataWithoutFactsGivesEightNullMembers)
    {
        auto file = record("/p/a.tif", "a.tif");
        // An empty ExifData still makes exifData an object, and exifError comes out null because
        // it was never set.
        file.exif_data = file_lib::ExifData {};
        EXPECT_EQ(json_record(file),
            std::string(R"({"pathname":"/p/a.tif","filename":"a.tif","created":0,"size":0,"exifError":null,)")
                + R"("exifData":)" + all_null_exif + "}");
    }

    TEST(FileDataJson, WritesEveryFactInKeyOrder)
    {
        file_lib::ExifData data;
        data.date = "2024-05-01 08:30:00";
        data.make = "Canon";
        data.camera = "Canon EOS R5";
        data.lens = "RF24-105mm F4 L IS USM";
        data.focal_length = "28";
        data.aperture = "2.8";
        data.shutter = "1/250";
        data.iso = "100";
        std::string out;
        write_exif_data_json(out, data);
        EXPECT_EQ(out,
            R"({"Date":"2024-05-01 08:30:00","Make":"Canon","Camera":"Canon EOS R5",)"
            R"("Lens":"RF24-105mm F4 L IS USM","FocalLength":"28","Aperture":"2.8","Shutter":"1/250",)"
            R"("ISO":"100"})");
    }

    TEST(FileDataJson, EscapesEveryTextMember)
    {
        // Names and Exif members go through the same escaping: quotes and a tab in the names, and
        // a raw backslash and quote in make.
        auto file = record("/p/\"x\"\t.jpg", "\"x\"\t.jpg");
        file.exif_data = file_lib::ExifData {};
        file.exif_data->make = R"(\"ACME\)";
        // These are literal backslashes followed by x, c and 2, not raw bytes, so each backslash
        // doubles in the JSON.
        file.exif_data->lens = "50mm\\xc2\\xb5";
        auto json = json_record(file);
        EXPECT_NE(json.find(R"("pathname":"/p/\"x\"\t.jpg","filename":"\"x\"\t.jpg")"), std::string::npos)
            << json;
        EXPECT_NE(json.find(R"("Make":"\\\"ACME\\")"), std::string::npos) << json;
        EXPECT_NE(json.find(R"("Lens":"50mm\\xc2\\xb5")"), std::string::npos) << json;
    }

    struct NumberCase {
        unsigned_128 created;
        std::uint64_t size;
        const char* created_text;
        const char* size_text;
    };

    TEST(FileDataJson, WritesFullRangeIntegersAsPlainDigits)
    {
        // All bits set gives the largest 128-bit value, 39 digits long.
        const unsigned_128 u128_max = ~unsigned_128 { 0 };
        // created one past the largest 64-bit value, beside size at exactly that value, checks
        // both sides of the 64-bit limit.
        const std::vector<NumberCase> cases = {
            { 0, 0, "0", "0" },
            { 9, 10, "9", "10" },
            { 1000, 100, "1000", "100" },
            // Each side of eight digits, with zeros inside the last eight, and a time of today.
            { 99'999'999, 100'000'000, "99999999", "100000000" },
            { 100'000'001, 1'000'000'000'000'000'000, "100000001", "1000000000000000000" },
            { 1'718'028'239'000, 12'300'004'560, "1718028239000", "12300004560" },
            { unsigned_128 { std::numeric_limits<std::uint64_t>::max() } + 1,
                std::numeric_limits<std::uint64_t>::max(), "18446744073709551616", "18446744073709551615" },
            { u128_max, 1, "340282366920938463463374607431768211455", "1" },
        };
        for (const auto& c : cases) {
            auto file = record("a", "a");
            file.created = c.created;
            file.size = c.size;
            // Setting an error keeps exifData null, so the rest of each record is the same fixed
            // text.
            file.exif_error = "e";
            EXPECT_EQ(json_record(file),
                std::string(R"({"pathname":"a","filename":"a","created":)") + c.created_text + R"(,"size":)"
                    + c.size_text + R"(,"exifError":"e","exifData":null})");
        }
    }

    TEST(FileDataListJson, EmptyListIsTwoBrackets)
    {
        std::string out;
        // An empty list still writes both brackets.
        write_file_data_list_json(out, {});
        EXPECT_EQ(out, "[]");
    }

    TEST(FileDataListJson, RecordsAreJoinedByOneComma)
    {
        auto first = record("/p/a.jpg", "a.jpg");
        first.exif_error = "No Exif data found in JPEG";
        auto second = record("/p/b.jpg", "b.jpg");
        second.size = 5;
        second.exif_data = file_lib::ExifData {};
        second.exif_data->date = "2024-05-01 08:30:00";
        std::string out;
        // Records are joined by a single comma with no spaces. The first has only an error; the
        // second has data with just a date and a size of 5.
        write_file_data_list_json(out, { first, second });
        EXPECT_EQ(out,
            R"([{"pathname":"/p/a.jpg","filename":"a.jpg","created":0,"size":0,)"
            R"("exifError":"No Exif data found in JPEG","exifData":null},)"
            R"({"pathname":"/p/b.jpg","filename":"b.jpg","created":0,"size":5,"exifError":null,)"
            R"("exifData":{"Date":"2024-05-01 08:30:00","Make":null,"Camera":null,"Lens":null,)"
            R"("FocalLength":null,"Aperture":null,"Shutter":null,"ISO":null}}])");
    }

    TEST(StringListJson, WritesEscapedStringsInOrder)
    {
        struct Case {
            std::vector<std::string> texts;
            const char* json;
        };
        // Each string is escaped as write_json_string would escape it, including the empty string,
        // which comes out as "".
        const std::vector<Case> cases = {
            { {}, "[]" },
            { { "/p/a.jpg" }, R"(["/p/a.jpg"])" },
            { { R"(C:\a.jpg)", "b\n", "" }, R"(["C:\\a.jpg","b\n",""])" },
        };
        for (const auto& c : cases) {
            std::string out;
            write_string_list_json(out, c.texts);
            EXPECT_EQ(out, c.json);
        }
    }

} // namespace
} // namespace velmora::files_api
