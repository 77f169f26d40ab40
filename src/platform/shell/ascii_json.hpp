#pragma once

#include <string>
#include <string_view>

namespace velmora::shell {

// The same JSON text with every character beyond ASCII written as a \u escape (RFC 8259,
// section 7; a surrogate pair beyond U+FFFF), so that it becomes a one-byte-per-character string in
// JavaScript. A JSON text holds such characters only inside strings, so the value is unchanged.
// Bytes that are not UTF-8 become U+FFFD.
std::string ascii_json(std::string_view json);

// Whether json holds a byte beyond ASCII.
bool holds_non_ascii(std::string_view json);

} // namespace velmora::shell
