#pragma once

#include <expected>
#include <string>
#include <utility>

namespace velmora {

// Every fallible back-end operation gives its value or one error text.
template<typename T>
using Result = std::expected<T, std::string>;

inline std::unexpected<std::string> fail(std::string text) { return std::unexpected(std::move(text)); }

} // namespace velmora

// Unwraps a Result or returns its error from the enclosing function. g++ 12 has no
// std::expected::and_then, so this uses a GNU statement expression.
#define TRY(expr)                                                                                  \
    ({                                                                                             \
        auto&& try_result_ = (expr);                                                               \
        if (!try_result_)                                                                          \
            return std::unexpected(std::move(try_result_).error());                               \
        std::move(try_result_).value();                                                            \
    })
