#include "files_api/list_files.hpp"

#include "common/utf8.hpp"
#include "file_lib/read_exif_data.hpp"
#include "file_lib/track_date_text.hpp"
#include "files_api/file_examine.hpp"
#include "platform/directory_reader.hpp"
#include "platform/file_reader.hpp"
#include "platform/os_error.hpp"

#include <cerrno>
#include <new>

namespace velmora::files_api {

namespace {

using platform::FileAttributes;
using platform::FileKind;

// A camera's file name, such as IMG_0001.JPG, and a little more.
constexpr std::size_t typical_name_bytes = 16;

void join_path(std::string& path, std::string_view dir_path, std::string_view name)
{
    path.assign(dir_path);
    if (!dir_path.ends_with(platform::path_separator))
        path.push_back(platform::path_separator);
    path.append(name);
}

// Fills the record in place, so that its texts keep their storage from one file to the next, as
// the room keeps its own; name is the last component of its path.
void fill_record(FileData& record, std::string_view name, const FileAttributes& attributes, Result<platform::FileReader> file,
    file_lib::MetadataRoom& room)
{
    file_lib::read_exif_data(std::move(file), record.exif_error, record.exif_data, room);
    record.filename.assign(name);
    record.created = get_created_time(attributes);
    record.size = attributes.size;
}

// One pass over the folder. Each entry is told apart by its name first (not UTF-8, hidden,
// system), so that a file that is not listed is never opened; only then is it examined, which
// also ends the listing with the system's text when the file has vanished since it was seen.
Result<void> list_dir(std::string_view dir_path, FileSink& sink)
{
    if (dir_path.empty())
        return fail(platform::os_error_text(ENOENT));
    auto reader = TRY(platform::DirectoryReader::open(dir_path));
    auto entries = reader.entry_hint();
    sink.expect(entries, entries * (dir_path.size() + 1 + typical_name_bytes));
    FileData record;
    file_lib::MetadataRoom room;
    for (;;) {
        auto entry = TRY(reader.next());
        if (!entry)
            break;
        // Names go into JSON texts unchanged, so one that is not UTF-8 cannot be listed as it is.
        if (entry->known_kind || !is_utf8(entry->name))
            continue;
        // An entry's name is the last component of its path, so the name alone tells it hidden.
        if (is_hidden_name(entry->name))
            continue;
        join_path(record.pathname, dir_path, entry->name);
        if (is_system(record.pathname))
            continue;
        auto attributes = TRY(reader.examine(*entry));
        if (attributes.kind != FileKind::regular)
            continue;
        fill_record(record, entry->name, attributes, reader.open_regular(*entry, attributes.size), room);
        sink.take(record);
    }
    return {};
}

// A given path is queried once, links followed: that one answer gives its kind, its size and
// its creation time, and shows that it is still there.
Result<void> list_paths(std::span<const std::string_view> paths, FileSink& sink)
{
    std::optional<FileAttributes> first;
    if (paths.size() == 1) {
        first = TRY(platform::query_attributes(paths[0], platform::FollowLinks::yes));
        if (first->kind == FileKind::directory)
            return list_dir(paths[0], sink);
    }
    std::size_t path_bytes = 0;
    for (auto path : paths)
        path_bytes += path.size();
    sink.expect(paths.size(), path_bytes);
    FileData record;
    file_lib::MetadataRoom room;
    for (auto path : paths) {
        auto attributes = first ? *first : TRY(platform::query_attributes(path, platform::FollowLinks::yes));
        if (attributes.kind != FileKind::regular || is_hidden(path) || is_system(path))
            continue;
        record.pathname.assign(path);
        fill_record(record, file_name_view(record.pathname), attributes,
            platform::FileReader::open_regular(record.pathname, attributes.size), room);
        sink.take(record);
    }
    return {};
}

// Each record is bounded, but a folder may hold more files than memory: the command then
// answers with the system's text for it rather than ending the program.
// The zone rules are loaded once for the whole listing, not once per video.
template<typename List> Result<void> answering_out_of_memory(List list)
{
    file_lib::LocalZoneScope zone;
    try {
        return list();
    } catch (const std::bad_alloc&) {
        return fail(platform::os_error_text(ENOMEM));
    }
}

class RecordList final : public FileSink {
public:
    void expect(std::size_t files, std::size_t) override
    {
        try {
            m_files.reserve(files);
        } catch (const std::bad_alloc&) {
            // Only a hint: the list grows as records come.
        }
    }
    void take(FileData& record) override { m_files.push_back(std::move(record)); }
    std::vector<FileData> take_all() { return std::move(m_files); }

private:
    std::vector<FileData> m_files;
};

} // namespace

Result<void> visit_files_from_dir(std::string_view dir_path, FileSink& sink)
{
    return answering_out_of_memory([&] { return list_dir(dir_path, sink); });
}

Result<void> visit_files_from_paths(std::span<const std::string_view> paths, FileSink& sink)
{
    return answering_out_of_memory([&] { return list_paths(paths, sink); });
}

Result<std::vector<FileData>> get_files_from_dir(std::string_view dir_path)
{
    RecordList list;
    TRY(visit_files_from_dir(dir_path, list));
    return list.take_all();
}

Result<std::vector<FileData>> get_files_from_paths(std::span<const std::string_view> paths)
{
    RecordList list;
    TRY(visit_files_from_paths(paths, list));
    return list.take_all();
}

} // namespace velmora::files_api
