/*
 * Reply hands exactly one Answer to its sender. An unanswered Reply that is overwritten or
 * destroyed sends a rejection that carries dropped_call_text.
 */
#include "platform/shell/reply.hpp"

#include <nlohmann/json.hpp>

namespace velmora::shell {

std::string json_string(std::string_view text)
{
    return nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

Reply& Reply::operator=(Reply&& other) noexcept
{
    if (this != &other) {
        // Assigning over an unanswered Reply first rejects the call it held.
        if (m_sender)
            m_sender({Answer::Kind::reject, json_string(dropped_call_text)});
        m_sender = std::exchange(other.m_sender, nullptr);
    }
    return *this;
}

Reply::~Reply()
{
    if (m_sender)
        m_sender({Answer::Kind::reject, json_string(dropped_call_text)});
}

void Reply::send(Answer answer)
{
    if (!m_sender)
        return;
    // The sender is cleared before it runs, so answered() is already true inside it and a nested
    // send does nothing.
    auto sender = std::exchange(m_sender, nullptr);
    sender(std::move(answer));
}

} // namespace velmora::shell
