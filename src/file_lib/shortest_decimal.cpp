#include "file_lib/shortest_decimal.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace velmora::file_lib {

namespace {

    // A camera's numbers (2.8, 125, 0.004) have few digits, and a decimal of at most 15 significant
    // digits that reads back as the value is its only one so short: two of them lie further apart
    // than a double's spacing. Such a value is laid out from its integer digits, without the
    // general conversion; false for every other value.
    bool append_few_decimals(std::string& out, double value)
    {
        constexpr std::array<double, 5> scales { 1, 10, 100, 1000, 10000 };
        // Below this, the value at its largest scale still has at most 15 digits.
        if (!(value > 0 && value < 1e11))
            return false;
        for (std::size_t decimals = 0; decimals < scales.size(); ++decimals) {
            double scaled = std::nearbyint(value * scales[decimals]);
            // Both operands are exact, so the quotient is the double nearest to the decimal.
            if (scaled / scales[decimals] != value)
                continue;
            auto digits = static_cast<std::uint64_t>(scaled);
            auto scale = static_cast<std::uint64_t>(scales[decimals]);
            char text[24];
            auto end = std::to_chars(text, text + sizeof text, digits / scale).ptr;
            auto fraction = digits % scale;
            if (fraction != 0) {
                *end++ = '.';
                for (auto unit = scale / 10; fraction != 0; unit /= 10) {
                    *end++ = static_cast<char>('0' + fraction / unit);
                    fraction %= unit;
                }
            }
            out.append(text, end);
            return true;
        }
        return false;
    }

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

void append_shortest_decimal(std::string& out, double value)
{
    if (!append_few_decimals(out, value))
        append_positional(out, value);
}

std::string shortest_decimal(float value)
{
    std::string text;
    append_positional(text, value);
    return text;
}

std::string shortest_decimal(double value)
{
    std::string text;
    append_shortest_decimal(text, value);
    return text;
}

} // namespace velmora::file_lib
