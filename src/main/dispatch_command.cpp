#include "main/dispatch_command.hpp"

#include "config/asset_scope.hpp"
#include "files_api/file_data.hpp"
#include "files_api/list_files.hpp"
#include "files_api/rename_files.hpp"
#include "main/decode_args.hpp"

#include <array>
#include <new>

namespace velmora::main {

namespace {

CommandAnswer resolve(std::string json) { return {CommandAnswer::Kind::resolve, std::move(json)}; }

CommandAnswer reject(std::string_view text)
{
    std::string json;
    files_api::write_json_string(json, text);
    return {CommandAnswer::Kind::reject, std::move(json)};
}

CommandAnswer reject_arguments(ArgumentKey where, std::string_view reason)
{
    std::string text = "invalid args `";
    text.append(where.key).append("` for command `").append(where.command).append("`: ").append(reason);
    return reject(text);
}

// Writes each record into the answer as the listing makes it, so no list of records is kept.
// The page may preview exactly the files it was shown, and so none of a failed listing.
class ListingAnswer final : public files_api::FileSink {
public:
    explicit ListingAnswer(config::AssetScope::Origin origin)
        : m_shown(origin)
        , m_json(1, '[')
    {
    }

    // A record's fixed keys and typical values take under 320 bytes; its path is written twice,
    // whole and as the name. Room never written to is never touched either.
    void expect(std::size_t files, std::size_t path_bytes) override
    {
        try {
            m_json.reserve(2 + files * 320 + path_bytes * 2);
            m_shown.reserve(files, path_bytes);
        } catch (const std::bad_alloc&) {
            // Only a hint: the answer grows as records come.
        }
    }

    void take(files_api::FileData& file) override
    {
        if (m_json.size() > 1)
            m_json.push_back(',');
        files_api::write_file_data_json(m_json, file);
        m_shown.add(file.pathname);
    }

    CommandAnswer finish(config::AssetScope& scope)
    {
        m_json.push_back(']');
        scope.admit(std::move(m_shown));
        return resolve(std::move(m_json));
    }

private:
    config::AssetScope::Admission m_shown;
    std::string m_json;
};

constexpr ArgumentKey dir_key {"get_files_from_dir", "dirPath"};
constexpr ArgumentKey paths_key {"get_files_from_paths", "paths"};
constexpr ArgumentKey rename_key {"rename_files", "renamePathData"};

CommandAnswer run_get_files_from_dir(const Arguments& arguments, config::AssetScope& scope)
{
    auto dir_path = decode_string_argument(arguments, dir_key);
    if (!dir_path)
        return reject_arguments(dir_key, dir_path.error());
    ListingAnswer answer(config::AssetScope::Origin::folder_entry);
    if (auto listed = files_api::visit_files_from_dir(*dir_path, answer); !listed)
        return reject(listed.error());
    return answer.finish(scope);
}

CommandAnswer run_get_files_from_paths(const Arguments& arguments, config::AssetScope& scope)
{
    auto paths = decode_string_list_argument(arguments, paths_key);
    if (!paths)
        return reject_arguments(paths_key, paths.error());
    // One folder given alone is listed like an opened one, but a given path may be a link.
    ListingAnswer answer(config::AssetScope::Origin::given_path);
    if (auto listed = files_api::visit_files_from_paths(*paths, answer); !listed)
        return reject(listed.error());
    return answer.finish(scope);
}

CommandAnswer run_rename_files(const Arguments& arguments, config::AssetScope&)
{
    auto batch = decode_path_data_argument(arguments, rename_key);
    if (!batch)
        return reject_arguments(rename_key, batch.error());
    auto new_paths = files_api::rename_files(*batch);
    if (!new_paths)
        return reject(new_paths.error());
    std::string json;
    files_api::write_string_list_json(json, *new_paths);
    return resolve(std::move(json));
}

struct Command {
    std::string_view name;
    CommandAnswer (*run)(const Arguments&, config::AssetScope&);
};

constexpr std::array commands {
    Command {dir_key.command, run_get_files_from_dir},
    Command {paths_key.command, run_get_files_from_paths},
    Command {rename_key.command, run_rename_files},
};

} // namespace

std::optional<CommandAnswer> dispatch_command(const CommandRequest& request, config::AssetScope& scope)
{
    for (const auto& command : commands) {
        if (request.name == command.name)
            return command.run(request.arguments, scope);
    }
    return std::nullopt;
}

} // namespace velmora::main
