#include "files_api/list_files.hpp"

#include "file_lib/read_exif_data.hpp"
#include "files_api/file_examine.hpp"
#include "platform/directory_reader.hpp"
#include "platform/os_error.hpp"

#include <cerrno>

namespace velmora::files_api {

namespace {

using platform::FileAttributes;
using platform::FileKind;

// Entry names go into JSON texts unchanged, so a name that is not UTF-8 (RFC 3629) cannot be
// listed without altering it; such entries are passed over.
bool is_utf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        char32_t minimum = 0;
        char32_t code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        if ((lead & 0xE0) == 0xC0) {
            length = 2, minimum = 0x80, code = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, minimum = 0x800, code = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, minimum = 0x10000, code = lead & 0x07;
        } else {
            return false;
        }
        if (length > text.size() - i)
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

std::string join_path(std::string_view dir_path, std::string_view name)
{
    std::string path;
    path.reserve(dir_path.size() + 1 + name.size());
    path.append(dir_path);
    if (!dir_path.ends_with(platform::path_separator))
        path.push_back(platform::path_separator);
    path.append(name);
    return path;
}

// The hidden and system tests, each its own query; either failing ends the listing.
Result<bool> is_listed_kind(std::string_view path)
{
    if (TRY(is_hidden(path)))
        return false;
    if (TRY(is_system(path)))
        return false;
    return true;
}

FileData make_record(std::string pathname, const FileAttributes& attributes)
{
    FileData record;
    auto outcome = file_lib::read_exif_data(pathname);
    record.filename = get_file_name(pathname);
    record.pathname = std::move(pathname);
    record.created = get_created_time(attributes);
    record.size = attributes.size;
    record.exif_error = std::move(outcome.exif_error);
    record.exif_data = std::move(outcome.exif_data);
    return record;
}

} // namespace

Result<std::vector<FileData>> get_files_from_dir(std::string_view dir_path)
{
    if (dir_path.empty())
        return fail(platform::os_error_text(ENOENT));
    auto reader = TRY(platform::DirectoryReader::open(dir_path));
    std::vector<FileData> files;
    for (;;) {
        auto entry = TRY(reader.next());
        if (!entry)
            break;
        if (entry->attributes.kind != FileKind::regular || !is_utf8(entry->name))
            continue;
        auto path = join_path(dir_path, entry->name);
        if (!TRY(is_listed_kind(path)))
            continue;
        files.push_back(make_record(std::move(path), entry->attributes));
    }
    return files;
}

Result<std::vector<FileData>> get_files_from_paths(std::span<const std::string_view> paths)
{
    if (paths.size() == 1) {
        auto attributes = TRY(platform::query_attributes(paths[0], platform::FollowLinks::yes));
        if (attributes.kind == FileKind::directory)
            return get_files_from_dir(paths[0]);
    }
    std::vector<FileData> files;
    for (auto path : paths) {
        auto attributes = TRY(platform::query_attributes(path, platform::FollowLinks::yes));
        if (attributes.kind != FileKind::regular)
            continue;
        if (!TRY(is_listed_kind(path)))
            continue;
        files.push_back(make_record(std::string(path), attributes));
    }
    return files;
}

} // namespace velmora::files_api
