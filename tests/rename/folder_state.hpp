#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

// Every file under root by its path relative to root, with its content; folders as "<dir>".
inline std::map<std::string, std::string> folder_state(const std::string& root)
{
    std::map<std::string, std::string> state;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        auto name = std::filesystem::relative(entry.path(), root).string();
        if (entry.is_symlink()) {
            state[name] = "<link>";
        } else if (entry.is_directory()) {
            state[name] = "<dir>";
        } else {
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream content;
            content << in.rdbuf();
            state[name] = content.str();
        }
    }
    return state;
}
