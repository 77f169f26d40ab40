#pragma once

#include "common/try.hpp"
#include "platform/file_reader.hpp"
#include "platform/fs.hpp"

#include <memory>
#include <optional>
#include <string_view>

namespace velmora::platform {

// One entry of a folder as the enumeration gives it: its name, and its kind where the entry's
// type tells it (folders and links), so that such an entry needs no examination. The name lives
// until the next call of next().
struct DirectoryEntry {
    std::string_view name;
    std::optional<FileKind> known_kind;
};

// Enumerates one folder's entries in the system's order, without "." and "..". The folder is
// closed when the reader goes, on every way out.
class DirectoryReader {
public:
    static Result<DirectoryReader> open(std::string_view path);

    DirectoryReader(DirectoryReader&&) noexcept;
    DirectoryReader& operator=(DirectoryReader&&) noexcept;
    ~DirectoryReader();

    // About how many entries the folder holds, from the size the system gives the folder itself
    // (no pass over its entries): a hint for sizing what a listing makes, which may be off either
    // way, never a count.
    std::size_t entry_hint() const;
    // The next entry, nullopt at the end, or the error of reading the folder. Nothing of the
    // entry is opened or queried: the caller tells names apart first.
    Result<std::optional<DirectoryEntry>> next();
    // The attributes of the entry that next() has just given (links not followed), or the error
    // of the query: a file that has vanished since it was seen ends up here. An entry that says it
    // is a regular file is opened and examined through its descriptor, which open_regular then
    // hands over.
    Result<FileAttributes> examine(const DirectoryEntry& entry);
    // Opens the regular file that examine() has just found, with the size it found. Called once
    // per entry at most; the next call of next() closes a descriptor not taken.
    Result<FileReader> open_regular(const DirectoryEntry& entry, std::uint64_t size);

private:
    struct Handle;
    explicit DirectoryReader(std::unique_ptr<Handle> handle);

    std::unique_ptr<Handle> m_handle;
};

} // namespace velmora::platform
