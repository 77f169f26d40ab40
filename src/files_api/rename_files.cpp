/*
 * Renames a batch of files in two passes, old path to temporary path and then temporary path to
 * new path, and no move replaces an existing file. A places vector, with one entry per element,
 * records where each file sits. move_all updates it after each move that succeeds. On the first
 * failure, failed_batch_text calls move_back, which reads it to return files to their old paths.
 * check_targets runs before anything moves, so a batch whose targets are already taken is refused
 * whole.
 */
#include "files_api/rename_files.hpp"

#include "platform/fs.hpp"

#include <unordered_set>

namespace velmora::files_api {

namespace {

enum class Place { old_path, temp_path, new_path };

// Maps a Place to the matching path of an element. The return after the switch only serves a value
// outside the enum.
std::string_view path_at(const PathData& element, Place place)
{
    switch (place) {
    case Place::old_path:
        return element.old_path;
    case Place::temp_path:
        return element.temp_path;
    case Place::new_path:
        return element.new_path;
    }
    return element.old_path;
}

Result<void> check_targets(std::span<const PathData> batch)
{
    std::unordered_set<std::string_view> old_paths;
    old_paths.reserve(batch.size());
    for (const auto& element : batch)
        old_paths.insert(element.old_path);
    for (const auto& element : batch) {
        // A new path that is some element's old path is vacated by the first pass.
        if (old_paths.contains(element.new_path))
            continue;
        // Any target the query finds refuses the whole batch before any file moves.
        if (platform::query_attributes(element.new_path, platform::FollowLinks::yes))
            return fail(taken_target_text(element.new_path));
    }
    return {};
}

std::string quoted(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 2);
    out.push_back('"');
    out.append(text);
    out.push_back('"');
    return out;
}

// Undoes every move made so far, newest first and never replacing a file, so that each file
// takes back its old path. Gives a note on each file that could not be moved back.
std::string move_back(std::span<const PathData> batch, std::vector<Place>& places)
{
    // Files at their new path first go back to their temporary path. This frees every new path
    // that is also another element's old path before the second loop moves files to old paths. A
    // file whose move fails here stays at its new path, and the second loop then tries new to old
    // directly.
    for (std::size_t i = batch.size(); i-- > 0;) {
        if (places[i] == Place::new_path && platform::move_no_replace(batch[i].new_path, batch[i].temp_path))
            places[i] = Place::temp_path;
    }
    std::string stranded;
    for (std::size_t i = batch.size(); i-- > 0;) {
        if (places[i] == Place::old_path)
            continue;
        auto from = path_at(batch[i], places[i]);
        auto moved = platform::move_no_replace(from, batch[i].old_path);
        if (moved) {
            places[i] = Place::old_path;
            continue;
        }
        // Notes are joined by commas, and each reads "old" is at "current" (error), where current
        // is the path the file could not leave.
        stranded += stranded.empty() ? "" : ", ";
        stranded.append(quoted(batch[i].old_path)).append(" is at ").append(quoted(from));
        stranded.append(" (").append(moved.error()).append(")");
    }
    return stranded;
}

std::string failed_batch_text(std::span<const PathData> batch, std::vector<Place>& places, std::string error,
    const RenameHooks& hooks)
{
    if (hooks.before_move_back)
        hooks.before_move_back();
    auto stranded = move_back(batch, places);
    // With every file back, the first move's error alone is the answer.
    if (stranded.empty())
        return error;
    return error.append("; these files could not be moved back: ").append(stranded);
}

Result<void> move_all(
    std::span<const PathData> batch, std::vector<Place>& places, Place from, Place to, const RenameHooks& hooks)
{
    for (std::size_t i = 0; i < batch.size(); ++i) {
        auto moved = platform::move_no_replace(path_at(batch[i], from), path_at(batch[i], to));
        if (!moved)
            return fail(failed_batch_text(batch, places, std::move(moved).error(), hooks));
        // Set only after a move succeeds, so move_back sees each file's true place when a later
        // element fails.
        places[i] = to;
    }
    return {};
}

} // namespace

std::string taken_target_text(std::string_view new_path)
{
    std::string text = "The file ";
    text.append(quoted(new_path)).append(" already exist");
    return text;
}

std::vector<std::string> collect_new_paths(std::span<const PathData> batch)
{
    std::vector<std::string> paths;
    paths.reserve(batch.size());
    for (const auto& element : batch)
        paths.emplace_back(element.new_path);
    return paths;
}

Result<std::vector<std::string>> rename_files(std::span<const PathData> batch, const RenameHooks& hooks)
{
    TRY(check_targets(batch));
    if (hooks.after_check)
        hooks.after_check();
    // Passing every file through its temporary path first lets a batch exchange or shift names
    // among its own files.
    std::vector<Place> places(batch.size(), Place::old_path);
    TRY(move_all(batch, places, Place::old_path, Place::temp_path, hooks));
    TRY(move_all(batch, places, Place::temp_path, Place::new_path, hooks));
    return collect_new_paths(batch);
}

} // namespace velmora::files_api
