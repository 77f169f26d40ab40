#pragma once

#include "platform/shell/command_hook.hpp"

#include <functional>
#include <string>
#include <string_view>

namespace velmora::shell {

using Answer = CommandAnswer;

// A JSON string of text (RFC 8259, section 7); invalid UTF-8 is replaced rather than thrown on.
std::string json_string(std::string_view text);

// The one answer channel of one page call. It answers exactly once: a Reply dropped unanswered
// rejects the call, so the page never waits forever.
class Reply {
public:
    using Sender = std::function<void(Answer)>;

    explicit Reply(Sender sender) : m_sender(std::move(sender)) {}
    Reply(Reply&& other) noexcept : m_sender(std::exchange(other.m_sender, nullptr)) {}
    Reply& operator=(Reply&& other) noexcept;
    Reply(const Reply&) = delete;
    Reply& operator=(const Reply&) = delete;
    ~Reply();

    void resolve(std::string json_text) { send({Answer::Kind::resolve, std::move(json_text)}); }
    // Rejects with text as a JSON string.
    void reject(std::string_view text) { send({Answer::Kind::reject, json_string(text)}); }
    // Moved on, so that the sender can hand the text to the page without another copy.
    void send(Answer answer);
    bool answered() const { return !m_sender; }

private:
    Sender m_sender;
};

inline constexpr std::string_view dropped_call_text = "the call was dropped without an answer";

} // namespace velmora::shell
