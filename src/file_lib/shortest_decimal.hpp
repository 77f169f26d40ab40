#pragma once

#include <string>

namespace velmora::file_lib {

// The shortest digits that read back as the same number at its own width, in plain positional
// notation (never an exponent): "2", "0.5", "-0", "NaN", "inf", "-inf".
std::string shortest_decimal(float value);
std::string shortest_decimal(double value);
// The same appended to out.
void append_shortest_decimal(std::string& out, float value);
void append_shortest_decimal(std::string& out, double value);

} // namespace velmora::file_lib
