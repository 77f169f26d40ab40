#include "files_api/list_files.hpp"

#include "common/utf8.hpp"
#include "file_lib/read_exif_data.hpp"
#include "files_api/file_examine.hpp"
#include "platform/directory_reader.hpp"
#include "platform/os_error.hpp"

#include <cerrno>
#include <new>

namespace velmora::files_api {

namespace {

using platform::FileAttributes;
using platform::FileKind;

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

Result<std::vector<FileData>> list_dir(std::string_view dir_path)
{
    if (dir_path.empty())
        return fail(platform::os_error_text(ENOENT));
    auto reader = TRY(platform::DirectoryReader::open(dir_path));
    std::vector<FileData> files;
    for (;;) {
        auto entry = TRY(reader.next());
        if (!entry)
            break;
        // Names go into JSON texts unchanged, so one that is not UTF-8 cannot be listed as it is.
        if (entry->attributes.kind != FileKind::regular || !is_utf8(entry->name))
            continue;
        auto path = join_path(dir_path, entry->name);
        if (!TRY(is_listed_kind(path)))
            continue;
        files.push_back(make_record(std::move(path), entry->attributes));
    }
    return files;
}

Result<std::vector<FileData>> list_paths(std::span<const std::string_view> paths)
{
    if (paths.size() == 1) {
        auto attributes = TRY(platform::query_attributes(paths[0], platform::FollowLinks::yes));
        if (attributes.kind == FileKind::directory)
            return list_dir(paths[0]);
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

// Each record is bounded, but a folder may hold more files than memory: the command then
// answers with the system's text for it rather than ending the program.
template<typename List> Result<std::vector<FileData>> answering_out_of_memory(List list)
{
    try {
        return list();
    } catch (const std::bad_alloc&) {
        return fail(platform::os_error_text(ENOMEM));
    }
}

} // namespace

Result<std::vector<FileData>> get_files_from_dir(std::string_view dir_path)
{
    return answering_out_of_memory([&] { return list_dir(dir_path); });
}

Result<std::vector<FileData>> get_files_from_paths(std::span<const std::string_view> paths)
{
    return answering_out_of_memory([&] { return list_paths(paths); });
}

} // namespace velmora::files_api
