#include "file_lib/shortest_decimal.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace velmora::file_lib {

namespace {

    // std::to_chars in scientific form without a precision gives the shortest round-trip digits
    // (ties to the nearest); they are laid out again positionally around the decimal exponent.
    template<typename Float> std::string positional(Float value)
    {
        if (std::isnan(value))
            return "NaN";
        if (std::isinf(value))
            return value < 0 ? "-inf" : "inf";

        std::array<char, 64> buffer {};
        auto end = std::to_chars(
            buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::scientific)
                       .ptr;
        std::string_view scientific(buffer.data(), static_cast<std::size_t>(end - buffer.data()));

        std::string result;
        if (scientific.front() == '-') {
            result.push_back('-');
            scientific.remove_prefix(1);
        }
        auto e_at = scientific.find('e');
        std::string digits;
        for (char c : scientific.substr(0, e_at)) {
            if (c != '.')
                digits.push_back(c);
        }
        int exponent = std::atoi(std::string(scientific.substr(e_at + 1)).c_str());

        auto count = static_cast<int>(digits.size());
        if (exponent < 0) {
            result += "0.";
            result.append(static_cast<std::size_t>(-exponent - 1), '0');
            result += digits;
        } else if (exponent >= count - 1) {
            result += digits;
            result.append(static_cast<std::size_t>(exponent - (count - 1)), '0');
        } else {
            auto split = static_cast<std::size_t>(exponent + 1);
            result += digits.substr(0, split);
            result.push_back('.');
            result += digits.substr(split);
        }
        return result;
    }

} // namespace

std::string shortest_decimal(float value)
{
    return positional(value);
}

std::string shortest_decimal(double value)
{
    return positional(value);
}

} // namespace velmora::file_lib
