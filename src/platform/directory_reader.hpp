#pragma once

#include "common/try.hpp"
#include "platform/file_reader.hpp"
#include "platform/fs.hpp"

#include <memory>
#include <optional>
#include <string_view>

namespace velmora::platform {

// One entry of a folder: its name and its own attributes (links not followed). The name lives
// until the next call of next().
struct DirectoryEntry {
    std::string_view name;
    FileAttributes attributes;
};

// How many of a folder's entries may be files, and the bytes of their names.
struct DirectoryTally {
    std::size_t entries = 0;
    std::size_t name_bytes = 0;
};

// Enumerates one folder's entries in the system's order, without "." and "..". The folder is
// closed when the reader goes, on every way out.
class DirectoryReader {
public:
    static Result<DirectoryReader> open(std::string_view path);

    DirectoryReader(DirectoryReader&&) noexcept;
    DirectoryReader& operator=(DirectoryReader&&) noexcept;
    ~DirectoryReader();

    // The next entry, nullopt at the end, or the error of reading or examining an entry.
    Result<std::optional<DirectoryEntry>> next();
    // A pass over the entries that examines none of them, for sizing what the real pass will
    // make; the enumeration then starts again. Folders and links are left out where the entry's
    // type tells them.
    Result<DirectoryTally> tally_files();
    // Opens the regular file that next() has just given, with the size that next() found: hands
    // over the descriptor next() examined it through, or opens it by name within this folder.
    // Called once per entry at most; the next call of next() closes a descriptor not taken.
    Result<FileReader> open_regular(const DirectoryEntry& entry);

private:
    struct Handle;
    explicit DirectoryReader(std::unique_ptr<Handle> handle);

    std::unique_ptr<Handle> m_handle;
};

} // namespace velmora::platform
