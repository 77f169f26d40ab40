#include "main/test_hooks.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora::main {
namespace {

// The window tests read the log a line at a time as JSON, whatever the page put in the box.
TEST(MessageLogLineTest, IsOneLineOfJson)
{
    struct Case {
        shell::MessageRequest request;
        std::string line;
    };
    for (const auto& [request, line] : std::vector<Case> {
             {{"The file \"/a/b.txt\" already exist", "Rename Files Error", "error", "Ok"},
              R"({"title":"Rename Files Error","message":"The file \"/a/b.txt\" already exist","kind":"error","okLabel":"Ok"})"},
             {{"first\nsecond\ttab \\", std::nullopt, std::nullopt, std::nullopt},
              R"({"title":null,"message":"first\nsecond\ttab \\","kind":null,"okLabel":null})"},
             // A name on disk need not be UTF-8, and error texts quote names.
             {{"bad \xFF name", "", "info", "\xE7\xA1\xAE\xE5\xAE\x9A"},
              "{\"title\":\"\",\"message\":\"bad \xEF\xBF\xBD name\",\"kind\":\"info\",\"okLabel\":\"\xE7\xA1\xAE\xE5\xAE\x9A\"}"},
         }) {
        EXPECT_EQ(message_log_line(request), line) << request.message;
    }
}

} // namespace
} // namespace velmora::main
