#pragma once

#include "common/try.hpp"

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::files_api {

// One rename of a batch. The texts are views into the caller's request.
struct PathData {
    std::string_view old_path;
    std::string_view new_path;
    std::string_view temp_path;
};

// Test seams: after_check runs between the check of the targets and the first move,
// before_move_back when a move has failed and the batch is about to be moved back.
struct RenameHooks {
    std::function<void()> after_check;
    std::function<void()> before_move_back;
};

// "The file \"{}\" already exist"
std::string taken_target_text(std::string_view new_path);

// Moves every old path to its temporary path, then every temporary path to its new path, after
// refusing a batch whose new path is held by a file the batch does not move away. No move replaces
// a file; a batch that fails part way is moved back, and its error names any path where a failed
// move left a second name of a file. Gives the new paths in batch order.
Result<std::vector<std::string>> rename_files(std::span<const PathData> batch, const RenameHooks& hooks = {});

std::vector<std::string> collect_new_paths(std::span<const PathData> batch);

} // namespace velmora::files_api
