// velmora-call COMMAND [ARGUMENTS-JSON | -]
// Runs one bridge command as the page would call it. Prints the resolved JSON on stdout and exits
// 0, or prints the rejection text on stderr and exits 1; 2 for a misuse of the tool itself. With
// "-" the arguments are read from stdin, for batches too long for one command-line argument.

#include "config/asset_scope.hpp"
#include "main/dispatch_command.hpp"

#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>

namespace {

int print_rejection(const std::string& json_text)
{
    auto value = nlohmann::json::parse(json_text, nullptr, false);
    std::string text = value.is_string() ? value.get_ref<const std::string&>() : json_text;
    std::fprintf(stderr, "%s\n", text.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: velmora-call COMMAND [ARGUMENTS-JSON | -]\n");
        return 2;
    }
    std::string arguments_text = argc == 3 ? argv[2] : "{}";
    if (arguments_text == "-")
        arguments_text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    auto arguments = nlohmann::json::parse(arguments_text, nullptr, false);
    if (arguments.is_discarded()) {
        std::fprintf(stderr, "velmora-call: the arguments are not valid JSON\n");
        return 2;
    }
    velmora::config::AssetScope scope;
    velmora::main::CommandRequest request {argv[1], std::move(arguments)};
    auto answer = velmora::main::dispatch_command(request, scope);
    if (!answer) {
        std::fprintf(stderr, "Command %s not found\n", argv[1]);
        return 1;
    }
    if (answer->kind == velmora::main::CommandAnswer::Kind::reject)
        return print_rejection(answer->json);
    std::fwrite(answer->json.data(), 1, answer->json.size(), stdout);
    std::fputc('\n', stdout);
    return 0;
}
