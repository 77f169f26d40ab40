#include "file_lib/shortest_decimal.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

namespace velmora::file_lib {

namespace {

    // std::to_chars in scientific form without a precision gives the shortest round-trip digits
    // (ties to the nearest); they are laid out again positionally around the decimal exponent.
    template<typename Float> void append_positional(std::string& out, Float value)
    {
        if (std::isnan(value)) {
            out += "NaN";
            return;
        }
        if (std::isinf(value)) {
            out += value < 0 ? "-inf" : "inf";
            return;
        }

        std::array<char, 64> buffer {};
        auto end = std::to_chars(
            buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::scientific)
                       .ptr;
        std::string_view scientific(buffer.data(), static_cast<std::size_t>(end - buffer.data()));

        if (scientific.front() == '-') {
            out.push_back('-');
            scientific.remove_prefix(1);
        }
        auto e_at = scientific.find('e');
        std::array<char, 64> digit_buffer {};
        std::size_t count = 0;
        for (char c : scientific.substr(0, e_at)) {
            if (c != '.')
                digit_buffer[count++] = c;
        }
        std::string_view digits(digit_buffer.data(), count);
        auto exponent_text = scientific.substr(e_at + 1);
        if (exponent_text.starts_with('+'))
            exponent_text.remove_prefix(1);
        int exponent = 0;
        std::from_chars(exponent_text.data(), exponent_text.data() + exponent_text.size(), exponent);

        auto digit_count = static_cast<int>(count);
        if (exponent < 0) {
            out += "0.";
            out.append(static_cast<std::size_t>(-exponent - 1), '0');
            out += digits;
        } else if (exponent >= digit_count - 1) {
            out += digits;
            out.append(static_cast<std::size_t>(exponent - (digit_count - 1)), '0');
        } else {
            auto split = static_cast<std::size_t>(exponent + 1);
            out += digits.substr(0, split);
            out.push_back('.');
            out += digits.substr(split);
        }
    }

} // namespace

void append_shortest_decimal(std::string& out, float value) { append_positional(out, value); }

void append_shortest_decimal(std::string& out, double value) { append_positional(out, value); }

std::string shortest_decimal(float value)
{
    std::string text;
    append_positional(text, value);
    return text;
}

std::string shortest_decimal(double value)
{
    std::string text;
    append_positional(text, value);
    return text;
}

} // namespace velmora::file_lib
